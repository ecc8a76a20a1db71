/*
 * Generates an RSA key with OpenSSL, renders its public numbers as Base64 and decrypts ciphertext
 * with the private half. The constructor fills the block size and both strings from the key, and
 * the other methods only read them. decryptBase64() chains unbase64() into decrypt(), which works
 * block by block. A failure while making the key throws, while input that cannot be decoded or
 * decrypted comes back as nullopt.
 */
#include "gameserver/RsaKeyPair.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <stdexcept>

namespace gameserver {
namespace {

std::string bigNumberBase64(const EVP_PKEY* key, const char* name) {
    // Must start as null: OpenSSL then allocates the number itself, and it has to be freed here.
    BIGNUM* bn = nullptr;
    if (!EVP_PKEY_get_bn_param(key, name, &bn)) throw std::runtime_error("gameserver: RSA key parameter missing");
    // BN_num_bytes() gives the shortest length, so no leading zero byte is written: 65537 becomes
    // the bytes 01 00 01 and then "AQAB".
    std::string bytes(static_cast<size_t>(BN_num_bytes(bn)), '\0');
    BN_bn2bin(bn, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(bn);
    return RsaKeyPair::base64(bytes);
}

}  // namespace

RsaKeyPair::RsaKeyPair(int bits) {
    key_ = EVP_RSA_gen(static_cast<unsigned int>(bits));
    if (!key_) throw std::runtime_error("gameserver: RSA key generation failed");
    // The modulus length in bytes, 128 for a 1024-bit key, which is also the length of one
    // ciphertext block in decrypt().
    size_ = static_cast<size_t>(EVP_PKEY_get_size(key_));
    modulus_ = bigNumberBase64(key_, OSSL_PKEY_PARAM_RSA_N);
    exponent_ = bigNumberBase64(key_, OSSL_PKEY_PARAM_RSA_E);
}

RsaKeyPair::~RsaKeyPair() { EVP_PKEY_free(key_); }

std::optional<std::string> RsaKeyPair::decrypt(std::string_view ciphertext) const {
    if (ciphertext.empty() || ciphertext.size() % size_ != 0) return std::nullopt;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, key_, nullptr);
    if (!ctx || EVP_PKEY_decrypt_init(ctx) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) <= 0) {
        EVP_PKEY_CTX_free(ctx);
        return std::nullopt;
    }
    std::string out;
    std::string block(size_, '\0');
    for (size_t at = 0; at < ciphertext.size(); at += size_) {
        // Goes in as the room in the block and comes out as the plaintext length, which the
        // padding keeps below the block size. It is therefore set anew for each block, and only
        // that many bytes are appended.
        size_t written = block.size();
        const auto* in = reinterpret_cast<const unsigned char*>(ciphertext.data() + at);
        if (EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(block.data()), &written, in, size_) <= 0) {
            EVP_PKEY_CTX_free(ctx);
            return std::nullopt;
        }
        out.append(block.data(), written);
    }
    EVP_PKEY_CTX_free(ctx);
    return out;
}

std::optional<std::string> RsaKeyPair::decryptBase64(std::string_view text) const {
    const auto bytes = unbase64(text);
    if (!bytes) return std::nullopt;
    return decrypt(*bytes);
}

std::string RsaKeyPair::base64(std::string_view bytes) {
    // Four characters for each started group of three bytes, and one more for the NUL that
    // EVP_EncodeBlock() appends: 128 bytes need 4 * 43 + 1 = 173, cut to 172 below.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> RsaKeyPair::unbase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out(3 * (text.size() / 4) + 1, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // For "QQ==" the decoder reports 3 bytes; the two '=' take off two and leave the single byte
    // "A".
    size_t size = static_cast<size_t>(n);
    // The block decoder counts padding as zero bytes.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && size > 0; --i) --size;
    out.resize(size);
    return out;
}

}  // namespace gameserver
