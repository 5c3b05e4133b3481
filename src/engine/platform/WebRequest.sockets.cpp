// Web requests over our own small HTTP/1.1 client: non-blocking sockets, TLS through OpenSSL (set
// up on the first https connection only), one worker thread that polls every transfer of the
// process, kept-alive connections and one cookie jar. It carries only what the game speaks (http
// and https, bodies by length, chunks or connection end), so a start loads no transfer library
// and its dependencies.
#include "engine/platform/WebRequest.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_set>

#include "engine/objects/Runtime.h"
#include "engine/objects/Time.h"
#include "engine/platform/HttpReply.h"
#include "engine/platform/WebRequestSockets.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

namespace Engine::Http {

namespace {

using Sockets::ClientContext;
using Sockets::CookieJar;
using Sockets::IsIpLiteral;
using Sockets::Lower;
using Sockets::ParseUrl;
using Sockets::SocketBioMethod;
using Sockets::TlsPeer;
using Sockets::Url;
using Sockets::UrlFault;
using Clock = std::chrono::steady_clock;

// Kept-alive connections idle longer than this (or than the server's own "Keep-Alive" time-out)
// are closed rather than reused.
constexpr auto kIdleLimit = std::chrono::seconds(60);
constexpr std::size_t kMaxIdlePerHost = 8;

std::atomic<std::uint64_t> gDefaultMaxBodyBytes{kDefaultMaxBodyBytes};

// Requests that may go out twice without harm, so the transport may send one again by itself.
bool SafeToRepeat(const std::string& method) {
    return method == "GET" || method == "HEAD";
}

bool IsTokenChar(unsigned char c) {
    static constexpr std::string_view kMarks = "!#$%&'*+-.^_`|~";
    return std::isalnum(c) || kMarks.find(char(c)) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return IsTokenChar(c); });
}

// A CR or LF would end the line early, a NUL cuts it short in many servers: either lets a value
// add header lines or a whole second request.
bool BreaksLine(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Why the request cannot go on the wire as it is; empty when it can.
std::string RequestFault(const Request& r) {
    if (!IsToken(r.method)) {
        return "the request method is not a token";
    }
    if (BreaksLine(r.userAgent)) {
        return "the user agent holds a line break or NUL";
    }
    for (const auto& [name, value] : r.headers) {
        if (!IsToken(name)) {
            return "a request header name is not a token";
        }
        if (BreaksLine(value)) {
            return "the value of request header " + name + " holds a line break or NUL";
        }
    }
    return {};
}

std::uint64_t BodyLimit(const Request& r) {
    return r.maxBodyBytes > 0 ? r.maxBodyBytes : gDefaultMaxBodyBytes.load();
}

// ---- connections ----------------------------------------------------------------------------------

// What an input or output step came to.
struct Io {
    enum Kind { Moved, Ended, Blocked, Failed } kind = Failed;
    std::size_t bytes = 0;
    short waitFor = 0; // POLLIN or POLLOUT when blocked
};

class Connection {
public:
    explicit Connection(std::string key) : key(std::move(key)) {}
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Close() {
        if (ssl) {
            SSL_shutdown(ssl); // best effort: the socket does not wait for the peer's answer
            SSL_free(ssl);
            ssl = nullptr;
        }
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }

    Io Read(char* data, std::size_t size) {
        if (ssl) {
            const int n = SSL_read(ssl, data, int(std::min<std::size_t>(size, 1 << 30)));
            return n > 0 ? Io{Io::Moved, std::size_t(n)} : TlsResult(n);
        }
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n > 0) {
            return Io{Io::Moved, std::size_t(n)};
        }
        if (n == 0) {
            return Io{Io::Ended};
        }
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Io{Io::Blocked, 0, POLLIN}
                                                                         : Io{Io::Failed};
    }

    Io Write(const char* data, std::size_t size) {
        if (ssl) {
            const int n = SSL_write(ssl, data, int(std::min<std::size_t>(size, 1 << 30)));
            return n > 0 ? Io{Io::Moved, std::size_t(n)} : TlsResult(n);
        }
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n >= 0) {
            return Io{Io::Moved, std::size_t(n)};
        }
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Io{Io::Blocked, 0, POLLOUT}
                                                                         : Io{Io::Failed};
    }

    // A kept-alive connection that has something to read before a request went out was closed or
    // spoken to by the server: it cannot carry a new request.
    bool StillQuiet() const {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 0;
    }

    Io TlsResult(int n) {
        const int error = SSL_get_error(ssl, n);
        ERR_clear_error();
        switch (error) {
        case SSL_ERROR_WANT_READ:
            return Io{Io::Blocked, 0, POLLIN};
        case SSL_ERROR_WANT_WRITE:
            return Io{Io::Blocked, 0, POLLOUT};
        case SSL_ERROR_ZERO_RETURN:
            return Io{Io::Ended};
        default:
            return Io{Io::Failed};
        }
    }

    std::string key; // scheme, host and port
    int fd = -1;
    SSL* ssl = nullptr;
    TlsPeer peer;
    Clock::time_point idleSince{};
    Clock::duration idleLimit = kIdleLimit;
};

