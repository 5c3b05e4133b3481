// The certificate check of every TLS connection: the ordinary validation first, then the check
// the game installs (the server's pins) has the last word; extra trust anchors from a PEM file.
#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <exception>
#include <mutex>
#include <string>

#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequestCurl.h"
#include "engine/util/Log.h"

namespace Engine::Http {

namespace {

using Curl::Transfer;

// Decides whether a TLS connection may go on, using settings shared by the whole process.
// CheckCertificates hooks OnSslContext into a transfer's handle; libcurl calls it for a new TLS
// context, where it adds the extra anchors and puts VerifyChain in place, which OpenSSL then runs
// during the handshake. The setters may be called from other threads, so the mutex guards both
// fields, and readers copy what they need before using it.
struct CertSettings {
    std::mutex mutex;
    CertificateCheck check;
    std::string extraPem;
};

CertSettings& Certs() {
    // Built on the first call, which the language makes safe between threads;
    // KeepCertificateSettings calls this only to choose that moment.
    static CertSettings settings;
    return settings;
}

std::string HexUpper(const unsigned char* data, int size) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(std::size_t(size) * 2);
    for (int i = 0; i < size; ++i) {
        // High half first: the byte 0xAF becomes "AF".
        out += kHex[data[i] >> 4];
        out += kHex[data[i] & 15];
    }
    return out;
}

Certificate Describe(X509* cert) {
    Certificate out;
    if (BIO* bio = BIO_new(BIO_s_mem())) {
        X509_NAME_print_ex(bio, X509_get_subject_name(cert), 0, XN_FLAG_SEP_CPLUS_SPC | ASN1_STRFLGS_RFC2253);
        char* text = nullptr;
        long size = BIO_get_mem_data(bio, &text);
        // The text points into the BIO's own memory, so it is copied before BIO_free.
        out.subject.assign(text, std::size_t(size));
        BIO_free(bio);
    }
    if (EVP_PKEY* key = X509_get0_pubkey(cert)) {
        unsigned char* der = nullptr;
        // With a null der, OpenSSL allocates the buffer, freed below. This encodes the key itself
        // without the algorithm identifier around it, so a hex string to compare with must be in
        // the same form.
        int size = i2d_PublicKey(key, &der);
        if (size > 0) {
            out.publicKeyHex = HexUpper(der, size);
        }
        OPENSSL_free(der);
    }
    return out;
}

// Runs the ordinary chain validation, then lets the installed check decide.
int VerifyChain(X509_STORE_CTX* store, void* arg) {
    const auto* transfer = static_cast<const Transfer*>(arg);
    const int ordinary = X509_verify_cert(store);
    // The check is copied and then run without the lock, so a slow check holds up no setter, and a
    // check that calls a setter does not deadlock.
    CertificateCheck check;
    {
        std::lock_guard lock(Certs().mutex);
        check = Certs().check;
    }
    if (!check) {
        return ordinary;
    }
    CertificateCheckInput input;
    input.host = transfer->host;
    // The ordinary result is only handed to the check as input; from here on the check's answer
    // alone is returned.
    input.policyOk = ordinary == 1;
    // The chain starts with the server's own certificate. When validation built no chain, that
    // certificate is passed alone.
    if (STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(store); chain && sk_X509_num(chain) > 0) {
        for (int i = 0; i < sk_X509_num(chain); ++i) {
            input.chain.push_back(Describe(sk_X509_value(chain, i)));
        }
    } else if (X509* leaf = X509_STORE_CTX_get0_cert(store)) {
        input.chain.push_back(Describe(leaf));
    }
    bool accept = false;
    try {
        accept = check(input);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("certificate check failed: ") + e.what());
    }
    if (!accept) {
        X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    return 1;
}

CURLcode OnSslContext(CURL*, void* sslContext, void* user) {
    auto* ctx = static_cast<SSL_CTX*>(sslContext);
    std::string pem;
    {
        std::lock_guard lock(Certs().mutex);
        pem = Certs().extraPem;
    }
    if (!pem.empty()) {
        X509_STORE_load_file(SSL_CTX_get_cert_store(ctx), pem.c_str());
    }
    // This replaces OpenSSL's own verification, which is why VerifyChain calls X509_verify_cert
    // itself. The user pointer is the Transfer set in CheckCertificates, so that must outlive the
    // handle's connections.
    SSL_CTX_set_cert_verify_callback(ctx, &VerifyChain, user);
    return CURLE_OK;
}

} // namespace

namespace Curl {

void KeepCertificateSettings() {
    Certs();
}

void CheckCertificates(CURL* easy, Transfer& t) {
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &t);
}

} // namespace Curl

// Applies to verifications that start later; an empty check brings back the ordinary result alone.
void SetCertificateCheck(CertificateCheck check) {
    std::lock_guard lock(Certs().mutex);
    Certs().check = std::move(check);
}

// The path is read again for each new TLS context, so a change reaches later ones without a
// restart.
void SetExtraTrustedCertificates(std::string pemFile) {
    std::lock_guard lock(Certs().mutex);
    Certs().extraPem = std::move(pemFile);
}

} // namespace Engine::Http
