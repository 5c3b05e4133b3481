// The advert network's reward call: the server grants the configured reward once per cooldown on
// its own clock, pushing the inventory update and then the grant on the player's channel; a call
// within the cooldown is refused and pushes nothing. A test hook moves the last reward and tells
// the player's channel.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "DevserverTestUtil.h"
#include "devserver/Clock.h"
#include "devserver/PushHub.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using namespace std::chrono;

class AdvertRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
        options.logRequests = false;
        options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 29) + 10h);
        clock = options.clock;
        server.emplace(options);
        for (const char* player : {"p1", "p2"}) {
            server->Store().Put(std::string("token:") + player, std::string("t-") + player);
        }
    }
    // The route's answer: granted or not.
    bool Reward(const std::string& player, const std::string& placement = "Store") {
        auto res = DevserverTest::Client(server->Port())
                       .Post("/dev/advert_reward", "user=" + player + "&placement=" + placement,
                             "application/x-www-form-urlencoded");
        EXPECT_TRUE(res && res->status == 200);
        return res && Engine::Json::Parse(res->body).at("granted").as_bool();
    }
    std::vector<Devserver::PushHub::Entry> Pushes(const std::string& player) {
        // Everything since the first token (a read from 0 only connects).
        return server->Server().GetPush().Read({"user_" + player}, 1, milliseconds(0)).first;
    }
    std::shared_ptr<Devserver::Clock> clock;
    std::optional<Testing::TestDevserver> server;
};

TEST_F(AdvertRoutes, GrantsOncePerCooldownAndPushesTheUpdateBeforeTheGrant) {
    ASSERT_TRUE(Reward("p1"));
    auto pushes = Pushes("p1");
    ASSERT_EQ(pushes.size(), 1u);
    const Engine::Json::Value messages = Engine::Json::Parse(pushes[0].text);
    ASSERT_EQ(messages.as_array().size(), 2u);
    EXPECT_EQ(messages.at(0).at(0).as_int64(), 9000);
    const long long firstBalance = messages.at(0).at(2).at("Currency").at("HardCurrency").as_int64();
    EXPECT_EQ(messages.at(1).at(0).as_int64(), 97);
    EXPECT_EQ(messages.at(1).at(1).as_int64(), 0);
    EXPECT_EQ(messages.at(1).at(3).as_int64(), clock->NowUnixSeconds());

    // Within the 30 minutes of the sample data: refused, nothing pushed, nothing granted.
    ASSERT_TRUE(clock->Advance(29min));
    EXPECT_FALSE(Reward("p1"));
    EXPECT_EQ(Pushes("p1").size(), 1u);
    // Another player has a cooldown of its own.
    EXPECT_TRUE(Reward("p2"));

    ASSERT_TRUE(clock->Advance(1min));
    ASSERT_TRUE(Reward("p1"));
    pushes = Pushes("p1");
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(Engine::Json::Parse(pushes[1].text).at(0).at(2).at("Currency").at("HardCurrency").as_int64(),
              firstBalance + 5);
}

// A placement with a row of its own in the advert reward table (the sample's "PostRace": 100 soft
// currency) pays that row on a cooldown of its own, so it neither takes nor waits for the shared
// video reward's cooldown.
TEST_F(AdvertRoutes, APlacementWithItsOwnRowPaysThatRowOncePerItsCooldown) {
    ASSERT_TRUE(Reward("p1", "PostRace"));
    auto pushes = Pushes("p1");
    ASSERT_EQ(pushes.size(), 1u);
    Engine::Json::Value messages = Engine::Json::Parse(pushes[0].text);
    const Engine::Json::Value& currency = messages.at(0).at(2).at("Currency");
    EXPECT_FALSE(currency.as_object().if_contains("HardCurrency")) << "not the shared video reward";
    const long long first = currency.at("SoftCurrency").as_int64();
    EXPECT_EQ(messages.at(1).at(2), "SoftCurrency:100");

    EXPECT_FALSE(Reward("p1", "PostRace")) << "a repeated call within the cooldown pays nothing";
    EXPECT_EQ(Pushes("p1").size(), 1u);
    EXPECT_TRUE(Reward("p1", "Store")) << "the shared reward keeps its own cooldown";

    ASSERT_TRUE(clock->Advance(30min));
    ASSERT_TRUE(Reward("p1", "PostRace"));
    pushes = Pushes("p1");
    ASSERT_EQ(pushes.size(), 3u);
    EXPECT_EQ(Engine::Json::Parse(pushes[2].text).at(0).at(2).at("Currency").at("SoftCurrency").as_int64(),
              first + 100);
}

