// The HTTP client against a hostile loopback server: replies too large to hold (by their length, by
// endless chunks, read to the close), requests that would smuggle header lines, redirects that lead
// elsewhere or to plain text, kept-alive connections lost under a request that must not go twice,
// cookies past the jar's bounds, long chunked replies and malformed status lines.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequestSockets.h"
#include "support/HostileServer.h"

namespace {

using Engine::Http::NoReply;
using Engine::Http::Request;
using Engine::Http::Response;
using Testing::HostileServer;
using Answer = Testing::HostileServer::Answer;

constexpr std::uint64_t kGigabytes2 = 2ull * 1024 * 1024 * 1024;

Response Send(Request request) {
    std::optional<Response> got;
    Engine::Http::SendAsync(std::move(request), [&](const Response& r) { got = r; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!got && std::chrono::steady_clock::now() < until) {
        Engine::Http::WaitForCompletion(0.05);
        Engine::Http::DeliverCompletions();
    }
    return got.value_or(Response{});
}

Request Get(const std::string& url, const std::string& method = "GET") {
    Request request;
    request.method = method;
    request.url = url;
    request.timeoutSeconds = 30;
    return request;
}

// The process's peak resident memory so far, from the kernel's count.
std::uint64_t PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoull(line.substr(6)) * 1024;
        }
    }
    return 0;
}

std::string Chunk(const std::string& data) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

class WebRequestHostile : public ::testing::Test {
protected:
    void TearDown() override {
        Engine::Http::Shutdown();
        Engine::Http::SetDefaultMaxBodyBytes(0);
        Engine::Http::SetExtraTrustedCertificates("");
    }
};

// Every request has a body limit; a reply past it fails without more than the limit held, however
// it frames its body and over plain text or TLS.
TEST_F(WebRequestHostile, RepliesPastTheBodyLimitFailWithTheMemoryBounded) {
    Testing::TestCertificates certificates;
    Engine::Http::SetExtraTrustedCertificates(certificates.RootFile().string());
    constexpr std::uint64_t kLimit = 256 * 1024;
    const std::string filler(16 * 1024, 'x');
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    auto length = [&](std::uint64_t bytes) {
        return ok + "Content-Length: " + std::to_string(bytes) + "\r\n\r\n";
    };
    const std::string chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    const std::string toTheClose = "HTTP/1.0 200 OK\r\n\r\n";
    std::string limitInChunks;
    for (std::uint64_t i = 0; i < kLimit / filler.size(); ++i) {
        limitInChunks += Chunk(filler);
    }
    struct Case {
        const char* name;
        Answer answer;
        bool tls;
        bool fits;
    };
    const Case cases[] = {
        {"announces 2 GB", {length(kGigabytes2), filler}, false, false},
        {"announces 2 GB over TLS", {length(kGigabytes2), filler}, true, false},
        {"announces one byte more", {length(kLimit + 1), filler, kLimit + 1}, false, false},
        {"brings exactly the limit", {length(kLimit), filler, kLimit}, false, true},
        {"endless chunks", {chunked, Chunk(filler)}, false, false},
        {"endless chunks over TLS", {chunked, Chunk(filler)}, true, false},
        {"one chunk of 2 GB", {chunked + "80000000\r\n", filler}, false, false},
        {"chunks up to the limit", {chunked + limitInChunks + "0\r\n\r\n"}, false, true},
        {"read to the close, endless", {toTheClose, filler}, false, false},
        {"read to the close, endless, over TLS", {toTheClose, filler}, true, false},
        {"read to the close, one byte more", {toTheClose, filler, kLimit + 1, true}, false, false},
        {"read to the close, the limit", {toTheClose, filler, kLimit, true}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer server({c.answer}, c.tls ? &certificates : nullptr);
        Request request = Get(server.Url("/big"));
        request.maxBodyBytes = kLimit;
        request.progress = std::make_shared<Engine::Http::TransferProgress>();
        const Response r = Send(request);
        EXPECT_LE(request.progress->received.load(), kLimit);
        if (c.fits) {
            EXPECT_EQ(r.status, 200) << r.error;
            EXPECT_EQ(r.body.size(), kLimit);
        } else {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.noReply, NoReply::AtCompletion);
            EXPECT_NE(r.error.find("larger than the 262144 bytes"), std::string::npos) << r.error;
        }
        Engine::Http::Shutdown(); // the server's threads end once the client has let go
    }

    // A HEAD is told of a body that never comes: its length is no reason to fail.
    const Answer announced{ok + "Content-Length: " + std::to_string(kGigabytes2) + "\r\n\r\n"};
    HostileServer head({announced, announced});
    Request request = Get(head.Url("/big"), "HEAD");
    request.maxBodyBytes = kLimit;
    EXPECT_EQ(Engine::Http::Fetch(request).status, 200);
    EXPECT_EQ(Engine::Http::HeadContentLength(head.Url("/big")), std::to_string(kGigabytes2));
}