// ---- transfers --------------------------------------------------------------------------------------

// Wakes a poll loop from another thread.
class Waker {
public:
    Waker() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~Waker() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;
    void Wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(fd_, &one, sizeof one);
    }
    void Drain() const {
        std::uint64_t value = 0;
        [[maybe_unused]] ssize_t n = ::read(fd_, &value, sizeof value);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

// A host name looked up on a thread of its own, so that a slow name server holds up only the
// transfers that wait for it.
struct Lookup {
    std::mutex mutex;
    bool done = false;
    int error = 0;
    addrinfo* list = nullptr;
    ~Lookup() {
        if (list) {
            freeaddrinfo(list);
        }
    }
};

std::shared_ptr<Lookup> StartLookup(const Url& url, std::shared_ptr<Waker> waker) {
    auto lookup = std::make_shared<Lookup>();
    auto resolve = [lookup, address = url.address, port = std::to_string(url.port), waker] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = IsIpLiteral(address) ? AI_NUMERICHOST : 0;
        addrinfo* list = nullptr;
        const int error = ::getaddrinfo(address.c_str(), port.c_str(), &hints, &list);
        {
            std::lock_guard lock(lookup->mutex);
            lookup->error = error;
            lookup->list = list;
            lookup->done = true;
        }
        if (waker) {
            waker->Wake();
        }
    };
    if (IsIpLiteral(url.address)) {
        resolve(); // a literal address: no name server involved
    } else {
        std::thread(std::move(resolve)).detach();
    }
    return lookup;
}

struct Transfer {
    RequestId id = 0;
    Request request;
    Completion completion;
    Response response;
    Url url;

    enum class Phase { Lookup, Connect, Handshake, Send, Receive, Done } phase = Phase::Lookup;
    std::shared_ptr<Lookup> lookup;
    const addrinfo* nextAddress = nullptr;
    std::unique_ptr<Connection> connection;
    bool reused = false;     // the connection carried an earlier request
    bool retried = false;    // a reused connection failed at once and a new one was taken
    bool connecting = false; // a connect is in progress on connection->fd
    std::string out;         // the request as sent
    std::size_t sent = 0;
    std::unique_ptr<ReplyReader> reader;
    std::optional<Clock::time_point> deadline;
    short waitFor = 0; // what the transfer waits for on its socket; 0 when on nothing of it
};

struct Pool {
    std::multimap<std::string, std::unique_ptr<Connection>> idle;

    // safeToRepeat: the request can be sent again should the server close the connection as it
    // arrives. One that cannot takes only a connection idle for less than half the server's time,
    // so it reaches the server well before the server gives up waiting.
    std::unique_ptr<Connection> Take(const std::string& key, Clock::time_point now, bool safeToRepeat) {
        for (auto [it, end] = idle.equal_range(key); it != end;) {
            const Clock::duration idleFor = now - it->second->idleSince;
            if (idleFor >= it->second->idleLimit || !it->second->StillQuiet()) {
                it = idle.erase(it);
            } else if (!safeToRepeat && idleFor >= it->second->idleLimit / 2) {
                ++it;
            } else {
                std::unique_ptr<Connection> c = std::move(it->second);
                idle.erase(it);
                return c;
            }
        }
        return nullptr;
    }

