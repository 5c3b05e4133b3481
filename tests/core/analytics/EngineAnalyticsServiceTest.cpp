// The game's engine analytics service: it starts with the router, subscribes to nothing, and takes
// only the "player_id" property, as the engine analytics' user id.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "core/analytics/AnalyticsKeySet.h"
#include "core/analytics/OrvAnalyticsManager.h"
#include "core/analytics/OrvScenicAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/EngineAnalytics.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "support/FakeAnalyticsHost.h"

namespace {

using OrvCore::AnalyticsKeySet;
using OrvCore::AnalyticsValue;
using OrvCore::OrvAnalyticsManager;

// Runs the router and one analytics service in a test world and reads the outcome back from the
// engine analytics' static state. Start places both objects; a test then sends events and
// properties through the router, or calls the service directly, and compares the recorded events,
// transactions, gender and user id. That state is shared by the whole process, so every test must
// begin and end with a reset.
class EngineAnalyticsService : public ::testing::Test {
protected:
    // The static state outlives the fixture: without this reset, a user id or event left by an
    // earlier test would break the checks for emptiness.
    EngineAnalyticsService() { Engine::EngineAnalytics::Reset(); }
    // A destructor body runs before the members are destroyed, so this reset happens while the
    // world still exists.
    ~EngineAnalyticsService() override { Engine::EngineAnalytics::Reset(); }

    // The router and the service as the persistent managers place them, started.
    template <class Service> Service* Start() {
        // The router goes in first, so it is already there when the service is added and started.
        Engine::GameObject::Create("AnalyticsManager")->AddComponent<OrvAnalyticsManager>();
        auto* service = Engine::GameObject::Create("ScenicAnalyticsManager")->AddComponent<Service>();
        // Adding a component does not by itself finish its start; the steps give both objects time
        // for it.
        world.Step(3);
        return service;
    }
    // Dereferences the singleton unchecked, so a test may call it only after Start.
    static OrvAnalyticsManager& router() { return *OrvAnalyticsManager::Instance(); }

    Engine::Testing::World world;
    Testing::FakeAnalyticsHost host;
};

} // namespace

TEST_F(EngineAnalyticsService, StartsTheEngineAnalyticsButTakesNothingFromTheRouter) {
    auto* service = Start<OrvCore::QFScenicAnalyticsManager>();
    // Fatal on purpose: the later checks expect nothing to be recorded, and a service that never
    // started would pass them too.
    ASSERT_TRUE(service->HasStarted());
    EXPECT_EQ(OrvCore::QFScenicAnalyticsManager::Instance(), service);
    EXPECT_TRUE(Engine::EngineAnalytics::Enabled());
    EXPECT_TRUE(Engine::EngineAnalytics::DeviceStatsEnabled());
    EXPECT_FALSE(Engine::EngineAnalytics::UserTrackingLimited());

    // Neither the system events the engine's own service forwards nor the player's id reach it.
    for (const char* key : {OrvAnalyticsManager::EventAppOpen, OrvAnalyticsManager::EventConnect,
                            OrvAnalyticsManager::EventPayment}) {
        EXPECT_EQ(router().HandlerCount(key), 0u) << key;
        // The gender gives the check further down something to catch: the engine's own service
        // would store it on a connection.
        router().TrackEvent(key, AnalyticsKeySet{{"gender", "F"}});
    }
    // Sent through the router, the property leaves the user id empty; the same name and value
    // handed straight to the service do set it, as a later test shows.
    router().SetProperty("player_id", std::string("p-17"));
    EXPECT_TRUE(Engine::EngineAnalytics::Events().empty());
    EXPECT_TRUE(Engine::EngineAnalytics::Transactions().empty());
    EXPECT_FALSE(Engine::EngineAnalytics::Gender().has_value());
    EXPECT_EQ(Engine::EngineAnalytics::UserId(), "");
}

TEST_F(EngineAnalyticsService, TheEngineServiceItReplacesForwardsTheAppOpenEvent) {
    // What the game's variant leaves out: the engine's own service does subscribe.
    Start<OrvCore::OrvScenicAnalyticsManager>();
    // The game's singleton stays null while the engine's own service runs, so code that uses it
    // has to allow for null.
    EXPECT_EQ(OrvCore::QFScenicAnalyticsManager::Instance(), nullptr);
    router().TrackEvent(OrvAnalyticsManager::EventAppOpen, AnalyticsKeySet{});
    // Fatal, because the next line indexes the first event.
    ASSERT_EQ(Engine::EngineAnalytics::Events().size(), 1u);
    EXPECT_EQ(Engine::EngineAnalytics::Events()[0].name, OrvAnalyticsManager::EventAppOpen);
}

