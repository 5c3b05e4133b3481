// A loopback server that answers with exactly the bytes a test scripts, over plain TCP or TLS with
// a certificate issued by a root made here: replies that lie about their length, never end, break
// the framing, or close the connection at the worst moment. It records every request as it came.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace Testing {

// A root certificate and a leaf for 127.0.0.1 and localhost issued by it, made for one test. The
// root is written to a PEM file the client can be told to trust.
class TestCertificates {
public:
    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    const std::filesystem::path& RootFile() const { return rootFile_; }
    // A server context with the leaf and its key; the caller owns it.
    SSL_CTX* NewServerContext() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    std::filesystem::path rootFile_;
};

class HostileServer {
public:
    // What the server does with one request.
    struct Answer {
        Answer() = default;
        Answer(std::string bytes, std::string stream = {}, std::uint64_t streamBytes = 0, bool close = false)
            : bytes(std::move(bytes)), stream(std::move(stream)), streamBytes(streamBytes), close(close) {}

        std::string bytes; // sent as they are; none (and no stream): closed unanswered
        // Then sent again and again, up to streamBytes in all (0: until the client stops reading).
        std::string stream;
        std::uint64_t streamBytes = 0;
        bool close = false; // the connection is closed after the answer
    };
    // Picks the answer to the n-th request (from 0) the server has read.
    using Script = std::function<Answer(const std::string& request, int n)>;

    // tls: speak TLS with the certificates' leaf (kept by the caller while the server runs).
    explicit HostileServer(Script script, const TestCertificates* tls = nullptr);
    // The answers in turn; past the last, requests are read and their connection closed.
    explicit HostileServer(std::vector<Answer> answers, const TestCertificates* tls = nullptr);
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT/path" (https with TLS); host: another name for the same server.
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;
    int connections() const { return connections_; }
    std::uint64_t bytesSent() const { return bytesSent_; }
    std::vector<std::string> requests() const;

private:
    void Serve();
    void Talk(int fd);

    Script script_;
    SSL_CTX* tls_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<std::uint64_t> bytesSent_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<std::thread> talks_;
    std::thread thread_;
};

} // namespace Testing
