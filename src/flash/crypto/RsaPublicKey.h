// An RSA public key (modulus and exponent) that encrypts with PKCS#1 v1.5 type-2 padding.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "flash/core/Object.h"

typedef struct evp_pkey_st EVP_PKEY;

namespace flash::crypto {

class RsaPublicKey : public Object {
public:
    // Unsigned big-endian numbers. A modulus too short to carry a padded byte (under 12 bytes), an
    // even modulus, or an exponent below 3, even or not below the modulus is an ArgumentError.
    static std::shared_ptr<RsaPublicKey> fromBytes(std::span<const uint8_t> modulus, std::span<const uint8_t> exponent);
    // The same from Base64 texts.
    static std::shared_ptr<RsaPublicKey> fromBase64(std::u16string_view modulus, std::u16string_view exponent);

    explicit RsaPublicKey(EVP_PKEY* key, size_t modulusBytes) : key_(key), size_(modulusBytes) {}
    ~RsaPublicKey() override;
    RsaPublicKey(const RsaPublicKey&) = delete;
    RsaPublicKey& operator=(const RsaPublicKey&) = delete;

    // k, the modulus length in bytes; each block of ciphertext has this size.
    size_t modulusBytes() const { return size_; }
    // The message cut into pieces of k - 11 bytes (an empty message is one empty piece), each
    // padded with random non-zero filler and encrypted into k bytes, the blocks joined in order.
    std::vector<uint8_t> encrypt(std::span<const uint8_t> message) const;

private:
    EVP_PKEY* key_;
    size_t size_;
};

}  // namespace flash::crypto
