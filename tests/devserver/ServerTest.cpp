#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "support/Serving.h"
#include "support/TestDevserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(Server, HealthAnswersOk) {
    Testing::TestDevserver server;
    EXPECT_GT(server.Port(), 0);
    EXPECT_EQ(server.Url(), "http://127.0.0.1:" + std::to_string(server.Port()));
    auto client = DevserverTest::Client(server.Port());
    const auto res = client.Get("/health");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "ok");
    EXPECT_FALSE(res->get_header_value("Date").empty());
}

TEST(Server, UnknownPathsAndMethodsAre404WithADate) {
    Testing::TestDevserver server;
    auto client = DevserverTest::Client(server.Port());
    for (const char* path : {"/", "/healthz", "/health/x", "/kq_multiplayer/no_such_call/"}) {
        SCOPED_TRACE(path);
        const auto res = client.Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
        EXPECT_FALSE(res->get_header_value("Date").empty());
    }
    const auto post = client.Post("/health", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 404);
}

TEST(Server, StopIsIdempotentAndAStoppedServerCanStartAgain) {
    Devserver::Server server(Testing::TestDevserver::DefaultOptions());
    server.Start();
    EXPECT_TRUE(server.IsRunning());
    EXPECT_THROW(server.Start(), std::logic_error);
    const int firstPort = server.Port();
    server.Stop();
    server.Stop();
    EXPECT_FALSE(server.IsRunning());
    EXPECT_FALSE(DevserverTest::Client(firstPort).Get("/health"));

    server.Start();
    const auto res = DevserverTest::Client(server.Port()).Get("/health");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST(Server, ABusyPortFailsToStart) {
    Testing::TestDevserver first;
    auto options = Testing::TestDevserver::DefaultOptions();
    options.port = first.Port();
    Devserver::Server second(options);
    EXPECT_THROW(second.Start(), std::runtime_error);
    EXPECT_FALSE(second.IsRunning());
}

// One line per request, with the path but never the query, which can carry credentials.
TEST(Server, LogsMethodPathAndStatusWithoutTheQuery) {
    testing::internal::CaptureStderr();
    {
        Testing::TestDevserver server;
        auto client = DevserverTest::Client(server.Port());
        client.Get("/health?secret=hunter2");
        client.Get("/nothing%0Ahere");
        server.Server().Stop(); // the line is written after the reply; stopping joins the writer
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("GET /health 200\n"), std::string::npos) << log;
    EXPECT_NE(log.find("GET /nothing?here 404\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("hunter2"), std::string::npos) << log;
}

// A loopback connection that sends what it is given and nothing else.
class RawConnection {
public:
    explicit RawConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return connected_; }
    void Send(std::string_view bytes) { (void)!send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

private:
    int fd_;
    bool connected_ = false;
};

// Clients that connect and say nothing, or trickle a request's head or body a byte at a time,
// each hold a worker while they last; more of them than the library's default pool has workers
// must still leave the health check answering.
TEST(Server, SlowAndIdleClientsDoNotStallOtherReplies) {
    Testing::TestDevserver server;
    enum class Kind { Idle, SlowHead, SlowBody };
    struct Slow {
        Kind kind;
        std::unique_ptr<RawConnection> connection;
        std::string script;
        size_t sent = 0;
    };
    std::vector<Slow> clients;
    const std::string head = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: ";
    const std::string post = "POST /fightcard/join_fight_card/ HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 100000\r\n\r\n";
    for (int i = 0; i < 24; ++i) {
        const Kind kind = i % 3 == 0 ? Kind::Idle : i % 3 == 1 ? Kind::SlowHead : Kind::SlowBody;
        Slow slow{kind, std::make_unique<RawConnection>(server.Port()), {}};
        ASSERT_TRUE(slow.connection->Connected());
        if (kind == Kind::SlowHead) {
            slow.script = head + std::string(100000, 'x');
        } else if (kind == Kind::SlowBody) {
            slow.connection->Send(post);
            slow.script = std::string(100000, 'a');
        }
        clients.push_back(std::move(slow));
    }
    // A byte per client every 100 ms until the test is done; after three rounds every slow client
    // is being served.
    ::Testing::Signal stop;
    ::Testing::Signal servedAWhile;
    std::thread trickle([&] {
        for (int round = 1; !stop.IsSet(); ++round) {
            for (Slow& slow : clients) {
                if (slow.sent < slow.script.size()) {
                    slow.connection->Send(std::string_view(slow.script).substr(slow.sent++, 1));
                }
            }
            if (round == 3) {
                servedAWhile.Notify();
            }
            stop.WaitFor(std::chrono::milliseconds(100));
        }
    });
    EXPECT_TRUE(servedAWhile.WaitFor(std::chrono::seconds(10)));

    httplib::Client client("127.0.0.1", server.Port());
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(2, 0);
    const auto res = client.Get("/health");
    stop.Notify();
    trickle.join();
    clients.clear();
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->body, "ok");
}

} // namespace