    // keepAliveSeconds: how long the server said it keeps the connection while idle.
    void Give(std::unique_ptr<Connection> c, Clock::time_point now,
              std::optional<std::uint64_t> keepAliveSeconds) {
        if (idle.count(c->key) >= kMaxIdlePerHost || keepAliveSeconds == 0u) {
            return;
        }
        c->idleSince = now;
        c->idleLimit = keepAliveSeconds
                           ? std::min<Clock::duration>(kIdleLimit, std::chrono::seconds(*keepAliveSeconds))
                           : Clock::duration(kIdleLimit);
        const std::string key = c->key;
        idle.emplace(key, std::move(c));
    }

    void Expire(Clock::time_point now) {
        std::erase_if(idle, [&](const auto& entry) {
            return now - entry.second->idleSince >= entry.second->idleLimit;
        });
    }
};

std::string BuildRequest(const Transfer& t, const std::string& cookies) {
    const Request& r = t.request;
    std::string out = r.method + " " + t.url.target + " HTTP/1.1\r\nHost: " + t.url.HostHeader() + "\r\n";
    if (!r.userAgent.empty()) {
        out += "User-Agent: " + r.userAgent + "\r\n";
    }
    bool ownType = false;
    bool ownAccept = false;
    for (const auto& [name, value] : r.headers) {
        ownType = ownType || EqualsIgnoreCase(name, "Content-Type");
        ownAccept = ownAccept || EqualsIgnoreCase(name, "Accept");
    }
    if (!ownAccept) {
        out += "Accept: */*\r\n";
    }
    if (!cookies.empty()) {
        out += "Cookie: " + cookies + "\r\n";
    }
    for (const auto& [name, value] : r.headers) {
        if (EqualsIgnoreCase(name, "Host") || EqualsIgnoreCase(name, "Content-Length") ||
            EqualsIgnoreCase(name, "Transfer-Encoding") || EqualsIgnoreCase(name, "Expect")) {
            continue; // the framing is ours to set
        }
        out += name + ": " + value + "\r\n";
    }
    // A POST always carries its form, as does another method that has a body.
    const bool hasBody = r.method == "POST" || (r.method != "GET" && r.method != "HEAD" && !r.body.empty());
    if (hasBody) {
        if (!ownType) {
            out += "Content-Type: application/x-www-form-urlencoded\r\n";
        }
        out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    }
    out += "\r\n";
    if (hasBody) {
        out += r.body;
    }
    return out;
}

void FailTransfer(Transfer& t, NoReply why, std::string error, bool timedOut = false) {
    t.response = Response{};
    t.response.noReply = why;
    t.response.error = std::move(error);
    t.response.timedOut = timedOut;
    t.phase = Transfer::Phase::Done;
    if (t.connection) {
        t.connection->Close();
    }
}

// Whether the transfer may start over on a new connection: a kept-alive one that the server had
// closed fails before any byte of the reply came back, and the request either is safe to send
// twice or has not left at all. A POST the server may have handled is never sent again unseen.
bool Retry(Transfer& t) {
    if (!t.reused || t.retried || (t.reader && t.reader->anyByte()) ||
        (!SafeToRepeat(t.request.method) && t.sent > 0)) {
        return false;
    }
    t.retried = true;
    t.reused = false;
    t.connection.reset();
    t.reader.reset();
    t.sent = 0;
    t.phase = Transfer::Phase::Lookup;
    return true;
}

// What a transfer needs of the engine around it.
struct Context {
    std::shared_ptr<Waker> waker;
    Pool* pool = nullptr;     // none: every transfer opens its own connection
    CookieJar* jar = nullptr; // none: no cookies go out or are kept
};

bool OpenSocket(Transfer& t) {
    while (t.nextAddress) {
        const addrinfo* a = t.nextAddress;
        t.nextAddress = a->ai_next;
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            continue;
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        t.connection->fd = fd;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            t.connecting = false;
            return true;
        }
        if (errno == EINPROGRESS) {
            t.connecting = true;
            return true;
        }
        ::close(fd);
        t.connection->fd = -1;
    }
    return false;
}

