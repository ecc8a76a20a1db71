/*
 * Builds a throwaway certificate chain in memory: a self-signed authority, then a server
 * certificate signed with the authority's key. Only the authority's certificate is written to
 * disk, in a temporary folder of its own. The constructor must go in this order, since each step
 * uses the one before, and release() undoes whatever part of it was reached.
 */
#include "gameserver/TlsCredentials.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <random>
#include <stdexcept>

namespace gameserver {
namespace {

// Two days, or 172800 seconds, counted from the moment of creation.
constexpr long kValidSeconds = 2L * 24 * 3600;

[[noreturn]] void failed(const std::string& what) { throw std::runtime_error("gameserver: TLS " + what + " failed"); }

EVP_PKEY* newKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) failed("key generation");
    return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    // The extension values are complete in themselves, so no configuration database is attached.
    X509V3_set_ctx_nodb(&ctx);
    // The context names both certificates because "hash" is computed from the subject's public key
    // and "keyid" is taken from the issuer's key identifier.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || !X509_add_ext(cert, ext, -1)) {
        X509_EXTENSION_free(ext);
        failed("certificate extension");
    }
    // X509_add_ext() stores a copy, so this one is freed on success as well as on failure.
    X509_EXTENSION_free(ext);
}

// A certificate for the subject's key, signed by the issuer (itself when issuer is null).
X509* newCertificate(EVP_PKEY* subjectKey, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool authority) {
    X509* cert = X509_new();
    if (!cert) failed("certificate");
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) failed("serial");
    // Clears the sign bit, so that the serial is a positive number that still fits in 16 bytes;
    // with the bit set its encoding would need an extra zero byte in front.
    serial[0] &= 0x7F;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    // The version field counts from zero, so 2 means X.509 v3, which extensions require. The start
    // lies an hour back, so that a client whose clock runs slightly behind accepts the
    // certificate.
    const bool ok = bn && X509_set_version(cert, 2) && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert)) &&
                    X509_gmtime_adj(X509_getm_notBefore(cert), -3600) &&
                    X509_gmtime_adj(X509_getm_notAfter(cert), kValidSeconds) && X509_set_pubkey(cert, subjectKey);
    BN_free(bn);
    if (!ok) failed("certificate fields");
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("vandrel stand-in"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate names itself, so its subject name must be filled before it
    // is copied as the issuer name.
    X509* signer = issuer ? issuer : cert;
    if (!X509_set_issuer_name(cert, X509_get_subject_name(signer))) failed("issuer");
    if (authority) {
        // A path length of 0 lets the authority sign server certificates but no further
        // authorities.
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(cert, signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        // Clients match the address they connect to against these entries; an IP address needs an
        // IP entry, as a DNS entry does not cover it.
        addExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        addExtension(cert, signer, NID_authority_key_identifier, "keyid");
    }
    // Comes last because the signature covers all the fields and extensions set above.
    if (!X509_sign(cert, issuerKey, EVP_sha256())) failed("signature");
    return cert;
}

std::filesystem::path freshFolder() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto dir = base / ("vandrel-tls-" + std::to_string(rd()) + std::to_string(rd()));
        // create_directory() returns false when the name is already taken, and another name is
        // tried; other errors throw. The folder is thus always one made here, which release() may
        // delete whole.
        if (std::filesystem::create_directory(dir)) return dir;
    }
    failed("temporary folder");
}

}  // namespace

TlsCredentials::TlsCredentials() {
    try {
        authorityKey_ = newKey();
        authority_ = newCertificate(authorityKey_, "vandrel stand-in authority", nullptr, authorityKey_, true);
        key_ = newKey();
        certificate_ = newCertificate(key_, "127.0.0.1", authority_, authorityKey_, false);
        folder_ = freshFolder();
        authorityFile_ = folder_ / "authority.pem";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is looked for.
        std::ofstream(authorityFile_, std::ios::binary) << authorityPem();
        if (!std::filesystem::exists(authorityFile_)) failed("authority file");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the cleanup has
        // to happen here.
        release();
        throw;
    }
}

TlsCredentials::~TlsCredentials() { release(); }

// Works at any stage of construction, since the OpenSSL free functions accept null and an empty
// folder path is skipped. The error code keeps a failed removal from throwing out of the
// destructor.
void TlsCredentials::release() {
    X509_free(certificate_);
    EVP_PKEY_free(key_);
    X509_free(authority_);
    EVP_PKEY_free(authorityKey_);
    certificate_ = authority_ = nullptr;
    key_ = authorityKey_ = nullptr;
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    folder_.clear();
}

std::string TlsCredentials::authorityPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio || !PEM_write_bio_X509(bio, authority_)) {
        BIO_free(bio);
        failed("PEM writing");
    }
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO, so it is copied before the BIO is freed.
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}

}  // namespace gameserver
