/*
 * Checks injected faults at three levels: the rule set by itself, the devserver applying it to its
 * own replies, and a relay applying it between client and server. A rule has a path prefix and a
 * count; each matching request uses up one, after which replies are normal again. The tests
 * therefore depend on the order and number of requests they send. Dropped and cut requests look
 * alike to the client, so the push channel is read afterwards to see whether the server handled
 * them.
 */
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/Faults.h"
#include "support/FaultRelay.h"
#include "support/TestDevserver.h"

#include <chrono>
#include <future>
#include <string>

using namespace std::chrono_literals;

namespace {

// Counting and precedence, without a server.
TEST(Faults, RulesLastTheirCountAndMatchByPrefix) {
    Devserver::Faults faults;
    faults.Fail("/content/", 2);
    faults.Corrupt("/health", 1);
    faults.Drop("/content/big", 1);

    // A drop wins over a failure and uses up only itself.
    auto plan = faults.Take("/content/big.zip");
    EXPECT_TRUE(plan.drop);
    EXPECT_FALSE(plan.fail);
    // The dropped request did not touch the failure's count of two: one goes here, the other on
    // version.txt, and the fourth request passes.
    plan = faults.Take("/content/big.zip");
    EXPECT_FALSE(plan.drop);
    EXPECT_TRUE(plan.fail);
    EXPECT_TRUE(faults.Take("/content/version.txt").fail);
    EXPECT_FALSE(faults.Take("/content/version.txt").fail); // two failures, both used

    // A path outside the prefix uses up nothing, so the single corruption is still there for
    // /health.
    EXPECT_FALSE(faults.Take("/other").corrupt);
    EXPECT_TRUE(faults.Take("/health").corrupt);
    EXPECT_FALSE(faults.Take("/health").corrupt);

    faults.Delay(5ms); // every path, until cleared
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(faults.Take("/x").delay, 5ms);
    }
    faults.Fail("", -1);
    faults.Clear();
    plan = faults.Take("/x");
    EXPECT_EQ(plan.delay, 0ms);
    EXPECT_FALSE(plan.fail);
}

// The server is declared first because the client is built from its port.
class FaultInjection : public ::testing::Test {
protected:
    Testing::TestDevserver server;
    httplib::Client client = DevserverTest::Client(server.Port());
};

TEST_F(FaultInjection, NextRepliesUnderThePrefixAre503) {
    server.Faults().Fail("/content/", 2);
    EXPECT_EQ(client.Get("/health")->status, 200); // other paths are untouched
    EXPECT_EQ(client.Get("/content/version.txt")->status, 503);
    // The file does not exist, yet the answer is 503: the rule replies in place of the content
    // route.
    EXPECT_EQ(client.Get("/content/missing.txt")->status, 503);
    EXPECT_EQ(client.Get("/content/version.txt")->status, 200);
}

TEST_F(FaultInjection, DelayHoldsTheReply) {
    server.Faults().Delay(300ms, "/health", 1);
    // Started before the request, so the measured time includes the whole injected delay.
    const auto start = std::chrono::steady_clock::now();
    const auto res = client.Get("/health");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "ok");
    EXPECT_GE(elapsed, 300ms);
}

// Stopping must not wait out an injected delay (a test tearing down would hang).
TEST_F(FaultInjection, StopCutsADelayShort) {
    server.Faults().Delay(std::chrono::minutes(10));
    // The request blocks until its reply, so it runs on its own thread while this one stops the
    // server.
    auto pending = std::async(std::launch::async, [this] { return client.Get("/health"); });
    ASSERT_TRUE(server.Faults().WaitForSleepers(1, 10s)); // the request has reached the delay
    const auto start = std::chrono::steady_clock::now();
    server.Server().Stop();
    // Far above what stopping needs on a slow machine, far below the ten minutes of the delay.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    // Waits for the thread to finish; whether the request ended in a reply or an error does not
    // matter.
    pending.get();
}

