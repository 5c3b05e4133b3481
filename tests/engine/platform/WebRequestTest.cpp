// The HTTP client against a loopback server that answers with exact bytes: how replies are framed
// (lengths, chunks, interim replies, the connection's end, replies cut short or malformed), kept-alive
// connections and their loss, the cookie jar's rules, and redirects of the blocking fetch.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/objects/Runtime.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"

namespace {

// Answers each request with the next scripted reply, one connection at a time, and records what it
// was sent.
class RawServer {
public:
    // An aggregate, so a test writes {bytes} for a reply that leaves the connection open and
    // {bytes, true} for one that ends it.
    struct Reply {
        std::string bytes;  // sent as they are; none: the connection is closed unanswered
        bool close = false; // the connection is closed after the reply
    };

    // Binds, listens and learns its port before the thread starts, so a client may connect as soon
    // as the constructor returns: the connection waits in the backlog until Serve accepts it.
    explicit RawServer(std::vector<Reply> replies) : replies_(std::move(replies)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        // The port was left zero in the bind, so the system picked a free one; it is read back
        // here for Url.
        socklen_t size = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // Readable looks at stop_ between polls, so the thread ends soon after the flag is set, even
    // while a client keeps its connection open. The listener is closed only after the join,
    // because Serve polls it until then.
    ~RawServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int connections() const { return connections_; }
    // Returns a copy taken under the lock, since Serve may append while a test looks at the list.
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    // Waits until fd can be read or the server stops; false when it stops.
    bool Readable(int fd) {
        while (!stop_) {
            // Polls in slices of 20 ms so that stop_ is noticed. A hangup also makes poll return
            // above zero; the recv that follows then reports the end.
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                return true;
            }
        }
        return false;
    }

    // One request: headers and a body of its Content-Length; none when the peer closed.
    std::optional<std::string> ReadRequest(int fd) {
        std::string data;
        char buffer[4096];
        while (true) {
            // Searched afresh after every receive, because the blank line that ends the headers
            // may arrive split over two of them.
            const std::size_t end = data.find("\r\n\r\n");
            if (end != std::string::npos) {
                std::size_t length = 0;
                if (std::size_t at = data.find("Content-Length: "); at != std::string::npos && at < end) {
                    // 16 is the length of "Content-Length: ", and stoul stops at the carriage
                    // return after the digits. A request without the header keeps length 0 and is
                    // complete at its blank line.
                    length = std::stoul(data.substr(at + 16));
                }
                // With the blank line found at 60 and a length of 5, the request is whole at 60 +
                // 4 + 5 = 69 bytes; until then the loop reads on.
                if (data.size() >= end + 4 + length) {
                    return data;
                }
            }
            if (!Readable(fd)) {
                return std::nullopt;
            }
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return std::nullopt;
            }
            data.append(buffer, std::size_t(n));
        }
    }

    void Serve() {
        // Counts through the script across connections, not per connection: after a drop, the next
        // connection gets the reply that follows.
        std::size_t next = 0;
        while (!stop_ && Readable(listener_)) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            ++connections_;
            // Stays on one connection until the peer closes, the server stops or a reply ends it.
            // Other clients wait in the backlog meanwhile.
            while (auto request = ReadRequest(fd)) {
                {
                    // Recorded before the reply is sent, so a test that holds its answer finds the
                    // request in requests().
                    std::lock_guard lock(mutex_);
                    requests_.push_back(*request);
                }
                // Past the end of the script an empty Reply stands in, which closes the connection
                // unanswered.
                const Reply reply = next < replies_.size() ? replies_[next++] : Reply{};
                if (reply.bytes.empty()) {
                    break;
                }
                ::send(fd, reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL);
                if (reply.close) {
                    break;
                }
            }
            ::close(fd);
        }
    }

    std::vector<Reply> replies_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// Drives the callback interface to its end on the calling thread: sends, then waits and delivers
