// The marketing service's start: how it sets up its kit, the remote-notification registration each
// start adds to the "notifications enabled" event, and the log lines of attribute uploads and
// tracked events.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "engine/platform/MarketingKit.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "game/PlatformHooks.h"
#include "services/segmentation/OrvLeanplumManager.h"
#include "services/segmentation/OrvSegmentationManager.h"
#include "social/QFLocalNotificationManager.h"

namespace {

class MarketingKitSetup : public ::testing::Test {
protected:
    MarketingKitSetup() {
        Engine::MarketingKit::Reset();
        GamePlatform::InstallPlatformHooks();
        OrvCore::OrvSegmentationManager::Instance();
        manager.AppID = "app_test";
    }
    ~MarketingKitSetup() override { Engine::MarketingKit::Reset(); }

    // Notifications enabled the way the game enables them.
    static void EnableNotifications() { QFLocalNotificationManager::Instance()->EnableNotification(); }
    static int Registrations() { return Engine::MarketingKit::RemoteNotificationRegistrations(); }

    Engine::Testing::World world;
    OrvLeanplumManager manager;
};

} // namespace

TEST_F(MarketingKitSetup, EachStartRegistersTheKitForRemoteNotificationsOnceThoseAreEnabled) {
    int starts = 0;
    ASSERT_TRUE(manager.Initialize([&](bool success) {
        // The listener is in place by the time the game hears of the start.
        EXPECT_TRUE(success);
        ++starts;
    }));
    EXPECT_FALSE(Engine::MarketingKit::RealtimeUpdatesInDevelopmentMode());

    // Before the kit has started nothing listens.
    EnableNotifications();
    EXPECT_EQ(Registrations(), 0);

    manager.Start(true, "P1", "device", {}, nullptr, nullptr);
    EXPECT_TRUE(Engine::MarketingKit::SocketInstalled());
    EXPECT_TRUE(Engine::MarketingKit::KeptAcrossSceneLoads());
    world.StepSeconds(0.5f);
    ASSERT_EQ(starts, 1);
    EXPECT_EQ(Registrations(), 0); // the start alone registers nothing

    EnableNotifications();
    EXPECT_EQ(Registrations(), 1);
    EnableNotifications(); // the listener stays for later enables
    EXPECT_EQ(Registrations(), 2);
}

TEST_F(MarketingKitSetup, AnEmptyAppIdSetsUpNothing) {
    manager.AppID.clear();
    EXPECT_FALSE(manager.Initialize(nullptr));
    EXPECT_TRUE(Engine::MarketingKit::RealtimeUpdatesInDevelopmentMode());
}

TEST_F(MarketingKitSetup, AttributeUploadsLogWhatIsPendingAndWhatIsSent) {
    manager.Initialize(nullptr);
    {
        Engine::LogCapture log;
        manager.SetUserAttributes(Engine::Json::Object{{"tier", "gold"}});
        EXPECT_TRUE(
            log.Contains(", Leanplum.HasStarted = False, atts.Count = 1, pendingAttributes.Count = 0"));
        EXPECT_TRUE(log.Contains("SetUserAttributes called at "));
        EXPECT_TRUE(
            log.Contains("SetUserAttributes Leanplum.HasStarted = False, pendingAttributes.Count = 1"));
        EXPECT_FALSE(log.Contains("Sending user attribute update request"));
    }
    manager.Start(true, "P1", "device", {}, nullptr, nullptr);
    world.StepSeconds(8.0f); // clear of the upload throttle
    Engine::LogCapture log;
    manager.SetUserAttributes(Engine::Json::Object{{"level", 4}});
    EXPECT_TRUE(log.Contains("atts.Count = 1, pendingAttributes.Count = 1"));
    EXPECT_TRUE(log.Contains("SetUserAttributes Leanplum.HasStarted = True, pendingAttributes.Count = 2"));
    EXPECT_TRUE(log.Contains("Sending user attribute update request at "));
    EXPECT_TRUE(
        log.Contains(" to Leanplum service with following attributes: {\"tier\":\"gold\",\"level\":4}"));
    EXPECT_EQ(Engine::MarketingKit::AttributeUploads(), 1);
}

TEST_F(MarketingKitSetup, EachTrackFormLogsItsCallAndRecordsItOnce) {
    const Engine::Json::Object extras{{"mode", "race"}};
    const struct {
        const char* logged;
        double value;
        const char* info;
    } cases[] = {
        {"Leanplum.Track(\"a\", extras \"{\"mode\":\"race\"}\") called at ", 0, nullptr},
        {"Leanplum.Track(\"b\", extras \"{\"mode\":\"race\"}\", value 2.5) called at ", 2.5, nullptr},
        {"Leanplum.Track(\"c\", extras \"{\"mode\":\"race\"}\", value 3, info \"sku_1\") called at ", 3,
         "sku_1"},
    };
    Engine::LogCapture log;
    manager.Track("a", extras);
    manager.Track("b", extras, 2.5);
    manager.Track("c", extras, 3, std::string("sku_1"));
    const auto& records = Engine::MarketingKit::Records();
    ASSERT_EQ(records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].logged);
        EXPECT_TRUE(log.Contains(cases[i].logged));
        EXPECT_EQ(records[i].value, cases[i].value);
        EXPECT_EQ(records[i].info, cases[i].info ? std::optional<std::string>(cases[i].info) : std::nullopt);
        EXPECT_EQ(records[i].parameters, std::optional<Engine::Json::Object>(extras));
    }
}