TEST_F(EngineAnalyticsService, OnlyThePlayerIdPropertyMovesTheEngineUserId) {
    auto* service = Start<OrvCore::QFScenicAnalyticsManager>();
    service->SetProperty("player_id", AnalyticsValue(std::string("p-17")));
    EXPECT_EQ(Engine::EngineAnalytics::UserId(), "p-17");

    // Other names change nothing, whether set or cleared; no property is ever answered.
    service->SetProperty("player_name", AnalyticsValue(std::string("Racer")));
    // An integer value, so that a property of another type than text is covered as well.
    service->SetProperty("player_level", AnalyticsValue(12LL));
    service->ClearProperty("player_name", "string");
    EXPECT_EQ(Engine::EngineAnalytics::UserId(), "p-17");
    // "player_id" is included although it was set to "p-17" above: the service takes the value but
    // does not hand it back.
    for (const char* name : {"player_id", "player_name"}) {
        EXPECT_FALSE(service->GetProperty(name, "string").has_value()) << name;
    }

    service->ClearProperty("player_id", "string");
    EXPECT_EQ(Engine::EngineAnalytics::UserId(), "");
    // Clearing is not final: a new id is taken without starting the service again.
    service->SetProperty("player_id", AnalyticsValue(std::string("p-18")));
    EXPECT_EQ(Engine::EngineAnalytics::UserId(), "p-18");
    EXPECT_TRUE(Engine::EngineAnalytics::Events().empty());
}

// The engine's own service forwards an account connection as a custom event plus the user's gender
// and birth year it carries, and a payment as a transaction.
TEST_F(EngineAnalyticsService, TheEngineServiceForwardsConnectionsAndPayments) {
    using Engine::EngineAnalytics::UserGender;
    // One row per event: what is sent, then what must be recorded. A null "logged" means the log
    // is not checked, not that it must be empty.
    const struct {
        const char* label;
        const char* key;
        AnalyticsKeySet parameters;
        std::size_t events;
        std::optional<UserGender> gender;
        std::optional<int> birthYear;
        std::size_t transactions;
        const char* logged;
    } cases[] = {
        {"a connection with gender and birthday", OrvAnalyticsManager::EventConnect,
         AnalyticsKeySet{{"gender", "F"}, {"birthday", "1990-04-01"}}, 1, UserGender::Female, 1990, 0,
         nullptr},
        {"a sign-in that names neither", OrvAnalyticsManager::EventConnect,
         AnalyticsKeySet{{"id", "001.abc"}, {"email", "r@example.com"}, {"connection", "Apple Id"}}, 1,
         std::nullopt, std::nullopt, 0, nullptr},
        {"a birthday that is no date", OrvAnalyticsManager::EventConnect,
         AnalyticsKeySet{{"gender", "M"}, {"birthday", "someday"}}, 1, UserGender::Male, std::nullopt, 0,
         "String was not recognized as a valid DateTime: someday"},
        {"a payment", OrvAnalyticsManager::EventPayment,
         AnalyticsKeySet{{"store_sku", "pack_1"}, {"amount_local", 499}, {"local_currency_type", "USD"}}, 0,
         std::nullopt, std::nullopt, 1, nullptr},
    };
    Start<OrvCore::OrvScenicAnalyticsManager>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The service is started once for all rows; the reset empties the records but leaves its
        // subscriptions working, so each row's counts begin at zero.
        Engine::EngineAnalytics::Reset();
        Engine::LogCapture log;
        router().TrackEvent(c.key, c.parameters);
        ASSERT_EQ(Engine::EngineAnalytics::Events().size(), c.events);
        if (c.events) {
            EXPECT_EQ(Engine::EngineAnalytics::Events()[0].name, c.key);
        }
        EXPECT_EQ(Engine::EngineAnalytics::Gender(), c.gender);
        // "1990-04-01" yields 1990. "someday" yields no year and a log line, yet the event and the
        // gender of that row still arrive.
        EXPECT_EQ(Engine::EngineAnalytics::BirthYear(), c.birthYear);
        ASSERT_EQ(Engine::EngineAnalytics::Transactions().size(), c.transactions);
        if (c.transactions) {
            const auto& t = Engine::EngineAnalytics::Transactions()[0];
            EXPECT_EQ(t.productId, "pack_1");
            // The amount is sent as the integer 499 and recorded as a floating-point number.
            EXPECT_DOUBLE_EQ(t.amount, 499.0);
            EXPECT_EQ(t.currency, "USD");
        }
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}