TEST_F(AdvertRoutes, RefusesWhatIsNoPlayer) {
    for (const char* form : {"placement=Store", "user=&placement=Store", "user=a%2Fb"}) {
        SCOPED_TRACE(form);
        auto res = DevserverTest::Client(server->Port())
                       .Post("/dev/advert_reward", form, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
    }
}

// The reward is for the account that watched: an id without an account, or a banned account,
// is refused with its reason and keeps nothing, so an account made later under that id starts
// as any new one; another player's reward is that player's alone.
TEST_F(AdvertRoutes, AnUnknownOrBannedPlayerIsRefusedAndNothingIsKept) {
    server->Store().Put("account:qa-banned-device", "pb");
    server->Store().Put("token:pb", "t-pb");
    const struct {
        const char* player;
        int status;
        const char* reason;
    } refused[] = {{"P2", 404, "unknown player"}, {"pb", 403, "banned player"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.player);
        for (const char* path : {"/dev/advert_reward", "/dev/advert_reward/reset"}) {
            auto res = DevserverTest::Client(server->Port())
                           .Post(path, std::string("user=") + c.player + "&placement=Store",
                                 "application/x-www-form-urlencoded");
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, c.status) << path;
            const auto body = Engine::Json::Parse(res->body);
            EXPECT_FALSE(body.at("granted").as_bool());
            EXPECT_EQ(body.at("reason"), c.reason);
        }
        EXPECT_FALSE(server->Store().Get(std::string("holdings:") + c.player)) << "no holdings kept";
        EXPECT_TRUE(Pushes(c.player).empty());
    }
    // The account made later as P2 gets its first video.
    server->Store().Put("token:P2", "t-P2");
    EXPECT_TRUE(Reward("P2"));
    EXPECT_TRUE(Pushes("p1").empty()) << "another player's reward reaches that player only";
}

TEST_F(AdvertRoutes, TheResetHookEndsTheCooldownAndTellsThePlayersChannel) {
    ASSERT_TRUE(Reward("p1"));
    EXPECT_FALSE(Reward("p1")) << "cooling down";
    auto reset = [this](const std::string& form) {
        return DevserverTest::Client(server->Port())
            .Post("/dev/advert_reward/reset", form, "application/x-www-form-urlencoded");
    };
    auto res = reset("user=p1");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    auto pushes = Pushes("p1");
    ASSERT_EQ(pushes.size(), 2u);
    const Engine::Json::Value message = Engine::Json::Parse(pushes[1].text).at(0);
    EXPECT_EQ(message.at(0).as_int64(), 3087);
    EXPECT_EQ(message.at(1).as_int64(), 0);
    EXPECT_EQ(message.at(2).as_int64(), 0);
    EXPECT_TRUE(Reward("p1")) << "the cooldown starts again from no reward";

    // A time of now starts the cooldown anew.
    res = reset("user=p1&time=" + std::to_string(clock->NowUnixSeconds()));
    ASSERT_TRUE(res && res->status == 200);
    EXPECT_FALSE(Reward("p1"));
    for (const char* form : {"user=p1&time=-5", "user=p1&time=soon", "time=0"}) {
        SCOPED_TRACE(form);
        res = reset(form);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
    }
}

} // namespace
