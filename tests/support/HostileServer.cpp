/*
 * Listens on a loopback port and gives each accepted connection its own thread, which reads HTTP
 * requests and sends back the bytes a script picks. Serve accepts on one thread and starts Talk
 * for each connection; Talk shakes hands when TLS is on, then loops over reading a request,
 * recording it, asking the script and writing the answer. The request list is shared between these
 * threads under a mutex, while the stop flag and the counters are atomic. Waiting is cut into
 * short slices so that the destructor can set the flag and join them all. The certificates for TLS
 * are made in memory, and the root goes to a temporary file.
 */
#include "support/HostileServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>

#include "support/TestCertificates.h"

namespace Testing {

namespace {

// Waits until fd can be read or the server stops; false when it stops.
bool Readable(int fd, const std::atomic<bool>& stop) {
    // Each poll waits at most 20 ms, so a stop is noticed soon after it is set. A hang-up or
    // socket error also makes poll return above zero; the caller's next read then reports it.
    while (!stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// Owns the OpenSSL objects, which the header does not name. The unique_ptr needs this type
// complete when it is destroyed, so the destructor of TestCertificates is defined below it.
struct TestCertificates::Parts {
    EVP_PKEY* rootKey = EVP_RSA_gen(2048);
    EVP_PKEY* leafKey = EVP_RSA_gen(2048);
    X509* root = nullptr;
    X509* leaf = nullptr;
    // The certificates may still be null here if construction stopped early; X509_free accepts
    // that.
    ~Parts() {
        X509_free(leaf);
        X509_free(root);
        EVP_PKEY_free(leafKey);
        EVP_PKEY_free(rootKey);
    }
};

TestCertificates::TestCertificates() : parts_(std::make_unique<Parts>()) {
    // The root comes first because the leaf's call takes the root and its key.
    parts_->root = NewTestCert("Quillfen Hostile Test Root", parts_->rootKey, nullptr, nullptr, true);
    parts_->leaf = NewTestCert("127.0.0.1", parts_->leafKey, parts_->root, parts_->rootKey, false);
    // The process id and the object's address keep the file name apart from that of another live
    // object or of a test program running beside this one.
    rootFile_ = std::filesystem::temp_directory_path() /
                ("quillfen-hostile-root-" + std::to_string(::getpid()) + "-" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".pem");
    if (FILE* f = std::fopen(rootFile_.c_str(), "w")) {
        PEM_write_X509(f, parts_->root);
        std::fclose(f);
    }
}

TestCertificates::~TestCertificates() {
    // The error_code overload reports a failure instead of throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove(rootFile_, ignored);
}

SSL_CTX* TestCertificates::NewServerContext() const {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // The context takes its own references to the leaf and the key, and Parts keeps its own, so
    // each side frees what it holds.
    SSL_CTX_use_certificate(ctx, parts_->leaf);
    SSL_CTX_use_PrivateKey(ctx, parts_->leafKey);
    return ctx;
}

HostileServer::HostileServer(std::vector<Answer> answers, const TestCertificates* tls)
    : HostileServer(
          [answers = std::move(answers)](const std::string&, int n) {
              // With two answers, requests 0 and 1 get them and request 2 gets an empty Answer,
              // which Talk treats as "close without a reply".
              return n < int(answers.size()) ? answers[std::size_t(n)] : Answer{};
          },
          tls) {}

HostileServer::HostileServer(Script script, const TestCertificates* tls) : script_(std::move(script)) {
    // A TLS write to a client that has gone must fail, not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    if (tls) {
        tls_ = tls->NewServerContext();
    }
    // The port in the address stays 0, so the system picks a free one at bind; getsockname below
    // reads back which.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // Started last, because Serve uses the listener at once and Talk uses the TLS context and the
    // script.
    thread_ = std::thread([this] { Serve(); });
}

HostileServer::~HostileServer() {
    stop_ = true;
    // The accepting thread is joined first: it appends to talks_, so the list may be walked
    // without a lock only once it has ended. The listener and the TLS context go last, when no
    // thread can use them.
    thread_.join();
    for (std::thread& t : talks_) {
        t.join();
    }
    ::close(listener_);
    if (tls_) {
        SSL_CTX_free(tls_);
    }
}

std::string HostileServer::Url(const std::string& path, const std::string& host) const {
    return std::string(tls_ ? "https://" : "http://") + host + ":" + std::to_string(port_) + path;
}

std::vector<std::string> HostileServer::requests() const {
    // Talk may be appending on another thread, so the copy is made under the lock.
    std::lock_guard lock(mutex_);
    return requests_;
}

void HostileServer::Serve() {
    while (Readable(listener_, stop_)) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // Counted before the TLS handshake, so a client that refuses the certificate still adds a
        // connection, though no request.
        ++connections_;
        talks_.emplace_back([this, fd] { Talk(fd); });
    }
}

void HostileServer::Talk(int fd) {
    // Blocking reads and writes that give up now and then, so that a stop is seen.
    timeval wait{0, 200 * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    // Null means plain TCP; the read and write helpers below choose their calls by it.
    SSL* ssl = nullptr;
    if (tls_) {
        ssl = SSL_new(tls_);
        SSL_set_fd(ssl, fd);
        int rc = 0;
        // A socket timeout shows up as WANT_READ or WANT_WRITE, so the handshake is tried again
        // until it succeeds, fails for another reason or the server stops.
        while ((rc = SSL_accept(ssl)) != 1 && !stop_) {
            const int error = SSL_get_error(ssl, rc);
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
                break;
            }
        }
        if (rc != 1) {
            SSL_free(ssl);
            ::close(fd);
            return;
        }
    }
    // Moves some bytes; 0 when the peer has gone or the server stops.
    auto read = [&](char* data, std::size_t size) -> std::size_t {
        while (!stop_) {
            // Bytes that OpenSSL has already decrypted no longer show on the socket. Without the
            // SSL_pending check, poll could wait for data that is already here.
            if (!(ssl && SSL_pending(ssl) > 0) && !Readable(fd, stop_)) {
                return 0;
            }
            if (ssl) {
                const int n = SSL_read(ssl, data, int(size));
                if (n > 0) {
                    return std::size_t(n);
                }
                if (SSL_get_error(ssl, n) != SSL_ERROR_WANT_READ) {
                    return 0;
                }
            } else {
                const ssize_t n = ::recv(fd, data, size, 0);
                if (n > 0) {
                    return std::size_t(n);
                }
                if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    return 0;
                }
            }
        }
        return 0;
    };
    // Sends the whole buffer, however many calls it takes, and returns false when the peer has
    // gone or the server stops. bytesSent_ grows by what each call accepted, so a partly sent
    // answer counts too.
    auto write = [&](const char* data, std::size_t size) -> bool {
        while (size > 0) {
            if (stop_) {
                return false;
            }
            if (ssl) {
                const int n = SSL_write(ssl, data, int(size));
                if (n <= 0) {
                    const int error = SSL_get_error(ssl, n);
                    if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) {
                        continue; // timed out: the same bytes again
                    }
                    return false;
                }
                data += n, size -= std::size_t(n);
                bytesSent_ += std::uint64_t(n);
            } else {
                const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
                if (n < 0) {
                    if (errno == EAGAIN || errno == EINTR) {
                        continue;
                    }
                    return false;
                }
                data += n, size -= std::size_t(n);
                bytesSent_ += std::uint64_t(n);
            }
        }
        return true;
    };
    // One request: its headers and a body of its Content-Length; none when the peer closed.
    std::string data;
    // data outlives the call: bytes read past the end of one request stay there and begin the
    // next, so requests sent back to back are split properly.
    auto readRequest = [&]() -> std::optional<std::string> {
        char buffer[16 * 1024];
        while (true) {
            const std::size_t end = data.find("\r\n\r\n");
            if (end != std::string::npos) {
                std::size_t length = 0;
                // The match counts only before the blank line, so the same text inside a body is
                // ignored; without the header the length is 0. The 16 skips "Content-Length: "
                // itself.
                if (std::size_t at = data.find("Content-Length: "); at != std::string::npos && at < end) {
                    length = std::stoul(data.substr(at + 16));
                }
                // With the blank line at 50 and a body length of 10, the request is complete at 50
                // + 4 + 10 = 64 bytes; until then more is read.
                if (data.size() >= end + 4 + length) {
                    std::string request = data.substr(0, end + 4 + length);
                    data.erase(0, end + 4 + length);
                    return request;
                }
            }
            const std::size_t n = read(buffer, sizeof buffer);
            if (n == 0) {
                return std::nullopt;
            }
            data.append(buffer, n);
        }
    };
    while (auto request = readRequest()) {
        int n = 0;
        {
            // The number and the append share one lock, so requests on different connections never
            // get the same n, and n is also the request's place in requests().
            std::lock_guard lock(mutex_);
            n = int(requests_.size());
            requests_.push_back(*request);
        }
        // Called without the lock, so a script may itself call requests(), which already holds
        // this request. Two connections can be here at once, so a script that keeps state must
        // guard it.
        const Answer answer = script_(*request, n);
        if (answer.bytes.empty() && answer.stream.empty()) {
            break;
        }
        if (!write(answer.bytes.data(), answer.bytes.size())) {
            break;
        }
        bool gone = false;
        // With a stream of 4 bytes and streamBytes 10 the writes are 4, 4 and 2. With streamBytes
        // 0 the full text repeats until a write fails, which is how an endless reply ends.
        for (std::uint64_t sent = 0;
             !answer.stream.empty() && (answer.streamBytes == 0 || sent < answer.streamBytes);) {
            const std::size_t size =
                answer.streamBytes == 0
                    ? answer.stream.size()
                    : std::size_t(std::min<std::uint64_t>(answer.stream.size(), answer.streamBytes - sent));
            if (!write(answer.stream.data(), size)) {
                gone = true;
                break;
            }
            sent += size;
        }
        // Otherwise the connection stays open and the next request on it is read.
        if (gone || answer.close) {
            break;
        }
    }
    if (ssl) {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    ::close(fd);
}

} // namespace Testing
