/*
 * Builds an RSA public key from its modulus and exponent and encrypts messages of any length with
 * it, using OpenSSL. fromBytes checks the numbers before OpenSSL assembles the key, then hands the
 * key and the modulus length in bytes to the new object, whose destructor frees the key. encrypt
 * relies on that checked length to cut the message into pieces that leave room for the padding.
 */
#include "flash/crypto/RsaPublicKey.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/crypto/Base64.h"

namespace flash::crypto {
namespace {

constexpr size_t kPaddingBytes = 11;

struct BigNumber {
    BIGNUM* bn;
    // Reads the bytes as a big-endian number. The destructor frees it even when one of the key
    // checks throws.
    explicit BigNumber(std::span<const uint8_t> bytes) : bn(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr)) {
        if (!bn) throw std::bad_alloc();
    }
    ~BigNumber() { BN_free(bn); }
};

ArgumentError badKey(const std::u16string& why) {
    return ArgumentError(u"Invalid RSA public key: " + why, 2004);
}

[[noreturn]] void openSslFailed(const char16_t* what) {
    throw Error(std::u16string(u"RSA ") + what + u" failed", 0);
}

}  // namespace

std::shared_ptr<RsaPublicKey> RsaPublicKey::fromBytes(std::span<const uint8_t> modulus, std::span<const uint8_t> exponent) {
    const BigNumber n(modulus), e(exponent);
    // Leading zero bytes do not count: a modulus given as 00 followed by 128 bytes has a k of 128.
    const auto k = static_cast<size_t>(BN_num_bytes(n.bn));
    if (k < kPaddingBytes + 1)
        throw badKey(u"the modulus has " + intToString(static_cast<int64_t>(k)) +
                     u" bytes, PKCS#1 v1.5 padding needs at least 12.");
    if (!BN_is_odd(n.bn)) throw badKey(u"the modulus is even.");
    // Fewer than two bits means 0 or 1; together with the odd test, 3 is the smallest exponent
    // accepted.
    if (BN_num_bits(e.bn) < 2 || !BN_is_odd(e.bn)) throw badKey(u"the exponent must be odd and at least 3.");
    if (BN_cmp(e.bn, n.bn) >= 0) throw badKey(u"the exponent is not below the modulus.");

    OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    EVP_PKEY_CTX* ctx = nullptr;
    EVP_PKEY* key = nullptr;
    // The chain stops at the first failure, leaving the later pointers null. The builder refers to
    // the numbers until OSSL_PARAM_BLD_to_param copies them, so n and e must outlive that step.
    const bool ok = build && OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, n.bn) &&
                    OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, e.bn) &&
                    (params = OSSL_PARAM_BLD_to_param(build)) &&
                    (ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr)) && EVP_PKEY_fromdata_init(ctx) > 0 &&
                    EVP_PKEY_fromdata(ctx, &key, EVP_PKEY_PUBLIC_KEY, params) > 0;
    // These helpers are released on success and failure alike; the free functions accept null, and
    // the finished key does not depend on them.
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(build);
    if (!ok) {
        EVP_PKEY_free(key);
        openSslFailed(u"key set-up");
    }
    return create<RsaPublicKey>(key, k);
}

std::shared_ptr<RsaPublicKey> RsaPublicKey::fromBase64(std::u16string_view modulus, std::u16string_view exponent) {
    return fromBytes(Base64::decode(modulus), Base64::decode(exponent));
}

RsaPublicKey::~RsaPublicKey() {
    EVP_PKEY_free(key_);
}

// Each piece becomes one block of size_ bytes, and the blocks are joined in order. The padding is
// random, so encrypting the same message twice gives different bytes.
std::vector<uint8_t> RsaPublicKey::encrypt(std::span<const uint8_t> message) const {
    const size_t piece = size_ - kPaddingBytes;  // at least 1: the key's size was checked
    // Rounds up: with a 128-byte modulus a piece is 117 bytes, so 200 bytes make two blocks (117
    // and 83) and 256 bytes of output. An empty message still yields one block.
    const size_t blocks = message.empty() ? 1 : (message.size() + piece - 1) / piece;
    std::vector<uint8_t> out(blocks * size_);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, key_, nullptr);
    if (!ctx || EVP_PKEY_encrypt_init(ctx) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) <= 0) {
        // Has to come before openSslFailed, which throws and does not return.
        EVP_PKEY_CTX_free(ctx);
        openSslFailed(u"encryption set-up");
    }
    for (size_t b = 0; b < blocks; ++b) {
        const size_t offset = b * piece;
        const size_t length = std::min(piece, message.size() - std::min(offset, message.size()));
        // Goes in as the room available and comes back as the length produced, so it is set again
        // for each block.
        size_t written = size_;
        if (EVP_PKEY_encrypt(ctx, out.data() + b * size_, &written, message.data() + offset, length) <= 0 ||
            written != size_) {
            EVP_PKEY_CTX_free(ctx);
            openSslFailed(u"encryption");
        }
    }
    EVP_PKEY_CTX_free(ctx);
    return out;
}

}  // namespace flash::crypto