// until the callback has filled got. If that never happens, a default Response comes back.
Engine::Http::Response Send(const std::string& url, const std::string& method = "GET") {
    Engine::Http::Request request;
    request.method = method;
    request.url = url;
    request.timeoutSeconds = 5;
    std::optional<Engine::Http::Response> got;
    Engine::Http::SendAsync(request, [&](const Engine::Http::Response& r) { got = r; });
    // Twice the request's own timeout, so a request that times out can still report that through
    // its callback before the loop gives up.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!got && std::chrono::steady_clock::now() < until) {
        Engine::Http::WaitForCompletion(0.05);
        Engine::Http::DeliverCompletions();
    }
    return got.value_or(Engine::Http::Response{});
}

class WebRequest : public ::testing::Test {
protected:
    // Ends the client's shared state after every test, so that cookies set by one are not there
    // for the next.
    void TearDown() override { Engine::Http::Shutdown(); }
};

TEST_F(WebRequest, RepliesAreFramedAsTheirHeadersSay) {
    using Engine::Http::NoReply;
    // One reply and what the client must make of it; a status of 0 marks a reply that must be
    // reported as a failure.
    struct Case {
        const char* name;
        std::string reply;
        std::string method;
        long status;
        std::string body;
        NoReply noReply;
    };
    // In the chunked case "4;x=y" announces four bytes and an extension to ignore, "5" five more,
    // and "0" the end, with a trailer after it: "wiki" + "pedia" makes "wikipedia". The HEAD and
    // 304 cases announce 99 bytes that never come, so a client that waited for them would fail. In
    // the short case 3 of 10 bytes arrive, and none of them may show up in the body.
    const Case cases[] = {
        {"by length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-A: 1\r\n\r\nhello", "GET", 200, "hello",
         NoReply::None},
        {"by chunks",
         "HTTP/1.1 201 Created\r\nTransfer-Encoding: chunked\r\n\r\n4;x=y\r\nwiki\r\n5\r\npedia\r\n0\r\nT: "
         "1\r\n\r\n",
         "POST", 201, "wikipedia", NoReply::None},
        {"after an interim reply",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", "POST", 200, "ok",
         NoReply::None},
        {"to the connection's end", "HTTP/1.0 200 OK\r\n\r\nall of it", "GET", 200, "all of it",
         NoReply::None},
        {"no body for a HEAD", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n", "HEAD", 200, "",
         NoReply::None},
        {"no body for a 304", "HTTP/1.1 304 Not Modified\r\nContent-Length: 99\r\n\r\n", "GET", 304, "",
         NoReply::None},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", "GET", 0, "",
         NoReply::AtCompletion},
        {"a bad chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "GET", 0, "",
         NoReply::AtCompletion},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", "GET", 0, "", NoReply::AtCompletion},
        {"no reply at all", "", "GET", 0, "", NoReply::WhileAwaiting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own server and closes after its reply, which is what ends the body of
        // the case that has no length.
        RawServer server({{c.reply, true}});
        Engine::Http::Response response;
        // HEAD goes through the blocking Fetch and the others through SendAsync, so the table
        // exercises both ways in.
        if (c.method == "HEAD") {
            Engine::Http::Request request;
            request.method = "HEAD";
            request.url = server.Url("/x");
            response = Engine::Http::Fetch(request);
        } else {
            response = Send(server.Url("/x"), c.method);
        }
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.noReply, c.noReply);
        if (c.status != 0) {
            EXPECT_TRUE(response.error.empty()) << response.error;
        } else {
            EXPECT_FALSE(response.error.empty());
        }
    }
    RawServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nX-A: 1\r\nx-b:  two \r\n\r\n", true}});
    const auto response = Send(server.Url("/x"));
    const Engine::Http::Headers expected = {{"Content-Length", "0"}, {"X-A", "1"}, {"x-b", "two"}};
    EXPECT_EQ(response.headers, expected) << "in order, as named, values trimmed";
}

