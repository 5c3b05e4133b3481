// The TLS side of the socket transfers: the one client context, the socket BIO, and the
// certificate check of every connection (the ordinary validation first, then the check the game
// installs has the last word).
#include <sys/socket.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>

#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequestSockets.h"
#include "engine/util/Log.h"

namespace Engine::Http {

namespace {

using Sockets::TlsPeer;

struct CertSettings {
    std::mutex mutex;
    CertificateCheck check;
    std::string extraPem;
    SSL_CTX* context = nullptr; // shared by new connections; made again when the extra anchors are set
};

CertSettings& Certs() {
    static CertSettings* settings = new CertSettings(); // used by the worker until the very end
    return *settings;
}

std::string HexUpper(const unsigned char* data, int size) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(std::size_t(size) * 2);
    for (int i = 0; i < size; ++i) {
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
        out.subject.assign(text, std::size_t(size));
        BIO_free(bio);
    }
    if (EVP_PKEY* key = X509_get0_pubkey(cert)) {
        unsigned char* der = nullptr;
        int size = i2d_PublicKey(key, &der);
        if (size > 0) {
            out.publicKeyHex = HexUpper(der, size);
        }
        OPENSSL_free(der);
    }
    return out;
}

// Runs the ordinary chain validation, then lets the installed check decide.
int VerifyChain(X509_STORE_CTX* store, void*) {
    const int ordinary = X509_verify_cert(store);
    CertificateCheck check;
    {
        std::lock_guard lock(Certs().mutex);
        check = Certs().check;
    }
    if (!check) {
        return ordinary;
    }
    CertificateCheckInput input;
    const auto* ssl =
        static_cast<const SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    if (const auto* peer = ssl ? static_cast<const TlsPeer*>(SSL_get_app_data(ssl)) : nullptr) {
        input.host = peer->host;
    }
    input.policyOk = ordinary == 1;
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

// Socket reads and writes for TLS records that never raise SIGPIPE on a closed peer.
int BioWrite(BIO* bio, const char* data, int size) {
    const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio)));
    BIO_clear_retry_flags(bio);
    const ssize_t n = ::send(fd, data, std::size_t(size), MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        BIO_set_retry_write(bio);
    }
    return static_cast<int>(n);
}

int BioRead(BIO* bio, char* data, int size) {
    const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio)));
    BIO_clear_retry_flags(bio);
    const ssize_t n = ::recv(fd, data, std::size_t(size), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        BIO_set_retry_read(bio);
    }
    return static_cast<int>(n);
}

long BioControl(BIO*, int command, long, void*) {
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

int BioCreate(BIO* bio) {
    BIO_set_init(bio, 1);
    return 1;
}

} // namespace

namespace Sockets {

SSL_CTX* ClientContext() {
    CertSettings& certs = Certs();
    std::lock_guard lock(certs.mutex);
    if (certs.context) {
        SSL_CTX_up_ref(certs.context);
        return certs.context;
    }
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (!ctx) {
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_default_verify_paths(ctx);
    if (!certs.extraPem.empty()) {
        X509_STORE_load_file(SSL_CTX_get_cert_store(ctx), certs.extraPem.c_str());
    }
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(ctx, &VerifyChain, nullptr);
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // A server that closes without the TLS close message ends the reply as a plain close would.
    SSL_CTX_set_options(ctx, SSL_OP_IGNORE_UNEXPECTED_EOF);
    certs.context = ctx;
    SSL_CTX_up_ref(ctx);
    return ctx;
}

const BIO_METHOD* SocketBioMethod() {
    static const BIO_METHOD* method = [] {
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "quillfen socket");
        BIO_meth_set_write(m, &BioWrite);
        BIO_meth_set_read(m, &BioRead);
        BIO_meth_set_ctrl(m, &BioControl);
        BIO_meth_set_create(m, &BioCreate);
        return m;
    }();
    return method;
}

void KeepCertificateSettings() {
    Certs();
}

} // namespace Sockets

void SetCertificateCheck(CertificateCheck check) {
    std::lock_guard lock(Certs().mutex);
    Certs().check = std::move(check);
}

void SetExtraTrustedCertificates(std::string pemFile) {
    std::lock_guard lock(Certs().mutex);
    Certs().extraPem = std::move(pemFile);
    // The file is read into the next context made; connections already open keep theirs.
    if (Certs().context) {
        SSL_CTX_free(Certs().context);
        Certs().context = nullptr;
    }
}

} // namespace Engine::Http