// Moves the transfer on as far as it goes without waiting.
void Advance(Transfer& t, const Context& context, Clock::time_point now) {
    using Phase = Transfer::Phase;
    t.waitFor = 0;
    while (true) {
        switch (t.phase) {
        case Phase::Lookup: {
            if (!t.connection && context.pool && !t.retried) {
                if (auto kept = context.pool->Take(t.url.Key(), now, SafeToRepeat(t.request.method))) {
                    t.connection = std::move(kept);
                    t.reused = true;
                    t.phase = Phase::Send;
                    break;
                }
            }
            if (!t.lookup) {
                t.lookup = StartLookup(t.url, context.waker);
            }
            std::lock_guard lock(t.lookup->mutex);
            if (!t.lookup->done) {
                return; // the lookup's thread wakes the loop
            }
            if (t.lookup->error != 0 || !t.lookup->list) {
                FailTransfer(t, NoReply::WhileAwaiting, "could not resolve host " + t.url.address);
                return;
            }
            t.nextAddress = t.lookup->list;
            t.connection = std::make_unique<Connection>(t.url.Key());
            t.connection->peer.host = t.url.host;
            t.phase = Phase::Connect;
            if (!OpenSocket(t)) {
                FailTransfer(t, NoReply::WhileAwaiting, "could not connect to " + t.url.HostHeader());
                return;
            }
            break;
        }
        case Phase::Connect: {
            if (t.connecting) {
                pollfd p{t.connection->fd, POLLOUT, 0};
                if (::poll(&p, 1, 0) == 0) {
                    t.waitFor = POLLOUT;
                    return;
                }
                int error = 0;
                socklen_t size = sizeof error;
                ::getsockopt(t.connection->fd, SOL_SOCKET, SO_ERROR, &error, &size);
                if (error != 0) {
                    t.connection->Close();
                    if (!OpenSocket(t)) {
                        FailTransfer(t, NoReply::WhileAwaiting, "could not connect to " + t.url.HostHeader());
                        return;
                    }
                    break;
                }
                t.connecting = false;
            }
            if (!t.url.tls) {
                t.phase = Phase::Send;
                break;
            }
            SSL_CTX* ctx = ClientContext();
            SSL* ssl = ctx ? SSL_new(ctx) : nullptr;
            if (ctx) {
                SSL_CTX_free(ctx); // the connection holds its own reference
            }
            BIO* bio = ssl ? BIO_new(SocketBioMethod()) : nullptr;
            if (!bio) {
                if (ssl) {
                    SSL_free(ssl);
                }
                FailTransfer(t, NoReply::WhileAwaiting, "TLS could not be set up");
                return;
            }
            BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(t.connection->fd)));
            SSL_set_bio(ssl, bio, bio);
            SSL_set_app_data(ssl, &t.connection->peer);
            if (!IsIpLiteral(t.url.address)) {
                SSL_set_tlsext_host_name(ssl, t.url.address.c_str());
            }
            SSL_set_connect_state(ssl);
            t.connection->ssl = ssl;
            t.phase = Phase::Handshake;
            break;
        }
        case Phase::Handshake: {
            SSL* ssl = t.connection->ssl;
            const int rc = SSL_connect(ssl);
            if (rc != 1) {
                Io io = t.connection->TlsResult(rc);
                if (io.kind == Io::Blocked) {
                    t.waitFor = io.waitFor;
                    return;
                }
                const bool refused = SSL_get_verify_result(ssl) != X509_V_OK;
                FailTransfer(t, NoReply::WhileAwaiting,
                             refused ? "the server's certificate was refused" : "TLS handshake failed");
                return;
            }
            // The name is checked against the certificate after the chain was accepted.
            X509* cert = SSL_get1_peer_certificate(ssl);
            const bool named =
                cert && (IsIpLiteral(t.url.address)
                             ? X509_check_ip_asc(cert, t.url.address.c_str(), 0) == 1
                             : X509_check_host(cert, t.url.address.c_str(), 0, 0, nullptr) == 1);
            X509_free(cert);
            if (!named) {
                FailTransfer(t, NoReply::WhileAwaiting,
                             "the server's certificate is not for " + t.url.address);
                return;
            }
            t.phase = Phase::Send;
            break;
        }
        case Phase::Send: {
            if (t.sent == 0 && t.out.empty()) {
                t.out = BuildRequest(t, context.jar && t.request.useCookieJar ? context.jar->HeaderFor(t.url)
                                                                              : std::string());
            }
            if (!t.reader) {
                t.reader = std::make_unique<ReplyReader>(t.request.method == "HEAD", BodyLimit(t.request));
            }
            while (t.sent < t.out.size()) {
                Io io = t.connection->Write(t.out.data() + t.sent, t.out.size() - t.sent);
                if (io.kind == Io::Blocked) {
                    t.waitFor = io.waitFor;
                    return;
                }
                if (io.kind != Io::Moved) {
                    if (Retry(t)) {
                        break;
                    }
                    FailTransfer(t, NoReply::WhileAwaiting, "failed sending the request");
                    return;
                }
                t.sent += io.bytes;
            }
            if (t.phase == Phase::Send && t.sent == t.out.size()) {
                t.phase = Phase::Receive;
            }
            break;
        }
        case Phase::Receive: {
            char buffer[64 * 1024];
            Io io = t.connection->Read(buffer, sizeof buffer);
            if (io.kind == Io::Blocked) {
                t.waitFor = io.waitFor;
                return;
            }
            ReplyReader::Result result = ReplyReader::Result::More;
            if (io.kind == Io::Moved) {
                result = t.reader->Feed(buffer, io.bytes);
            } else if (io.kind == Io::Ended && t.reader->anyByte()) {
                result = t.reader->End();
                if (result == ReplyReader::Result::Fault) {
                    FailTransfer(t, NoReply::AtCompletion, "the connection closed before the reply ended");
                    return;
                }
            } else {
                if (Retry(t)) {
                    break;
                }
                FailTransfer(t, NoReply::WhileAwaiting,
                             io.kind == Io::Ended ? "the server closed the connection without a reply"
                                                  : "failed receiving the reply");
                return;
            }
            if (result == ReplyReader::Result::Fault) {
                // A reply that announces or brings more than the request takes is stopped there,
                // so a wrong or hostile reply never fills the memory.
                FailTransfer(t, NoReply::AtCompletion,
                             t.reader->tooLarge() ? t.reader->fault : "bad reply: " + t.reader->fault);
                return;
            }
            if (t.request.progress) {
                t.request.progress->received = t.reader->body.size();
                t.request.progress->expected = t.reader->contentLength().value_or(0);
            }
            if (result == ReplyReader::Result::Done) {
                ReplyReader& reader = *t.reader;
                t.response.status = reader.status;
                t.response.headers = std::move(reader.headers);
                t.response.body = std::move(reader.body);
                if (context.jar && t.request.useCookieJar) {
                    for (const auto& [name, value] : t.response.headers) {
                        if (EqualsIgnoreCase(name, "Set-Cookie")) {
                            context.jar->Take(t.url, value);
                        }
                    }
                }
                if (context.pool && reader.reusable()) {
                    context.pool->Give(std::move(t.connection), now, reader.keepAliveSeconds());
                }
                t.connection.reset();
                t.phase = Phase::Done;
                return;
            }
            break;
        }
        case Phase::Done:
            return;
        }
    }
}

