#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "support/TestDevserver.h"

#include <stdexcept>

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

} // namespace