// A kept-alive connection carries the next request; one the server dropped is replaced at once.
TEST_F(WebRequest, KeptAliveConnectionsAreReusedAndReplacedWhenLost) {
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n";
    // The first two requests share a connection. The third is read there and dropped, then arrives
    // again on a second connection and takes the fourth reply, "c": three sends, four recorded
    // requests, two connections.
    RawServer server({{ok + "a"}, {ok + "b"}, {"" /* read, then dropped */}, {ok + "c"}});
    EXPECT_EQ(Send(server.Url("/1")).body, "a");
    EXPECT_EQ(Send(server.Url("/2")).body, "b");
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(Send(server.Url("/3")).body, "c") << "sent again on a new connection";
    EXPECT_EQ(server.connections(), 2);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    // The repeat must match the lost request byte for byte.
    EXPECT_EQ(requests[2], requests[3]);
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(requests[0].rfind("GET /1 HTTP/1.1\r\nHost: 127.0.0.1:", 0), 0u) << requests[0];
}

TEST_F(WebRequest, TheJarKeepsCookiesByTheirRules) {
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n";
    // The first reply fills the jar, the second removes c and replaces a, and the last two exist
    // only to record which cookies are sent.
    RawServer server({
        {ok + "Set-Cookie: a=1\r\nSet-Cookie: b=2; Path=/deep\r\nSet-Cookie: c=3; Max-Age=60\r\n"
              "Set-Cookie: d=4; Domain=elsewhere.example\r\nSet-Cookie: e=5; Expires=Thu, 01 Jan 1970 "
              "00:00:00 GMT\r\n"
              "Set-Cookie: f=6; Secure\r\n\r\n"},
        {ok + "Set-Cookie: c=; Max-Age=0\r\nSet-Cookie: a=7; Expires=Fri, 31-Dec-2100 23:59:59 GMT\r\n\r\n"},
        {ok + "\r\n"},
        {ok + "\r\n"},
    });
    Send(server.Url("/set"));
    using Engine::Http::CookieValue;
    EXPECT_EQ(CookieValue(server.Url("/"), "a"), "1");
    EXPECT_EQ(CookieValue(server.Url("/"), "b"), std::nullopt);
    EXPECT_EQ(CookieValue(server.Url("/deep/er"), "b"), "2");
    EXPECT_EQ(CookieValue(server.Url("/deeper"), "b"), std::nullopt) << "a path matches whole segments";
    EXPECT_EQ(CookieValue(server.Url("/"), "c"), "3");
    EXPECT_EQ(CookieValue(server.Url("/"), "d"), std::nullopt) << "another site's cookie is refused";
    EXPECT_EQ(CookieValue(server.Url("/"), "e"), std::nullopt) << "already expired";
    // Only the jar is consulted here, so nothing needs to listen on that port.
    EXPECT_EQ(CookieValue("http://localhost:1/", "a"), std::nullopt) << "kept for its own host only";
    Send(server.Url("/change"));
    EXPECT_EQ(CookieValue(server.Url("/"), "c"), std::nullopt) << "removed by a past Max-Age";
    EXPECT_EQ(CookieValue(server.Url("/"), "a"), "7");
    Send(server.Url("/deep/x"));
    Send(server.Url("/plain"));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].find("Cookie:"), std::string::npos);
    EXPECT_NE(requests[2].find("\r\nCookie: b=2; a=7\r\n"), std::string::npos) << "longer paths first";
    EXPECT_NE(requests[3].find("\r\nCookie: a=7\r\n"), std::string::npos) << "a secure cookie needs https";
    // TearDown calls this again, so a second Shutdown must be harmless, and CookieValue must still
    // answer after the first.
    Engine::Http::Shutdown();
    EXPECT_EQ(CookieValue(server.Url("/"), "a"), std::nullopt) << "the jar goes with the worker";
}