// Sets a transfer up; false (with the response saying why) when its address cannot be used.
bool Prepare(Transfer& t) {
    UrlFault fault = UrlFault::None;
    auto url = ParseUrl(t.request.url, fault);
    if (!url) {
        FailTransfer(t, NoReply::AtCompletion,
                     fault == UrlFault::Protocol ? "unsupported protocol in " + t.request.url
                                                 : "malformed address " + t.request.url);
        return false;
    }
    t.url = std::move(*url);
    if (std::string fault = RequestFault(t.request); !fault.empty()) {
        FailTransfer(t, NoReply::NotWeb, "request refused: " + fault);
        return false;
    }
    if (t.request.timeoutSeconds > 0) {
        t.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(t.request.timeoutSeconds));
    }
    return true;
}

bool Expired(Transfer& t, Clock::time_point now) {
    if (t.phase != Transfer::Phase::Done && t.deadline && now >= *t.deadline) {
        FailTransfer(t, NoReply::WhileAwaiting, "timed out", true);
        return true;
    }
    return false;
}

// Milliseconds until the earliest deadline, at most cap.
int PollTimeout(const std::vector<Transfer*>& transfers, Clock::time_point now, int cap) {
    int timeout = cap;
    for (const Transfer* t : transfers) {
        if (t->deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*t->deadline - now).count();
            timeout = std::min<int>(timeout, int(std::max<long long>(0, left)));
        }
    }
    return timeout;
}