// A request that names no limit takes the process's default: 64 MB until it is set otherwise, for
// the blocking fetch as for a transfer.
TEST_F(WebRequestHostile, RequestsWithoutALimitTakeTheDefault) {
    EXPECT_EQ(Engine::Http::DefaultMaxBodyBytes(), 64u * 1024 * 1024);
    const std::string endless = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string filler = Chunk(std::string(64 * 1024, 'y'));
    {
        HostileServer server({{endless, filler}});
        Request request = Get(server.Url("/endless"));
        request.progress = std::make_shared<Engine::Http::TransferProgress>();
        const Response r = Send(request);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.error.find("larger than the 67108864 bytes"), std::string::npos) << r.error;
        EXPECT_GT(request.progress->received.load(), 60u * 1024 * 1024) << "the default is no smaller";
        EXPECT_LE(request.progress->received.load(), 64u * 1024 * 1024);
    }
    Engine::Http::SetDefaultMaxBodyBytes(100 * 1024);
    HostileServer server({{endless, filler}, {endless, filler}});
    EXPECT_NE(Send(Get(server.Url("/a"))).error.find("larger than the 102400 bytes"), std::string::npos);
    EXPECT_NE(Engine::Http::Fetch(Get(server.Url("/b"))).error.find("larger than the 102400 bytes"),
              std::string::npos);
}

// A server whose every answer announces 2 GB costs the client nothing: each request fails and the
// process's memory does not grow with them.
TEST_F(WebRequestHostile, EveryAnswerAnnouncingTwoGigabytesLeavesTheMemoryAlone) {
    HostileServer server([](const std::string&, int) {
        return Answer{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kGigabytes2) + "\r\n\r\n",
                      std::string(64 * 1024, 'z')};
    });
    const std::uint64_t before = PeakResidentBytes();
    for (int i = 0; i < 20; ++i) {
        const Response r = Send(Get(server.Url("/version.json"), i % 2 ? "GET" : "POST"));
        ASSERT_EQ(r.status, 0);
        EXPECT_NE(r.error.find("larger than"), std::string::npos) << r.error;
    }
    EXPECT_LT(PeakResidentBytes() - before, 100u * 1024 * 1024);
}

