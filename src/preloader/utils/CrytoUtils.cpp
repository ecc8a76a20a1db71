/*
 * Makes RSA public keys and encrypts text or raw bytes with them, giving Base64 or a byte array.
 * The text calls all end in rsaEncry3, which puts a byte count before the text; the byte calls
 * encrypt the buffer's content as it stands. Nothing is kept between calls, so a caller that
 * encrypts repeatedly can make the key once and pass it in.
 */
#include "utils/CrytoUtils.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/crypto/Base64.h"

namespace utils {
namespace {

// The result is a reference, so the caller's buffer must outlive its use; name only tells the
// error which argument was null.
const flash::utils::Bytes& bytesOf(const CrytoUtils::Bytes& buffer, const char16_t* name) {
    if (!buffer) throw flash::errors::nullParameter(name);
    return buffer->bytes();
}

const flash::crypto::RsaPublicKey& keyOf(const CrytoUtils::Key& key) {
    if (!key) throw flash::errors::nullParameter(u"key");
    return *key;
}

std::vector<uint8_t> countedText(std::u16string_view text) {
    const std::string utf8 = flash::toUtf8(text);
    // The limit applies to UTF-8 bytes, not characters: 65535 bytes pass and 65536 throw, and an
    // accented letter such as é counts as two.
    constexpr size_t most = std::numeric_limits<uint16_t>::max();
    if (utf8.size() > most)
        throw flash::RangeError(u"The text has " + flash::intToString(static_cast<int64_t>(utf8.size())) +
                                    u" bytes, more than a 16-bit count holds.",
                                0);
    std::vector<uint8_t> out;
    out.reserve(utf8.size() + 2);
    // High byte first: a text of 300 bytes, 0x012C, begins with 0x01 and then 0x2C.
    out.push_back(static_cast<uint8_t>(utf8.size() >> 8));
    out.push_back(static_cast<uint8_t>(utf8.size() & 0xFF));
    out.insert(out.end(), utf8.begin(), utf8.end());
    return out;
}

}  // namespace

CrytoUtils::Key CrytoUtils::generateRsaKey(std::u16string_view modulus, std::u16string_view exponent) {
    return flash::crypto::RsaPublicKey::fromBase64(modulus, exponent);
}

CrytoUtils::Key CrytoUtils::generateRsaKey2(const Bytes& modulus, const Bytes& exponent) {
    return flash::crypto::RsaPublicKey::fromBytes(bytesOf(modulus, u"modulus"), bytesOf(exponent, u"exponent"));
}

std::u16string CrytoUtils::rsaEncry(std::u16string_view modulus, std::u16string_view exponent, std::u16string_view text) {
    return rsaEncry3(generateRsaKey(modulus, exponent), text);
}

std::u16string CrytoUtils::rsaEncry2(const Bytes& modulus, const Bytes& exponent, std::u16string_view text) {
    return rsaEncry3(generateRsaKey2(modulus, exponent), text);
}

std::u16string CrytoUtils::rsaEncry3(const Key& key, std::u16string_view text) {
    // The key is checked before the text is framed, so a null key is reported ahead of a text that
    // is too long.
    const auto& k = keyOf(key);
    return flash::crypto::Base64::encode(k.encrypt(countedText(text)));
}

std::u16string CrytoUtils::rsaEncry4(const Key& key, const Bytes& bytes) {
    const auto& k = keyOf(key);
    // No count goes in front here, unlike rsaEncry3, so the two give different plaintexts for the
    // same content.
    return flash::crypto::Base64::encode(k.encrypt(bytesOf(bytes, u"bytes")));
}

CrytoUtils::Bytes CrytoUtils::rsaEncry5(const Key& key, const Bytes& bytes) {
    const auto& k = keyOf(key);
    return flash::utils::ByteArray::fromBytes(k.encrypt(bytesOf(bytes, u"bytes")));
}

namespace {
const auto registration = flash::Registration<CrytoUtils>(u"utils.CrytoUtils", u"Object", "preloader")
                              .staticMethod(u"generateRsaKey", &CrytoUtils::generateRsaKey)
                              .staticMethod(u"generateRsaKey2", &CrytoUtils::generateRsaKey2)
                              .staticMethod(u"rsaEncry", &CrytoUtils::rsaEncry)
                              .staticMethod(u"rsaEncry2", &CrytoUtils::rsaEncry2)
                              .staticMethod(u"rsaEncry3", &CrytoUtils::rsaEncry3)
                              .staticMethod(u"rsaEncry4", &CrytoUtils::rsaEncry4)
                              .staticMethod(u"rsaEncry5", &CrytoUtils::rsaEncry5);
}  // namespace

}  // namespace utils