// Runs one transfer to its end on the calling thread.
void RunBlocking(Transfer& t) {
    if (!Prepare(t)) {
        return;
    }
    Context context;
    context.waker = std::make_shared<Waker>();
    while (true) {
        const Clock::time_point now = Clock::now();
        if (Expired(t, now)) {
            return;
        }
        Advance(t, context, now);
        if (t.phase == Transfer::Phase::Done) {
            return;
        }
        pollfd fds[2] = {{context.waker->fd(), POLLIN, 0}, {-1, 0, 0}};
        nfds_t count = 1;
        if (t.waitFor && t.connection && t.connection->fd >= 0) {
            fds[1] = {t.connection->fd, t.waitFor, 0};
            count = 2;
        }
        ::poll(fds, count, PollTimeout({&t}, Clock::now(), 1000));
        context.waker->Drain();
    }
}

} // namespace

Response Fetch(const Request& request, int maxRedirects) {
    Request current = request;
    const Clock::time_point start = Clock::now();
    for (int hop = 0;; ++hop) {
        if (request.timeoutSeconds > 0) {
            // The time-out covers every hop.
            current.timeoutSeconds =
                request.timeoutSeconds - std::chrono::duration<double>(Clock::now() - start).count();
            if (current.timeoutSeconds <= 0) {
                Transfer late;
                FailTransfer(late, NoReply::WhileAwaiting, "timed out", true);
                return late.response;
            }
        }
        Transfer t;
        t.request = current;
        RunBlocking(t);
        const long status = t.response.status;
        const bool redirect =
            status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        if (!redirect || hop >= maxRedirects) {
            return t.response;
        }
        std::string location;
        for (const auto& [name, value] : t.response.headers) {
            if (EqualsIgnoreCase(name, "Location")) {
                location = value;
            }
        }
        if (location.empty()) {
            return t.response;
        }
        const std::string scheme = t.url.tls ? "https:" : "http:";
        if (location.rfind("//", 0) == 0) {
            location = scheme + location;
        } else if (location.find("://") == std::string::npos) {
            // A place on the same server: from its root, or beside the current path.
            const std::string origin = scheme + "//" + t.url.HostHeader();
            location = location.front() == '/'
                           ? origin + location
                           : origin + t.url.path.substr(0, t.url.path.rfind('/') + 1) + location;
        }
        UrlFault fault = UrlFault::None;
        const std::optional<Url> next = ParseUrl(location, fault);
        if (next && t.url.tls && !next->tls) {
            Transfer refused;
            FailTransfer(refused, NoReply::AtCompletion,
                         "refused a redirect from https to http: " + location);
            return refused.response;
        }
        if (next && next->Key() != t.url.Key()) {
            // Credentials were given for the origin asked, not for wherever it sends the request.
            std::erase_if(current.headers, [&](const auto& header) {
                const std::string& name = header.first;
                return EqualsIgnoreCase(name, "Authorization") || EqualsIgnoreCase(name, "Cookie") ||
                       EqualsIgnoreCase(name, "Proxy-Authorization") ||
                       std::any_of(current.privateHeaders.begin(), current.privateHeaders.end(),
                                   [&](const std::string& p) { return EqualsIgnoreCase(name, p); });
            });
        }
        current.url = location;
        if (status == 303 && current.method != "HEAD") {
            current.method = "GET";
            current.body.clear();
        }
    }
}

void SetDefaultMaxBodyBytes(std::uint64_t bytes) {
    gDefaultMaxBodyBytes = bytes > 0 ? bytes : kDefaultMaxBodyBytes;
}

