// The stand-in's TLS identity, made fresh for each run: a certificate authority of its own and a
// certificate for 127.0.0.1 and localhost that it signed. Clients trust the authority's PEM file.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace gameserver {

class TlsCredentials {
public:
    // Makes the keys and certificates and writes the authority's certificate into a fresh
    // temporary folder, removed with this object. Throws std::runtime_error when OpenSSL fails.
    TlsCredentials();
    ~TlsCredentials();
    TlsCredentials(const TlsCredentials&) = delete;
    TlsCredentials& operator=(const TlsCredentials&) = delete;

    // The server's certificate and key; this object keeps owning them.
    X509* certificate() const { return certificate_; }
    EVP_PKEY* privateKey() const { return key_; }
    // A PEM file with the authority's certificate alone.
    const std::filesystem::path& authorityFile() const { return authorityFile_; }
    std::string authorityPem() const;

private:
    void release();

    EVP_PKEY* authorityKey_ = nullptr;
    X509* authority_ = nullptr;
    EVP_PKEY* key_ = nullptr;
    X509* certificate_ = nullptr;
    std::filesystem::path folder_;
    std::filesystem::path authorityFile_;
};

}  // namespace gameserver
