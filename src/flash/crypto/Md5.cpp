/*
 * Computes MD5 digests through OpenSSL's one-shot call and writes them as hexadecimal text.
 * hexOfText builds on hex, and hex on digest, so a failure in OpenSSL reaches the caller of any of
 * them as an Error.
 */
#include "flash/crypto/Md5.h"

#include <openssl/evp.h>

#include "flash/core/Error.h"
#include "flash/core/Utf8.h"

namespace flash::crypto {

std::array<uint8_t, 16> Md5::digest(std::span<const uint8_t> bytes) {
    std::array<uint8_t, 16> out{};
    unsigned int size = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, EVP_md5(), nullptr) || size != out.size())
        throw Error(u"MD5 is not available");
    return out;
}

std::u16string Md5::hex(std::span<const uint8_t> bytes) {
    static constexpr char16_t digits[] = u"0123456789abcdef";
    std::u16string s;
    s.reserve(32);
    for (uint8_t b : digest(bytes)) {
        s.push_back(digits[b >> 4]);
        s.push_back(digits[b & 15]);
    }
    return s;
}

std::u16string Md5::hexOfText(std::u16string_view text) {
    // The span below only views these bytes, so they need a named owner until hex returns.
    const std::string utf8 = toUtf8(text);
    return hex(std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
}

}  // namespace flash::crypto