TEST_F(WebRequest, TheBlockingFetchFollowsRedirects) {
    // "/next" replaces the whole path, while "last" resolves against "/next" and gives "/last";
    // against the first URL it would have been "/start/last". The fourth reply is left for the
    // plain Fetch at the end.
    RawServer server({
        {"HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: 0\r\n\r\n"},
        {"HTTP/1.1 301 Moved\r\nLocation: last\r\nContent-Length: 0\r\n\r\n"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone"},
        {"HTTP/1.1 302 Found\r\nLocation: /again\r\nContent-Length: 0\r\n\r\n", true},
    });
    Engine::Http::Request request;
    request.method = "GET";
    request.url = server.Url("/start/here");
    const auto followed = Engine::Http::Fetch(request, 5);
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "done");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].rfind("GET /next ", 0), 0u);
    EXPECT_EQ(requests[2].rfind("GET /last ", 0), 0u);
    EXPECT_EQ(Engine::Http::Fetch(request).status, 302) << "no redirect followed unless asked";
}

} // namespace

namespace {

// A long poll the server holds leaves a virtual clock free; an ordinary request holds it until it
// ends, however it ends.
// The frames of the runtime that sent requests deliver their answers, through one frame-begin
// listener however many requests it sent.
TEST_F(WebRequest, ARuntimeDeliversThroughOneFrameListener) {
    // Closing after each reply matters here: the server handles one connection at a time, so one
    // kept open would hold up the other requests.
    const RawServer::Reply ok{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", true};
    RawServer server({ok, ok, ok});
    Engine::Testing::World world;
    // A baseline, so that listeners the world registered itself do not count.
    const std::size_t listeners = world.runtime().frameBegin().Count();
    int answered = 0;
    for (int i = 0; i < 3; ++i) {
        Engine::Http::Request request;
        request.method = "GET";
        request.url = server.Url("/x");
        request.timeoutSeconds = 5;
        // Adds 1 only for a status of 200, so a failed request leaves the total short of three.
        Engine::Http::SendAsync(request, [&](const Engine::Http::Response& r) { answered += r.status == 200; });
        EXPECT_EQ(world.runtime().frameBegin().Count(), listeners + 1) << "after request " << i;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answered < 3 && std::chrono::steady_clock::now() < until) {
        Engine::Http::WaitForCompletion(0.05);
        // DeliverCompletions is not called here; the answers have to come through the frame that
        // Step runs.
        world.Step();
    }
    EXPECT_EQ(answered, 3);
}

TEST_F(WebRequest, OnlyRequestsThatHoldRealTimeHoldTheClock) {
    // A listener that never accepts: the connection waits in its backlog and no reply comes.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    socklen_t size = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/poll";

    Engine::Http::Request poll;
    poll.method = "GET";
    poll.url = url;
    poll.timeoutSeconds = 5;
    poll.holdsRealTime = false;
    const auto polling = Engine::Http::SendAsync(poll, [](const Engine::Http::Response&) {});
    EXPECT_EQ(Engine::Http::PendingCount(), 1);
    EXPECT_FALSE(Engine::Http::RealTimeHeld());

    // A copy that differs only in the flag, so a change in RealTimeHeld can come from nothing
    // else.
    Engine::Http::Request ordinary = poll;
    ordinary.holdsRealTime = true;
    const auto waiting = Engine::Http::SendAsync(ordinary, [](const Engine::Http::Response&) {});
    EXPECT_TRUE(Engine::Http::RealTimeHeld());
    Engine::Http::Cancel(waiting);
    // No completions are delivered in this test, so Cancel must release the clock and lower the
    // pending count by the time it returns. The long poll is still pending and does not hold it.
    EXPECT_FALSE(Engine::Http::RealTimeHeld());
    EXPECT_EQ(Engine::Http::PendingCount(), 1);
    Engine::Http::Cancel(polling);
    EXPECT_EQ(Engine::Http::PendingCount(), 0);
    ::close(listener);
}

} // namespace