// The method, the user agent and the header names and values go on the wire only when none of them
// can end a line or the request: otherwise nothing at all is sent.
TEST_F(WebRequestHostile, RequestsThatWouldSmuggleLinesAreRefusedUnsent) {
    struct Case {
        const char* name;
        std::string method;
        std::string userAgent;
        Engine::Http::Headers headers;
        bool refused;
    };
    const std::string nul("a\0b", 3);
    const Case cases[] = {
        {"a plain request", "GET", "Agent 1.0", {{"X-A", "1"}}, false},
        {"a value with a tab and UTF-8", "GET", "", {{"X-A", "caf\xc3\xa9\tau lait"}}, false},
        {"a name of token marks", "POST", "", {{"X-!#$%&'*+-.^_`|~1", "v"}}, false},
        {"a CR LF in a value", "GET", "", {{"X-A", "1\r\nX-Injected: yes"}}, true},
        {"a second request in a value",
         "POST",
         "",
         {{"X-A", "1\r\nContent-Length: 0\r\n\r\nGET /admin HTTP/1.1\r\nHost: x"}},
         true},
        {"a bare LF in a value", "GET", "", {{"X-A", "1\nX-Injected: yes"}}, true},
        {"a bare CR in a value", "GET", "", {{"X-A", "1\rX-Injected: yes"}}, true},
        {"a NUL in a value", "GET", "", {{"X-A", nul}}, true},
        {"a CR LF in a name", "GET", "", {{"X-A\r\nX-Injected", "yes"}}, true},
        {"a blank in a name", "GET", "", {{"X A", "1"}}, true},
        {"a colon in a name", "GET", "", {{"X-A: 1\r\nB", "2"}}, true},
        {"an empty name", "GET", "", {{"", "1"}}, true},
        {"a NUL in a name", "GET", "", {{nul, "1"}}, true},
        {"a CR LF in the method", "GET / HTTP/1.1\r\nX-Injected: yes\r\n\r\nGET", "", {}, true},
        {"a blank in the method", "GE T", "", {}, true},
        {"an empty method", "", "", {}, true},
        {"a CR LF in the user agent", "GET", "Agent\r\nX-Injected: yes", {}, true},
        {"a NUL in the user agent", "GET", nul, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool blocking : {false, true}) {
            HostileServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}});
            Request request = Get(server.Url("/x"), c.method);
            request.userAgent = c.userAgent;
            request.headers = c.headers;
            const Response r = blocking ? Engine::Http::Fetch(request) : Send(request);
            if (c.refused) {
                EXPECT_EQ(r.status, 0);
                EXPECT_EQ(r.noReply, NoReply::NotWeb);
                EXPECT_NE(r.error.find("request refused"), std::string::npos) << r.error;
                Engine::Http::Shutdown();
                EXPECT_EQ(server.connections(), 0) << "nothing went out";
            } else {
                EXPECT_EQ(r.status, 200) << r.error;
                const auto requests = server.requests();
                ASSERT_EQ(requests.size(), 1u);
                for (const auto& [name, value] : c.headers) {
                    EXPECT_NE(requests[0].find("\r\n" + name + ": " + value + "\r\n"), std::string::npos)
                        << "the wire is unchanged for a valid header:\n"
                        << requests[0];
                }
            }
            Engine::Http::Shutdown();
        }
    }
}

