// The preloader's RSA operations: a public key from the config's Base64 modulus and exponent, and
// PKCS#1 v1.5 encryption of bytes or text into Base64.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "flash/core/Object.h"
#include "flash/crypto/RsaPublicKey.h"
#include "flash/utils/ByteArray.h"

namespace utils {

class CrytoUtils final : public flash::Object {
public:
    using Key = std::shared_ptr<flash::crypto::RsaPublicKey>;
    using Bytes = std::shared_ptr<flash::utils::ByteArray>;

    // Base64 texts of unsigned big-endian numbers; a text outside Base64 or no usable key is an
    // ArgumentError.
    static Key generateRsaKey(std::u16string_view modulus, std::u16string_view exponent);
    static Key generateRsaKey2(const Bytes& modulus, const Bytes& exponent);
    static std::u16string rsaEncry(std::u16string_view modulus, std::u16string_view exponent, std::u16string_view text);
    static std::u16string rsaEncry2(const Bytes& modulus, const Bytes& exponent, std::u16string_view text);
    // The text's UTF-8 bytes behind their 16-bit big-endian count; a text of more bytes than the
    // count can hold is a RangeError, never a count that wrapped.
    static std::u16string rsaEncry3(const Key& key, std::u16string_view text);
    static std::u16string rsaEncry4(const Key& key, const Bytes& bytes);
    static Bytes rsaEncry5(const Key& key, const Bytes& bytes);
};

}  // namespace utils