std::uint64_t DefaultMaxBodyBytes() {
    return gDefaultMaxBodyBytes.load();
}

std::optional<std::string> HeadContentLength(const std::string& url, double timeoutSeconds) {
    Request request;
    request.method = "HEAD";
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    const Response response = Fetch(request, 30);
    if (!response.HasReply() || response.status >= 400) {
        return std::nullopt;
    }
    std::optional<std::string> length;
    for (const auto& [name, value] : response.headers) {
        if (EqualsIgnoreCase(name, "Content-Length")) {
            length = value;
        }
    }
    return length;
}

// ---- asynchronous transfers ---------------------------------------------------------------------

namespace {

struct Delivery {
    RequestId id = 0;
    Completion completion;
    Response response;
};

// The one transfer engine of the process: a worker thread that polls every transfer. Transfers,
// kept-alive connections and the jar's updates stay on that thread; the main thread only queues
// work and takes finished deliveries, each under the lock for one step.
class TransferEngine {
public:
    TransferEngine() { Sockets::KeepCertificateSettings(); }
    ~TransferEngine() { Stop(); }

    RequestId Start(Request request, Completion completion) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        t->completion = std::move(completion);
        std::lock_guard lock(mutex_);
        t->id = ++lastId_;
        const RequestId id = t->id;
        live_.insert(id);
        if (!t->request.holdsRealTime) {
            quiet_.insert(id);
        }
        incoming_.push_back(std::move(t));
        if (!thread_.joinable()) {
            stopping_ = false;
            waker_ = std::make_shared<Waker>();
            thread_ = std::thread([this, waker = waker_] { Run(waker); });
        }
        waker_->Wake();
        return id;
    }

    void Cancel(RequestId id) {
        std::lock_guard lock(mutex_);
        quiet_.erase(id);
        if (live_.erase(id)) {
            cancels_.push_back(id);
            if (waker_) {
                waker_->Wake();
            }
        }
    }

    bool TakeReady(Delivery& out) {
        std::lock_guard lock(mutex_);
        while (!ready_.empty()) {
            out = std::move(ready_.front());
            ready_.pop_front();
            quiet_.erase(out.id);
            if (live_.erase(out.id)) {
                return true;
            }
        }
        return false;
    }

    std::optional<std::string> Cookie(const std::string& url, const std::string& name) {
        UrlFault fault = UrlFault::None;
        auto parsed = ParseUrl(url, fault);
        return parsed ? jar_.Value(*parsed, name) : std::nullopt;
    }

    int Pending() {
        std::lock_guard lock(mutex_);
        return int(live_.size());
    }

    int Holding() {
        std::lock_guard lock(mutex_);
        return int(live_.size() - quiet_.size());
    }

    bool WaitReady(double seconds) {
        std::unique_lock lock(mutex_);
        return readyCv_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, seconds)),
                                 [this] { return !ready_.empty(); });
    }

    void Stop() {
        std::thread worker;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            if (waker_) {
                waker_->Wake();
            }
            worker = std::move(thread_);
        }
        if (worker.joinable()) {
            worker.join();
        }
        std::lock_guard lock(mutex_);
        incoming_.clear();
        cancels_.clear();
        ready_.clear();
        live_.clear();
        quiet_.clear();
        waker_.reset();
        jar_.Clear(); // the jar lives as long as the worker, as a device's session does
    }

