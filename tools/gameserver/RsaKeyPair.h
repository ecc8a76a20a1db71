// The RSA key pair that a stand-in config names for its sites: the public half goes into
// config.xml as Base64 modulus and exponent, the private half decrypts what the launcher sends.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;

namespace gameserver {

class RsaKeyPair {
public:
    // A fresh key of that many bits with the exponent 65537. Throws std::runtime_error when
    // OpenSSL fails.
    explicit RsaKeyPair(int bits = 1024);
    ~RsaKeyPair();
    RsaKeyPair(const RsaKeyPair&) = delete;
    RsaKeyPair& operator=(const RsaKeyPair&) = delete;

    // Unsigned big-endian numbers in standard Base64, as the config's RSAKey element carries them.
    const std::string& modulusBase64() const { return modulus_; }
    const std::string& exponentBase64() const { return exponent_; }
    size_t modulusBytes() const { return size_; }

    // PKCS#1 v1.5 blocks of modulusBytes() each, decrypted and joined; none when the length is no
    // whole number of blocks or a block does not open.
    std::optional<std::string> decrypt(std::string_view ciphertext) const;
    // The same for Base64 text.
    std::optional<std::string> decryptBase64(std::string_view text) const;

    static std::string base64(std::string_view bytes);
    // None for text outside the standard alphabet.
    static std::optional<std::string> unbase64(std::string_view text);

private:
    EVP_PKEY* key_ = nullptr;
    size_t size_ = 0;
    std::string modulus_;
    std::string exponent_;
};

}  // namespace gameserver
