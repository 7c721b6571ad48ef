// A throwaway TLS identity for tests: an EC key and a certificate for "localhost" signed by
// itself, made in memory (nothing touches the disk), for an HTTPS server on loopback.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace harfriz_test {

// Builds a key and certificate in the constructor and owns both until destruction, so the pointers
// handed out by the accessors are borrowed and must not be freed or outlive the object. Copying is
// deleted because two copies would free the same pair twice.
class SelfSignedCert {
  public:
    SelfSignedCert() {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        if (!key_ || !cert_) throw std::runtime_error("cannot make a test key");
        // The version field counts from zero, so 2 means X.509 v3, the version that permits
        // extensions such as the alternative names added below.
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // Offsets are seconds from now: valid from a minute ago, for one hour ahead.
        X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        X509_set_issuer_name(cert_, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
        if (X509_EXTENSION* san =
                X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1")) {
            // Adding stores a copy, so the extension made here is still ours to free.
            X509_add_ext(cert_, san, -1);
            X509_EXTENSION_free(san);
        }
        // Signing comes last because the signature covers every field set above.
        if (X509_sign(cert_, key_, EVP_sha256()) == 0)
            throw std::runtime_error("cannot sign the test certificate");
    }
    ~SelfSignedCert() {
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    SelfSignedCert(const SelfSignedCert&) = delete;
    SelfSignedCert& operator=(const SelfSignedCert&) = delete;

    X509* cert() const { return cert_; }
    EVP_PKEY* key() const { return key_; }

  private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
};

}  // namespace harfriz_test
