// The reminders of a paused game: the league window's five minutes' notice, the energy full
// time, the 64 soonest of many reminders, switched-off types left out, and the device file that
// holds the scheduled set. And the push messaging that hands only the support service's messages
// on and never logs the token in the clear.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/PushKit.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "social/NotificationsController.h"
#include "social/QFLocalNotificationManager.h"

namespace {

using Manager = QFLocalNotificationManager;

std::string Logged(const Engine::LogCapture& log) {
    std::string text;
    for (const auto& line : log.lines) {
        text += line.message + "\n";
    }
    return text;
}

TEST(LocalNotifications, ALeagueIsAnnouncedFiveMinutesBeforeItOpensWithinTheIgnoreTime) {
    const struct {
        double seconds;
        std::optional<int> delay;
    } cases[] = {
        {200, std::nullopt},          // 200 - 300 is not positive
        {300, std::nullopt},          // the reminder would be due now
        {301, 1},                     // one second from now
        {300.2, 1},                   // a fraction counts as a whole second
        {15 * 86400, std::nullopt},   // beyond the default fourteen days
        {14 * 86400, 14 * 86400 - 300}, // the last start the ignore time takes
        {-5, std::nullopt},           // already open
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Manager::LeagueReminderDelay(c.seconds, 1209600), c.delay);
    }
}

TEST(LocalNotifications, EnergyIsFullAfterTheNextUnitAndTheRestOfTheMissingUnits) {
    const struct {
        int max, amount, minutes;
        long long next, full;
    } cases[] = {
        {10, 10, 5, 0, -1},             // full already
        {10, 12, 5, 0, -1},             // above the regeneration cap
        {10, 9, 5, 120, 120},           // one missing: the next unit fills it
        {10, 7, 5, 120, 120 + 2 * 300}, // three missing
        {10, 7, 5, -1, -1 + 2 * 300},   // the next unit is due
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(Manager::CurrencyFullTime(c.max, c.amount, c.minutes, c.next), c.full);
    }
}

class DeviceFile : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Engine::Application::persistentDataPath();
        folder = std::filesystem::temp_directory_path() / ("quillfen-notifications-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder);
        Engine::Application::SetPersistentDataPath(folder.string());
        DeviceNotifications::CancelAll();
    }
    void TearDown() override {
        DeviceNotifications::CancelAll();
        Engine::Application::SetPersistentDataPath(previous);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Engine::Json::Array File() {
        std::ifstream in(DeviceNotifications::FilePath());
        std::stringstream text;
        text << in.rdbuf();
        return Engine::Json::Parse(text.str()).as_array();
    }
    Engine::Testing::World world;
    std::filesystem::path folder;
    std::string previous;
};

TEST_F(DeviceFile, OfSeventyRemindersTheSixtyFourSoonestAreScheduledInOrder) {
    auto* manager = Engine::GameObject::Create("Notifications")->AddComponent<Manager>();
    manager->queueLocalNotifications = true;
    for (int i = 70; i >= 1; --i) {
        manager->ScheduleLocalNotification(i * 60, "reminder " + std::to_string(i), "");
    }
    EXPECT_TRUE(DeviceNotifications::All().empty()) << "collected, not yet sent";
    manager->queueLocalNotifications = false;
    manager->ScheduleQueuedLocalNotifications();
    const Engine::Json::Array file = File();
    ASSERT_EQ(file.size(), 64u);
    EXPECT_EQ(file.front().at("text"), "reminder 1");
    EXPECT_EQ(file.back().at("text"), "reminder 64");
    EXPECT_EQ(file.front().at("channel"), "default");
    EXPECT_TRUE(manager->queue.empty());
    DeviceNotifications::CancelAll();
    EXPECT_TRUE(File().empty()) << "cancel-all leaves an empty list";
}

TEST_F(DeviceFile, ASwitchedOffTypeIsNotScheduledAndTheOthersAre) {
    auto* manager = Engine::GameObject::Create("Notifications")->AddComponent<Manager>();
    // Without a player nothing is switched off.
    manager->ScheduleLocalNotification(60, {"plain text", DisableNotificationType::Inactive});
    manager->ScheduleLocalNotification(60, {"   ", DisableNotificationType::Inactive});
    ASSERT_EQ(File().size(), 1u) << "a blank text is not sent";
    EXPECT_EQ(File().at(0).at("text"), "plain text");

    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    world.Step();
    holder->SaveData.PlayerData->disableNotifications[static_cast<int>(DisableNotificationType::Inactive)] = true;
    manager->ScheduleLocalNotification(60, {"away", DisableNotificationType::Inactive});
    manager->ScheduleLocalNotification(60, {"energy", DisableNotificationType::EnergyFull});
    ASSERT_EQ(File().size(), 2u);
    EXPECT_EQ(File().at(1).at("text"), "energy");
}

TEST(PushMessaging, OnlyTheSupportServicesMessagesReachTheKitAndTheTokenIsLoggedRedacted) {
    Engine::Testing::World world;
    Engine::SupportKit::Reset();
    Engine::LogCapture log;
    auto* push = Engine::GameObject::Create("Push")->AddComponent<PushMessagingManager>();
    world.Step();
    ASSERT_TRUE(push->IsInitialized);
    const std::string token = "f00dcafe1234567890abcdef";
    Engine::PushKit::ReceiveToken(token);
    EXPECT_EQ(Engine::SupportKit::deviceToken(), token);
    EXPECT_EQ(Logged(log).find(token), std::string::npos) << Logged(log);
    EXPECT_NE(Logged(log).find("f00d"), std::string::npos);

    Engine::PushKit::ReceiveMessage({"support", {{"origin", "helpshift"}, {"issue", "7"}}});
    Engine::PushKit::ReceiveMessage({"other", {{"issue", "8"}}});
    ASSERT_EQ(Engine::SupportKit::pushedMessages().size(), 1u);
    EXPECT_EQ(Engine::SupportKit::pushedMessages()[0].at("issue"), "7");

    Engine::Object::Destroy(push->gameObject());
    world.Step();
    Engine::PushKit::ReceiveMessage({"support", {{"origin", "helpshift"}}});
    EXPECT_EQ(Engine::SupportKit::pushedMessages().size(), 1u) << "unsubscribed with the component";

    Engine::PushKit::SetDependencyStatus(Engine::PushKit::DependencyStatus::UnavailableOther);
    auto* off = Engine::GameObject::Create("Push2")->AddComponent<PushMessagingManager>();
    world.Step();
    EXPECT_FALSE(off->IsInitialized);
    Engine::PushKit::SetDependencyStatus(Engine::PushKit::DependencyStatus::Available);
}

} // namespace