private:
    void Run(std::shared_ptr<Waker> waker) {
        Pool pool;
        Context context{waker, &pool, &jar_};
        std::list<std::unique_ptr<Transfer>> active;
        std::vector<pollfd> fds;
        std::vector<Transfer*> waiting;
        while (true) {
            std::deque<std::unique_ptr<Transfer>> incoming;
            std::vector<RequestId> cancels;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) {
                    break;
                }
                incoming.swap(incoming_);
                cancels.swap(cancels_);
            }
            for (RequestId id : cancels) {
                active.remove_if([id](const std::unique_ptr<Transfer>& t) { return t->id == id; });
            }
            for (auto& t : incoming) {
                if (Prepare(*t)) {
                    active.push_back(std::move(t));
                } else {
                    Finish(std::move(t));
                }
            }
            Clock::time_point now = Clock::now();
            for (auto it = active.begin(); it != active.end();) {
                Transfer& t = **it;
                if (!Expired(t, now)) {
                    Advance(t, context, now);
                }
                if (t.phase == Transfer::Phase::Done) {
                    Finish(std::move(*it));
                    it = active.erase(it);
                } else {
                    ++it;
                }
            }
            pool.Expire(now);
            fds.clear();
            waiting.clear();
            fds.push_back({waker->fd(), POLLIN, 0});
            for (auto& t : active) {
                waiting.push_back(t.get());
                if (t->waitFor && t->connection && t->connection->fd >= 0) {
                    fds.push_back({t->connection->fd, t->waitFor, 0});
                }
            }
            ::poll(fds.data(), fds.size(), PollTimeout(waiting, Clock::now(), active.empty() ? 60000 : 1000));
            waker->Drain();
        }
    }

    void Finish(std::unique_ptr<Transfer> t) {
        std::lock_guard lock(mutex_);
        if (!live_.count(t->id)) {
            return; // cancelled meanwhile
        }
        ready_.push_back(Delivery{t->id, std::move(t->completion), std::move(t->response)});
        readyCv_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable readyCv_;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    std::vector<RequestId> cancels_;
    std::deque<Delivery> ready_;
    std::unordered_set<RequestId> live_;
    std::unordered_set<RequestId> quiet_; // the live ones that do not hold real time
    RequestId lastId_ = 0;
    bool stopping_ = false;
    std::shared_ptr<Waker> waker_;
    CookieJar jar_;
    std::thread thread_;
};

TransferEngine& TheEngine() {
    static TransferEngine engine;
    return engine;
}

// The runtime whose frame-begin stage delivers.
struct Hook {
    std::mutex mutex;
    Runtime* hooked = nullptr;
};

Hook& TheHook() {
    static Hook* hook = new Hook(); // outlives every runtime's event
    return *hook;
}

// Kept in the frame-begin callback; when the runtime (and so its event) goes, the hook is undone.
struct HookSentinel {
    Runtime* runtime;
    ~HookSentinel() {
        Hook& h = TheHook();
        std::lock_guard lock(h.mutex);
        if (h.hooked == runtime) {
            h.hooked = nullptr;
        }
    }
};

void HookCurrentRuntime() {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        return;
    }
    Hook& h = TheHook();
    {
        std::lock_guard lock(h.mutex);
        if (h.hooked == rt) {
            return;
        }
        h.hooked = rt;
    }
    // Made in place: a temporary sentinel's end would undo the hook at once, and every later
    // request would add another frame-begin delivery to the runtime.
    auto sentinel = std::make_shared<HookSentinel>(rt);
    rt->frameBegin().Subscribe([sentinel] { DeliverCompletions(); });
}

} // namespace

RequestId SendAsync(Request request, Completion completion) {
    HookCurrentRuntime();
    return TheEngine().Start(std::move(request), std::move(completion));
}

void Cancel(RequestId id) {
    TheEngine().Cancel(id);
}

void DeliverCompletions() {
    Delivery d;
    while (TheEngine().TakeReady(d)) {
        if (d.completion) {
            try {
                d.completion(d.response);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
    }
}

int PendingCount() {
    return TheEngine().Pending();
}

bool WaitForCompletion(double maxSeconds) {
    return TheEngine().WaitReady(maxSeconds);
}

void Shutdown() {
    TheEngine().Stop();
}

std::optional<std::string> CookieValue(const std::string& url, const std::string& name) {
    return TheEngine().Cookie(url, name);
}

bool RealTimeHeld() {
    return Time::realTimeHeld() || TheEngine().Holding() > 0;
}

Headers Redacted(const Headers& headers) {
    Headers out = headers;
    for (auto& [name, value] : out) {
        if (EqualsIgnoreCase(name, "Authorization") || EqualsIgnoreCase(name, "Cookie") ||
            EqualsIgnoreCase(name, "Set-Cookie") || EqualsIgnoreCase(name, "Proxy-Authorization")) {
            value = "<redacted>";
        }
    }
    return out;
}

} // namespace Engine::Http
