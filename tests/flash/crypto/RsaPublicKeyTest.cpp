/*
 * Checks public-key encryption by undoing it with a private key generated through OpenSSL. The
 * modulus and exponent travel from that key as big-endian bytes, through Base64, into
 * RsaPublicKey, and each cipher block is then decrypted and joined to rebuild the message. A
 * second test needs no private key and probes which moduli and exponents are refused.
 */
#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>

#include "flash/core/Error.h"
#include "flash/crypto/Base64.h"
#include "flash/crypto/RsaPublicKey.h"

using flash::crypto::Base64;
using flash::crypto::RsaPublicKey;
using Bytes = std::vector<uint8_t>;

namespace {

// A private key of the test's own, to check what the public key encrypted.
struct PrivateKey {
    EVP_PKEY* key = EVP_RSA_gen(1024);
    ~PrivateKey() { EVP_PKEY_free(key); }

    // The null pointer makes OpenSSL allocate the number, so it is freed here. The bytes come out
    // big-endian without leading zeros.
    Bytes number(const char* name) const {
        BIGNUM* bn = nullptr;
        EVP_PKEY_get_bn_param(key, name, &bn);
        Bytes out(BN_num_bytes(bn));
        BN_bn2bin(bn, out.data());
        BN_free(bn);
        return out;
    }
    Bytes decryptBlock(std::span<const uint8_t> block) const {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
        EVP_PKEY_decrypt_init(ctx);
        EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
        Bytes out(block.size());
        // Goes in as the room available and comes back as the length of the plain text, to which
        // the buffer is then cut.
        size_t n = out.size();
        const int rc = EVP_PKEY_decrypt(ctx, out.data(), &n, block.data(), block.size());
        // Freed before the result is looked at, so the throw does not leak it.
        EVP_PKEY_CTX_free(ctx);
        if (rc <= 0) throw std::runtime_error("decrypt failed");
        out.resize(n);
        return out;
    }
};

const PrivateKey& testKey() {
    // Generated on first use and then shared, so the public half and the later decryption belong
    // to the same pair.
    static const PrivateKey key;
    return key;
}

std::shared_ptr<RsaPublicKey> publicKey() {
    const auto& k = testKey();
    return RsaPublicKey::fromBase64(Base64::encode(k.number(OSSL_PKEY_PARAM_RSA_N)),
                                    Base64::encode(k.number(OSSL_PKEY_PARAM_RSA_E)));
}

Bytes message(size_t n) {
    Bytes m(n);
    for (size_t i = 0; i < n; ++i) m[i] = static_cast<uint8_t>(i * 7 + 1);
    return m;
}

}  // namespace

TEST(RsaPublicKey, EncryptsInPiecesOfKMinusEleven) {
    auto key = publicKey();
    const size_t k = key->modulusBytes();
    ASSERT_EQ(k, 128u);
    struct Case {
        size_t length, blocks;
    };
    // PKCS#1 v1.5 padding takes at least 11 bytes, so a 128-byte block carries up to 117. Lengths
    // 117 and 118 need one and two blocks, 234 and 235 two and three. An empty message still makes
    // one block.
    for (const auto& c : std::vector<Case>{{0, 1}, {5, 1}, {k - 11, 1}, {k - 10, 2}, {2 * (k - 11), 2}, {2 * (k - 11) + 1, 3}}) {
        const Bytes m = message(c.length);
        const Bytes cipher = key->encrypt(m);
        ASSERT_EQ(cipher.size(), c.blocks * k) << c.length;
        Bytes joined;
        for (size_t b = 0; b < c.blocks; ++b) {
            const Bytes piece = testKey().decryptBlock(std::span(cipher).subspan(b * k, k));
            joined.insert(joined.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(joined, m) << c.length;
    }
    // Random filler: the same input never encrypts twice alike.
    EXPECT_NE(key->encrypt(message(20)), key->encrypt(message(20)));
}

TEST(RsaPublicKey, RefusesKeysThatCannotCarryAPaddedByte) {
    const Bytes e{0x01, 0x00, 0x01};
    Bytes twelve(12, 0xFF), eleven(11, 0xFF);
    // Leading zeros do not make a modulus longer.
    Bytes padded(31, 0xFF);
    // Twenty of the 31 bytes become zero, which leaves 11 that count, one too few.
    std::fill(padded.begin(), padded.begin() + 20, 0x00);
    for (const Bytes& n : {eleven, padded, Bytes{}, Bytes{0x00}}) EXPECT_THROW(RsaPublicKey::fromBytes(n, e), flash::ArgumentError);
    auto smallest = RsaPublicKey::fromBytes(twelve, e);
    EXPECT_EQ(smallest->modulusBytes(), 12u);
    EXPECT_EQ(smallest->encrypt(message(3)).size(), 36u);  // one byte per block

    Bytes even = twelve;
    even.back() = 0xFE;
    EXPECT_THROW(RsaPublicKey::fromBytes(even, e), flash::ArgumentError);
    // Refused exponents: none, 1, the even 2 and 4, and one as large as the modulus itself.
    for (const Bytes& badE : {Bytes{}, Bytes{1}, Bytes{2}, Bytes{4}, twelve})
        EXPECT_THROW(RsaPublicKey::fromBytes(twelve, badE), flash::ArgumentError);
    EXPECT_THROW(RsaPublicKey::fromBase64(u"not base64!", u"AQAB"), flash::ArgumentError);
}