// A redirect to another origin goes without the credentials given for the first; one from https to
// plain http is not followed at all.
TEST_F(WebRequestHostile, RedirectsKeepCredentialsAtHomeAndNeverLeaveTls) {
    Testing::TestCertificates certificates;
    Engine::Http::SetExtraTrustedCertificates(certificates.RootFile().string());
    const std::string done = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone";
    auto redirect = [](const std::string& to) {
        return Answer{"HTTP/1.1 302 Found\r\nLocation: " + to + "\r\nContent-Length: 0\r\n\r\n"};
    };
    const Engine::Http::Headers sent = {{"Authorization", "Bearer secret"},
                                        {"Cookie", "session=abc"},
                                        {"proxy-authorization", "Basic cHJveHk="},
                                        {"X-Session-Token", "t0k"},
                                        {"X-Keep", "kept"}};
    const std::vector<std::string> credentials = {"Authorization", "Cookie", "proxy-authorization",
                                                  "X-Session-Token"};
    struct Hop {
        std::string server; // "first", "other port", "localhost", "tls"
        std::string path;
    };
    struct Case {
        const char* name;
        std::vector<Hop> hops; // where each redirect leads; the last one answers
        bool followed;         // else the last hop is refused and never asked
        bool credentialsAtEnd;
    };
    const Case cases[] = {
        {"on the same server", {{"first", "/next"}}, true, true},
        {"to another port", {{"other port", "/next"}}, true, false},
        {"to another host name", {{"localhost", "/next"}}, true, false},
        {"away and back", {{"localhost", "/away"}, {"first", "/back"}}, true, false},
        {"from http to https", {{"tls", "/secure"}}, true, false},
        {"from https to https on the same server", {{"tls", "/start"}, {"tls", "/next"}}, true, false},
        {"from https to http", {{"tls", "/start"}, {"first", "/plain"}}, false, false},
        {"from https to http on another host", {{"tls", "/start"}, {"localhost", "/plain"}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Answer> first, other, named, tls;
        auto serverOf = [&](const std::string& name) -> std::vector<Answer>& {
            return name == "first" ? first : name == "other port" ? other : name == "localhost" ? named : tls;
        };
        // The answers are known only once every server has its port: each server answers from the
        // list the test fills below.
        auto script = [](std::vector<Answer>* list) {
            return [list](const std::string&, int n) {
                return n < int(list->size()) ? (*list)[std::size_t(n)] : Answer{};
            };
        };
        HostileServer firstServer(script(&first)), otherServer(script(&other)), namedServer(script(&named)),
            tlsServer(script(&tls), &certificates);
        auto url = [&](const Hop& hop) {
            return hop.server == "first"        ? firstServer.Url(hop.path)
                   : hop.server == "other port" ? otherServer.Url(hop.path)
                   : hop.server == "localhost"  ? namedServer.Url(hop.path, "localhost")
                                                : tlsServer.Url(hop.path);
        };
        first.push_back(redirect(url(c.hops[0])));
        for (std::size_t i = 0; i + 1 < c.hops.size(); ++i) {
            serverOf(c.hops[i].server).push_back(redirect(url(c.hops[i + 1])));
        }
        serverOf(c.hops.back().server).push_back({done});

        Request request = Get(firstServer.Url("/start"));
        request.headers = sent;
        request.privateHeaders = {"x-session-token"};
        const Response r = Engine::Http::Fetch(request, 5);
        std::vector<std::string> all;
        for (HostileServer* s : {&firstServer, &otherServer, &namedServer, &tlsServer}) {
            for (const std::string& one : s->requests()) {
                all.push_back(one);
            }
        }
        if (c.followed) {
            EXPECT_EQ(r.status, 200) << r.error;
            EXPECT_EQ(r.body, "done");
            ASSERT_EQ(all.size(), c.hops.size() + 1);
        } else {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.noReply, NoReply::AtCompletion);
            EXPECT_NE(r.error.find("from https to http"), std::string::npos) << r.error;
            ASSERT_EQ(all.size(), c.hops.size()) << "the plain-text address is never asked";
        }
        // What the final server was sent.
        const auto atEnd = [&] {
            const Hop& hop = c.followed ? c.hops.back() : c.hops[c.hops.size() - 2];
            HostileServer& s = hop.server == "first"        ? firstServer
                               : hop.server == "other port" ? otherServer
                               : hop.server == "localhost"  ? namedServer
                                                            : tlsServer;
            return s.requests().back();
        }();
        EXPECT_NE(atEnd.find("\r\nX-Keep: kept\r\n"), std::string::npos) << atEnd;
        for (const std::string& name : credentials) {
            const bool there = atEnd.find("\r\n" + name + ": ") != std::string::npos;
            EXPECT_EQ(there, c.credentialsAtEnd) << name << "\n" << atEnd;
        }
        Engine::Http::Shutdown();
    }
}

// A kept-alive connection that the server closes under a request: a GET or HEAD goes again on a
// new connection by itself; any other request fails, once sent, for its caller to decide.
TEST_F(WebRequestHostile, OnlyRequestsSafeToRepeatAreSentAgainByThemselves) {
    struct Case {
        const char* method;
        bool sentAgain;
    };
    const Case cases[] = {{"GET", true}, {"HEAD", true}, {"POST", false}, {"PUT", false}, {"DELETE", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const bool head = std::string(c.method) == "HEAD";
        const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n" + std::string(head ? "" : "ok");
        // The first request is answered and the connection kept; the second is read and then the
        // connection closed without a word, as a server does that gave up on it just then.
        HostileServer server({{ok}, {}, {ok}});
        ASSERT_EQ(Send(Get(server.Url("/first"), c.method)).status, 200);
        Request second = Get(server.Url("/second"), c.method);
        second.body = "nonce=42";
        const Response r = Send(second);
        const auto requests = server.requests();
        if (c.sentAgain) {
            EXPECT_EQ(r.status, 200) << r.error;
            ASSERT_EQ(requests.size(), 3u);
            EXPECT_EQ(requests[1], requests[2]);
            EXPECT_EQ(server.connections(), 2);
        } else {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.noReply, NoReply::WhileAwaiting) << "a lost connection, for the caller's own retry";
            EXPECT_EQ(requests.size(), 2u) << "sent once only";
            EXPECT_EQ(server.connections(), 1);
        }
        Engine::Http::Shutdown();
    }
}

// A request that must not go twice takes a kept-alive connection only while the server, by its own
// Keep-Alive time-out, is still well within waiting for the next request; a GET takes it up to the
// time-out.
TEST_F(WebRequestHostile, RequestsThatMustNotRepeatTakeOnlyFreshlyIdleConnections) {
    const std::string ok = "HTTP/1.1 200 OK\r\nKeep-Alive: timeout=2, max=100\r\nContent-Length: 2\r\n\r\nok";
    struct Case {
        const char* method;
        double idleSeconds;
        int connections;
    };
    const Case cases[] = {
        {"POST", 0.0, 1},
        {"POST", 1.3, 2},
        {"GET", 1.3, 1},
        {"GET", 2.3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " after " + std::to_string(c.idleSeconds) + " s");
        HostileServer server(std::vector<Answer>{{ok}, {ok}});
        ASSERT_EQ(Send(Get(server.Url("/first"), c.method)).status, 200);
        std::this_thread::sleep_for(std::chrono::duration<double>(c.idleSeconds));
        EXPECT_EQ(Send(Get(server.Url("/second"), c.method)).status, 200);
        EXPECT_EQ(server.connections(), c.connections);
        Engine::Http::Shutdown();
    }
}

// Cookies whose line could split the Cookie header that carries them back, or too large, are not
// kept; a domain keeps its newest 50.
TEST_F(WebRequestHostile, TheJarRefusesBrokenAndOversizedCookiesAndKeepsItsBounds) {
    using Engine::Http::CookieValue;
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n";
    struct Case {
        const char* name;
        std::string setCookie;
        bool kept;
    };
    // With the name "c", 4 KB.
    const std::string big(Engine::Http::Sockets::CookieJar::kMaxCookieBytes - 1, 'v');
    const Case cases[] = {
        {"a plain cookie", "c=plain", true},
        {"a bare CR in the value", "c=1\rX-Injected: yes", false},
        {"a bare CR in the name", "c\r=1", false},
        {"a NUL in the value", std::string("c=1\0x", 5), false},
        {"another control character", "c=1\x01", false},
        {"a CR in an attribute", "c=1; Path=/\rX", false},
        {"4 KB of name and value", "c=" + big, true},
        {"one byte more", "c=" + big + "v", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer server({{ok + "Set-Cookie: " + c.setCookie + "\r\nSet-Cookie: sibling=1\r\n\r\n"}});
        Send(Get(server.Url("/set")));
        EXPECT_EQ(CookieValue(server.Url("/"), "c").has_value(), c.kept);
        EXPECT_EQ(CookieValue(server.Url("/"), "sibling"), "1") << "the reply's other cookies stay";
        Engine::Http::Shutdown();
    }

    std::string sixty;
    for (int i = 0; i < 60; ++i) {
        sixty += "Set-Cookie: n" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    }
    HostileServer server({{ok + sixty + "\r\n"}, {ok + "\r\n"}});
    Send(Get(server.Url("/set")));
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(CookieValue(server.Url("/"), "n" + std::to_string(i)).has_value(), i >= 10) << i;
    }
    Send(Get(server.Url("/again")));
    const std::string next = server.requests().back();
    EXPECT_NE(next.find("\r\nCookie: n10=10; n11=11;"), std::string::npos) << next;
    EXPECT_NE(next.find("; n59=59\r\n"), std::string::npos) << next;
}

// The whole jar holds at most 3,000 cookies, the oldest going first, and a cookie set again counts
// as new.
TEST_F(WebRequestHostile, TheJarDropsItsOldestCookiesWhenFull) {
    using Engine::Http::Sockets::CookieJar;
    using Engine::Http::Sockets::ParseUrl;
    using Engine::Http::Sockets::UrlFault;
    auto url = [](int host) {
        UrlFault fault = UrlFault::None;
        return *ParseUrl("http://h" + std::to_string(host) + ".example.org/", fault);
    };
    CookieJar jar;
    constexpr int kHosts = 70; // 70 hosts of 45 cookies: 3,150 set in all
    jar.Take(url(0), "first=1");
    for (int h = 0; h < kHosts; ++h) {
        for (int i = 0; i < 45; ++i) {
            jar.Take(url(h), "c" + std::to_string(i) + "=" + std::to_string(h));
        }
        if (h == 10) {
            jar.Take(url(0), "first=again"); // newer now than the cookies of h0 to h10
        }
    }
    EXPECT_EQ(jar.Count(), CookieJar::kMaxCookies);
    // 3,151 cookies (one set twice): the 151 oldest went, those of h0 to h2 and 16 of h3.
    EXPECT_EQ(jar.Value(url(0), "c0"), std::nullopt);
    EXPECT_EQ(jar.Value(url(0), "first"), "again");
    EXPECT_EQ(jar.Value(url(3), "c15"), std::nullopt);
    EXPECT_EQ(jar.Value(url(3), "c16"), "3");
    EXPECT_EQ(jar.Value(url(kHosts - 1), "c44"), std::to_string(kHosts - 1));
    // A domain cookie reaches the hosts below it through the domain's own bucket.
    jar.Take(url(5), "wide=1; Domain=example.org");
    EXPECT_EQ(jar.Value(url(64), "wide"), "1");
    EXPECT_TRUE(jar.HeaderFor(url(64)).ends_with("; wide=1")) << jar.HeaderFor(url(64));
    EXPECT_EQ(jar.Count(), CookieJar::kMaxCookies);
}

// Only the header blocks count toward the header limit: a long chunked reply is read whole, while
// a header, trailer or interim block, or a single line, past 100 KB fails.
TEST_F(WebRequestHostile, OnlyTheHeaderBlocksAreHeldToTheHeaderLimit) {
    auto chunks = [](int count, const std::string& extension = "") {
        std::string body;
        for (int i = 0; i < count; ++i) {
            body += "1" + extension + "\r\na\r\n";
        }
        return body;
    };
    auto repeat = [](const std::string& text, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            out += text;
        }
        return out;
    };
    const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string kb100(100 * 1024, 'h');
    struct Case {
        const char* name;
        std::string reply;
        std::size_t bodySize; // 0: fails as too long
    };
    const Case cases[] = {
        {"20,000 one-byte chunks", head + chunks(20000) + "0\r\n\r\n", 20000},
        {"100,000 one-byte chunks", head + chunks(100000) + "0\r\n\r\n", 100000},
        {"chunks with extensions", head + chunks(5000, ";name=" + std::string(40, 'e')) + "0\r\nT: 1\r\n\r\n",
         5000},
        {"trailers of 100 KB", head + chunks(10) + "0\r\nT: " + kb100 + "\r\n\r\n", 0},
        {"a header block of 100 KB", "HTTP/1.1 200 OK\r\nX: " + kb100 + "\r\nContent-Length: 0\r\n\r\n", 0},
        {"many small headers",
         "HTTP/1.1 200 OK\r\n" + repeat("X-Many: 1\r\n", 12000) + "Content-Length: 0\r\n\r\n", 0},
        {"endless interim replies",
         repeat("HTTP/1.1 100 Continue\r\n\r\n", 6000) + "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", 0},
        {"a chunk-size line of 100 KB", head + "1;" + kb100 + "\r\na\r\n0\r\n\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer server({{c.reply, "", 0, true}});
        const Response r = Send(Get(server.Url("/long")));
        if (c.bodySize > 0) {
            EXPECT_EQ(r.status, 200) << r.error;
            EXPECT_EQ(r.body, std::string(c.bodySize, 'a'));
        } else {
            EXPECT_EQ(r.status, 0);
            EXPECT_NE(r.error.find("reply header too long"), std::string::npos) << r.error;
        }
        Engine::Http::Shutdown();
    }
}

// The status is exactly three digits, then a blank or the line's end.
TEST_F(WebRequestHostile, TheStatusIsExactlyThreeDigits) {
    struct Case {
        const char* line;
        long status; // 0: not an HTTP reply
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK", 200},
        {"HTTP/1.1 200", 200},
        {"HTTP/1.1 404 ", 404},
        {"HTTP/1.0 503 Service Unavailable", 503},
        {"HTTP/1.1 599 Odd But Three Digits", 599},
        {"HTTP/1.1 2000 OK", 0},
        {"HTTP/1.1 200000", 0},
        {"HTTP/1.1 200OK", 0},
        {"HTTP/1.1 20 OK", 0},
        {"HTTP/1.1 2x0 OK", 0},
        {"HTTP/1.1 -20 OK", 0},
        {"HTTP/1.1 +20 OK", 0},
        {"HTTP/1.1 099 Low", 0},
        {"HTTP/1.1  200 OK", 0},
        {"HTTP/1.1 200\tOK", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        HostileServer server({{std::string(c.line) + "\r\nContent-Length: 2\r\n\r\nok", "", 0, true}});
        const Response r = Send(Get(server.Url("/status")));
        EXPECT_EQ(r.status, c.status);
        if (c.status == 0) {
            EXPECT_NE(r.error.find("not an HTTP reply"), std::string::npos) << r.error;
        } else {
            EXPECT_EQ(r.body, "ok");
        }
        Engine::Http::Shutdown();
    }
}

} // namespace