TEST_F(FaultInjection, DropClosesTheConnectionWithoutAReply) {
    server.Faults().Drop("/health");
    const auto dropped = client.Get("/health");
    EXPECT_FALSE(dropped);
    // A read error means that the connection was made and then ended without a reply, unlike a
    // refused connection.
    EXPECT_EQ(dropped.error(), httplib::Error::Read);
    const auto next = client.Get("/health");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
}

TEST_F(FaultInjection, CorruptScramblesTheBodyButKeepsItsLength) {
    const auto clean = client.Get("/content/version.txt");
    ASSERT_TRUE(clean);
    server.Faults().Corrupt("/content/version.txt");
    const auto corrupt = client.Get("/content/version.txt");
    ASSERT_TRUE(corrupt);
    EXPECT_EQ(corrupt->status, 200);
    EXPECT_EQ(corrupt->body.size(), clean->body.size());
    EXPECT_NE(corrupt->body, clean->body);
    // The third reply matches the first, so the rule scrambled one reply and not the stored file.
    EXPECT_EQ(client.Get("/content/version.txt")->body, clean->body);
}

} // namespace

// The same rules, applied by the relay between a client and the server.
class RelayedFaults : public ::testing::Test {
protected:
    Testing::TestDevserver server;
    // Declaration order matters: the relay needs the server's URL, and the client below needs the
    // relay's port.
    Testing::FaultRelay relay{server.Url()};
    httplib::Client client = [this] {
        httplib::Client c("127.0.0.1", std::stoi(relay.Url().substr(relay.Url().rfind(':') + 1)));
        c.set_read_timeout(10, 0);
        return c;
    }();
};

TEST_F(RelayedFaults, RepliesPassUnlessARuleChangesThem) {
    const auto direct = DevserverTest::Client(server.Port()).Get("/content/version.txt");
    ASSERT_TRUE(direct);
    const auto relayed = client.Get("/content/version.txt");
    ASSERT_TRUE(relayed);
    EXPECT_EQ(relayed->status, direct->status);
    EXPECT_EQ(relayed->body, direct->body);
    EXPECT_EQ(relayed->get_header_value("ETag"), direct->get_header_value("ETag"));

    // A refusal the relay answers itself, with its message list.
    relay.Faults().Fail("/health", 1, 400, R"({"success": false, "error": [[1, -34]]})");
    const auto refused = client.Get("/health");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_EQ(refused->body, R"({"success": false, "error": [[1, -34]]})");
    // Requests that the relay answers itself are counted too.
    EXPECT_EQ(relay.Seen("/health"), 1);
}

TEST_F(RelayedFaults, ACutReplyWasServedAndADroppedRequestWasNot) {
    // A cut passes the request on and withholds the reply; a drop never passes it on. The client
    // sees a failure either way.
    relay.Faults().Cut("/dev/push/relay_cut");
    relay.Faults().Drop("/dev/push/relay_drop");
    EXPECT_FALSE(client.Post("/dev/push/relay_cut", "cut", "text/plain"));
    EXPECT_FALSE(client.Post("/dev/push/relay_drop", "dropped", "text/plain"));
    EXPECT_EQ(relay.Seen("/dev/push/"), 2);
    // Asks the server directly, past the relay, which of the two messages was published.
    const auto read =
        DevserverTest::Client(server.Port()).Get("/dev/push?channels=relay_cut,relay_drop&tt=1");
    ASSERT_TRUE(read);
    EXPECT_NE(read->body.find("\"cut\""), std::string::npos);
    EXPECT_EQ(read->body.find("dropped"), std::string::npos);
}

TEST_F(FaultInjection, ACutReplyLosesTheReplyOfARequestTheServerHandled) {
    // The same cut, here applied by the server itself without a relay.
    server.Faults().Cut("/dev/push/cut_channel");
    EXPECT_FALSE(client.Post("/dev/push/cut_channel", "hello", "text/plain"));
    // Published all the same: the request was served, only its reply was lost.
    const auto read = client.Get("/dev/push?channels=cut_channel&tt=1");
    ASSERT_TRUE(read);
    EXPECT_NE(read->body.find("hello"), std::string::npos);
}
