// The game's engine analytics service: it starts with the router, subscribes to nothing, and takes
// only the "player_id" property, as the engine analytics' user id.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/analytics/AnalyticsKeySet.h"
#include "core/analytics/OrvAnalyticsManager.h"
#include "core/analytics/OrvScenicAnalyticsManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/EngineAnalytics.h"
#include "engine/testing/World.h"
#include "support/FakeAnalyticsHost.h"

namespace {

using OrvCore::AnalyticsKeySet;
using OrvCore::AnalyticsValue;
using OrvCore::OrvAnalyticsManager;

class EngineAnalyticsService : public ::testing::Test {
protected:
    EngineAnalyticsService() { Engine::EngineAnalytics::Reset(); }
    ~EngineAnalyticsService() override { Engine::EngineAnalytics::Reset(); }

    // The router and the service as the persistent managers place them, started.
    template <class Service> Service* Start() {
        Engine::GameObject::Create("AnalyticsManager")->AddComponent<OrvAnalyticsManager>();
        auto* service = Engine::GameObject::Create("ScenicAnalyticsManager")->AddComponent<Service>();
        world.Step(3);
        return service;
    }
    static OrvAnalyticsManager& router() { return *OrvAnalyticsManager::Instance(); }

    Engine::Testing::World world;
    Testing::FakeAnalyticsHost host;
};

} // namespace

TEST_F(EngineAnalyticsService, StartsTheEngineAnalyticsButTakesNothingFromTheRouter) {
    auto* service = Start<OrvCore::QFScenicAnalyticsManager>();
    ASSERT_TRUE(service->HasStarted());
    EXPECT_EQ(OrvCore::QFScenicAnalyticsManager::Instance(), service);
    EXPECT_TRUE(Engine::EngineAnalytics::Enabled());
    EXPECT_TRUE(Engine::EngineAnalytics::DeviceStatsEnabled());
    EXPECT_FALSE(Engine::EngineAnalytics::UserTrackingLimited());

    // Neither the system events the engine's own service forwards nor the player's id reach it.
    for (const char* key : {OrvAnalyticsManager::EventAppOpen, OrvAnalyticsManager::EventConnect,
                            OrvAnalyticsManager::EventPayment}) {
        EXPECT_EQ(router().HandlerCount(key), 0u) << key;
        router().TrackEvent(key, AnalyticsKeySet{{"gender", "F"}});
    }
    router().SetProperty("player_id", std::string("p-17"));
    EXPECT_TRUE(Engine::EngineAnalytics::Events().empty());
    EXPECT_TRUE(Engine::EngineAnalytics::Transactions().empty());
    EXPECT_FALSE(Engine::EngineAnalytics::Gender().has_value());
    EXPECT_EQ(Engine::EngineAnalytics::UserId(), "");
}

TEST_F(EngineAnalyticsService, TheEngineServiceItReplacesForwardsTheAppOpenEvent) {
    // What the game's variant leaves out: the engine's own service does subscribe.
    Start<OrvCore::OrvScenicAnalyticsManager>();
    EXPECT_EQ(OrvCore::QFScenicAnalyticsManager::Instance(), nullptr);
    router().TrackEvent(OrvAnalyticsManager::EventAppOpen, AnalyticsKeySet{});
    ASSERT_EQ(Engine::EngineAnalytics::Events().size(), 1u);
    EXPECT_EQ(Engine::EngineAnalytics::Events()[0].name, OrvAnalyticsManager::EventAppOpen);
}

TEST_F(EngineAnalyticsService, OnlyThePlayerIdPropertyMovesTheEngineUserId) {
    auto* service = Start<OrvCore::QFScenicAnalyticsManager>();
    service->SetProperty("player_id", AnalyticsValue(std::string("p-17")));
    EXPECT_EQ(Engine::EngineAnalytics::UserId(), "p-17");

    // Other names change nothing, whether set or cleared; no property is ever answered.
    service->SetProperty("player_name", AnalyticsValue(std::string("Racer")));
    service->SetProperty("player_level", AnalyticsValue(12LL));
    service->ClearProperty("player_name", "string");
    EXPECT_EQ(Engine::EngineAnalytics::UserId(), "p-17");
    for (const char* name : {"player_id", "player_name"}) {
        EXPECT_FALSE(service->GetProperty(name, "string").has_value()) << name;
    }

    service->ClearProperty("player_id", "string");
    EXPECT_EQ(Engine::EngineAnalytics::UserId(), "");
    service->SetProperty("player_id", AnalyticsValue(std::string("p-18")));
    EXPECT_EQ(Engine::EngineAnalytics::UserId(), "p-18");
    EXPECT_TRUE(Engine::EngineAnalytics::Events().empty());
}
