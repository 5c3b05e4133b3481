// The reminders of a paused game: the league window's five minutes' notice, the energy full
// time, the 64 soonest of many reminders, switched-off types left out, and the device file that
// holds the scheduled set. And the push messaging that hands only the support service's messages
// on and never logs the token in the clear.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "campaign/tables/LeagueDataManager.h"
#include "core/RJUtilsClock.h"
#include "core/data/Language.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/features/GameFeatureManager.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/PushKit.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/levels/XPTableDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/Session.h"
#include "session/SessionHooks.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/NotificationsController.h"
#include "social/NotificationsDataManager.h"
#include "social/OrvNotificationsManager.h"
#include "social/QFLocalNotificationManager.h"
#include "store/offers/CashContractDataManager.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"

namespace {

using Manager = QFLocalNotificationManager;

// Joins the captured messages into one text, each ended by a newline, so that one search covers
// all the entries. The tests below use it to look for text that must be there or must not, and as
// the message of a failed check.
std::string Logged(const Engine::LogCapture& log) {
    std::string text;
    for (const auto& line : log.lines) {
        text += line.message + "\n";
    }
    return text;
}

// The delay is the time to the start less 300 seconds, rounded up to whole seconds, and there is
// none when the result is not above zero. For 300.2 that leaves 0.2, which becomes 1. The ignore
// time of 1209600 seconds is fourteen days and is itself still accepted: 1209600 - 300 gives
// 1209300, while fifteen days, 1296000 seconds, gives no reminder.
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

// The full time is the wait for the next unit plus one whole regeneration period for each further
// missing unit. With 7 of 10 and 5 minutes a unit, three are missing: 120 + 2 * 300 = 720 seconds.
// A next-unit value of -1 is added as it stands and gives 599, whereas a result of -1 means that
// there is nothing to wait for.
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

// Gives each test a device file of its own in a fresh temporary folder. The device's scheduled set
// and the data path are shared by the whole process, so SetUp and TearDown both empty the set and
// the old path is put back at the end.
class DeviceFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the path is replaced below, since TearDown restores exactly this value.
        previous = Engine::Application::persistentDataPath();
        // The random suffix keeps test processes that run side by side from sharing one folder.
        folder = std::filesystem::temp_directory_path() / ("quillfen-notifications-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder);
        Engine::Application::SetPersistentDataPath(folder.string());
        // Comes after the path switch, so that the empty list belongs to the new folder and
        // reminders left by an earlier test do not count in this one.
        DeviceNotifications::CancelAll();
    }
    void TearDown() override {
        // Cancelling comes first, while the path still points at the temporary folder; after the
        // next line it would act on the previous folder's file.
        DeviceNotifications::CancelAll();
        Engine::Application::SetPersistentDataPath(previous);
        // With an error code to fill, remove_all reports a failure there instead of throwing, so a
        // folder that cannot be deleted does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Reads and parses the file again on every call, so two calls around a scheduling step show
    // the state before and after it. Keep the result in a variable when several checks must look
    // at the same state.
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
    // While this flag is set, ScheduleLocalNotification only adds to the manager's queue and the
    // device sees nothing until ScheduleQueuedLocalNotifications runs.
    manager->queueLocalNotifications = true;
    // The latest reminder is added first, so the ascending order checked below must come from
    // sorting and not from the order of the calls. The delays run from 4200 seconds down to 60,
    // and reminders 65 to 70, the latest six, are the ones dropped.
    for (int i = 70; i >= 1; --i) {
        manager->ScheduleLocalNotification(i * 60, "reminder " + std::to_string(i), "");
    }
    EXPECT_TRUE(DeviceNotifications::All().empty()) << "collected, not yet sent";
    manager->queueLocalNotifications = false;
    manager->ScheduleQueuedLocalNotifications();
    const Engine::Json::Array file = File();
    // An ASSERT, because front and back below need an array that is not empty.
    ASSERT_EQ(file.size(), 64u);
    EXPECT_EQ(file.front().at("text"), "reminder 1");
    EXPECT_EQ(file.back().at("text"), "reminder 64");
    EXPECT_EQ(file.front().at("channel"), "default");
    EXPECT_EQ(file.front().at("small_icon"), "icon_notify_small");
    EXPECT_EQ(file.front().at("large_icon"), "") << "the game's reminders name no icon";
    EXPECT_EQ(file.front().at("title"), "");
    const auto& channels = DeviceNotifications::Channels();
    const auto channel = std::find_if(channels.begin(), channels.end(), [](const auto& c) { return c.id == "default"; });
    // Stops the test before the iterator is dereferenced if no such channel was registered.
    ASSERT_NE(channel, channels.end()) << "the first reminder sent enables the default channel";
    EXPECT_FALSE(channel->name.empty());
    // Sending empties the queue as well, including the six reminders that were over the limit, so
    // they do not turn up in a later pass.
    EXPECT_TRUE(manager->queue.empty());
    DeviceNotifications::CancelAll();
    EXPECT_TRUE(File().empty()) << "cancel-all leaves an empty list";
}

// The manager is not collecting here, so each accepted reminder goes straight to the device file
// and can be counted after the call.
TEST_F(DeviceFile, ASwitchedOffTypeIsNotScheduledAndTheOthersAre) {
    auto* manager = Engine::GameObject::Create("Notifications")->AddComponent<Manager>();
    // Without a player nothing is switched off.
    manager->ScheduleLocalNotification(60, {"plain text", DisableNotificationType::Inactive});
    // A text of nothing but spaces counts as blank, just like an empty one, and is dropped even
    // though its type is switched on.
    manager->ScheduleLocalNotification(60, {"   ", DisableNotificationType::Inactive});
    ASSERT_EQ(File().size(), 1u) << "a blank text is not sent";
    EXPECT_EQ(File().at(0).at("text"), "plain text");

    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    world.Step();
    // The switches are indexed by the numeric value of the type, one entry for each, so setting
    // this one leaves the energy type alone.
    holder->SaveData.PlayerData->disableNotifications[static_cast<int>(DisableNotificationType::Inactive)] = true;
    manager->ScheduleLocalNotification(60, {"away", DisableNotificationType::Inactive});
    manager->ScheduleLocalNotification(60, {"energy", DisableNotificationType::EnergyFull});
    // The plain text from the first half is still scheduled, so the file holds two entries: that
    // one at index 0 and the energy reminder at index 1. The refused one leaves no gap.
    ASSERT_EQ(File().size(), 2u);
    EXPECT_EQ(File().at(1).at("text"), "energy");
}

// Each category is held back by its own switch and sends its own text, localised; the free loot
// category, which no pass schedules, is among them.
TEST_F(DeviceFile, EachCategoryIsHeldBackByItsOwnSwitchAndSendsItsLocalisedText) {
    using Type = DisableNotificationType;
    // The category is held by reference, so the rows look at the manager's own constants. The
    // expected key and type are spelled out beside it, which makes a category that names the wrong
    // switch or text fail here. The absence categories share one type, as do the two energy ones,
    // so one switch holds back the whole group.
    const struct {
        const Manager::LocalNotificationCategory& category;
        const char* key;
        Type type;
    } cases[] = {
        {Manager::CASHCONTRACT_BAG_READY, "!!LOCAL_PUSH_CASHCONTRACT_BAG_READY", Type::CashContractBagReady},
        {Manager::CHARACTER_FULL_HEALTH_ALL, "!!LOCAL_PUSH_WRESTLER_FULL_HEALTH_ALL",
         Type::WrestlerFullHealthAll},
        {Manager::NEW_DAILY_PATROL, "!!LOCAL_PUSH_NEW_DAILY_PATROL", Type::NewDailyPatrol},
        {Manager::FREE_LOOT, "!!LOCAL_PUSH_FREE_LOOT", Type::FreeLoot},
        {Manager::FEUD_ENDED, "!!FF_MSG_FEUD_ENDED", Type::FeudEnded},
        {Manager::NEW_LTE, "!!LOCAL_PUSH_NEW_LTE", Type::NewLTE},
        {Manager::INACTIVE_1, "!!LOCAL_PUSH_INACTIVE_1", Type::Inactive},
        {Manager::INACTIVE_4, "!!LOCAL_PUSH_INACTIVE_4", Type::Inactive},
        {Manager::PVE_ENERGY_FULL, "!!LOCAL_PUSH_ENERGY_PVE", Type::EnergyFull},
        {Manager::PVP_ENERGY_FULL, "!!LOCAL_PUSH_ENERGY_PVP", Type::EnergyFull},
    };
    // Kept for the end of the test, because the text folder is a process-wide setting and other
    // tests read it too.
    const std::string savedFolder = Engine::TextAssets::Folder();
    // Old language state is dropped first, then the folder and the device language are set, and
    // the switch comes last so that it works with both. Real texts are needed here because the
    // loop checks that no key is shown.
    Language::Reset();
    Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
    Engine::DeviceLanguage::SetOverride("English", "en");
    Language::SwitchLanguage(LanguageCode::EN);
    auto* manager = Engine::GameObject::Create("Notifications")->AddComponent<Manager>();
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    world.Step();
    // A reference into the player's own data, so the changes in the loop are what the manager
    // reads on its next call.
    auto& switchedOff = holder->SaveData.PlayerData->disableNotifications;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.category.locId, c.key);
        EXPECT_EQ(c.category.type, c.type);
        // Clears the reminder sent by the case before, so that an empty file below can only mean
        // that the switch held this one back.
        DeviceNotifications::CancelAll();
        switchedOff[static_cast<int>(c.type)] = true;
        manager->ScheduleLocalNotification(60, c.category);
        EXPECT_TRUE(File().empty()) << "its own switch holds it back";
        // Switched back on before the second send. The same call that was refused a moment ago
        // must now go through, which ties the refusal to this switch alone. It also leaves the
        // type on for a later case that shares it.
        switchedOff[static_cast<int>(c.type)] = false;
        manager->ScheduleLocalNotification(60, c.category);
        const Engine::Json::Array file = File();
        ASSERT_EQ(file.size(), 1u);
        const std::string text(file.at(0).at("text").as_string());
        EXPECT_EQ(text, OrvCore::OrvLocalization::Get(c.key));
        // The comparison above would also hold if the lookup handed back the key itself, since
        // both sides go through it. This check rules that out.
        EXPECT_FALSE(text.starts_with("!!")) << "a player never reads a key";
    }
    Language::Reset();
    Engine::DeviceLanguage::ClearOverride();
    Engine::TextAssets::SetFolder(savedFolder);
}

// A module that reports its reminders as the city does.
class ReminderModule : public Orv::GameFeatures::GameFeature {
public:
    std::string FeatureID() const override { return "Reminders"; }
    void Initialize() override {}
    // Gives three reminders as text, numeric type and delay in seconds. The last has a delay of 0,
    // which means it is already due, and a pass leaves it out; the other two are due in 15 and 20
    // minutes.
    std::vector<LocalNotification> GetLocalNotificationData() override {
        return {{"city done", static_cast<int>(DisableNotificationType::CityConstruction), 900},
                {"store full", static_cast<int>(DisableNotificationType::CityProduce), 1200},
                {"already done", static_cast<int>(DisableNotificationType::CityCraft), 0}};
    }
};

// A ready session whose first-run tutorial is done: a pause schedules the whole set.
class PausePass : public DeviceFile {
protected:
    // Builds on the device file fixture and then sets up what a pass asks for: feature modules, a
    // ready session, a player, a finished tutorial and the tables. The tests below change one of
    // these at a time and watch the scheduled set.
    void SetUp() override {
        DeviceFile::SetUp();
        // A copy of the registered factories; the accessor returns the shared list itself, which
        // is overwritten on the next line.
        savedClasses = Orv::GameFeatures::GameFeatureManager::FeatureClasses();
        // Replaced before Initialize runs, so that the module above is the one source of module
        // reminders and the counts in the tests stay fixed.
        Orv::GameFeatures::GameFeatureManager::FeatureClasses() = {[] { return std::make_unique<ReminderModule>(); }};
        Orv::GameFeatures::GameFeatureManager::Instance()->Initialize();
        sessions = Engine::GameObject::Create("Session")->AddComponent<SessionManager>();
        sessions->session = std::make_unique<Session>();
        sessions->loginFinished = true;
        sessions->state = SessionManager::States::READY;
        // Marks the tables as loaded. Setting this back to false is enough on its own to make
        // IsReady false, whatever the other session fields say.
        sessions->SetLoadDataDone(true);
        holder = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
        world.Step();
        // Holds true, false or nothing; TearDown resets it to nothing, so the forced answer does
        // not outlast the test.
        TutorialController::sFTUEComplete = true;
        // The game's own hooks, kept to be put back after a case that sets its own.
        SessionHooks::EnsureInstalled();
        // Copied after the hooks are installed. Copied earlier, it could be empty, and TearDown
        // would then put an empty hook back in place of the game's.
        gameFeudEndTimes = Manager::feudEndTimes;
        manager = Engine::GameObject::Create("Notifications")->AddComponent<Manager>();
        // The energy reminders name a currency that is never short and one the table lacks.
        TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "EnergyCurrency_PVE"}])");
        TableRows::Reload(MiscParams::Instance(),
                          R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
                              {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"}, {"Parameter": "ChildDirectedAdsAge", "Value": 13},
                              {"Parameter": "LocalNote_Energy_PVE_Currency_ID", "Value": "EnergyCurrency_PVE"},
                              {"Parameter": "LocalNote_Energy_PVP_Currency_ID", "Value": "NoSuchCurrency"}])");
    }
    // Undoes the static state set above, since it outlives the fixture. The base class goes last
    // because it restores the data path and deletes the folder.
    void TearDown() override {
        MiscParams::Instance().Unload();
        CurrencyDataManager::Instance().Unload();
        // A test may have stored its own lambda in this static member, which would otherwise
        // answer for the feuds of later tests.
        Manager::feudEndTimes = gameFeudEndTimes;
        TutorialController::sFTUEComplete.reset();
        Orv::GameFeatures::GameFeatureManager::FeatureClasses() = savedClasses;
        DeviceFile::TearDown();
    }
    // The texts come in the order of the file, which after a pass is soonest first. They are
    // copied out, so they stay valid once the parsed array is gone.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& entry : File()) {
            texts.emplace_back(entry.at("text").as_string());
        }
        return texts;
    }
    std::vector<Orv::GameFeatures::GameFeatureManager::Factory> savedClasses;
    std::function<std::vector<long long>()> gameFeudEndTimes;
    SessionManager* sessions = nullptr;
    PlayerInfoScript* holder = nullptr;
    Manager* manager = nullptr;
};

TEST_F(PausePass, ModulesFeudEndsAndAbsencesAreScheduledSoonestFirstWithoutSwitchedOffTypes) {
    // The feud's end is an hour from the server's now, whenever its row was read.
    const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    // Whole seconds since 1970, the form in which the hook hands over the feud ends; a fraction of
    // a second is cut off.
    const long long nowSeconds = static_cast<long long>((now - Engine::DateTime(1970, 1, 1)).TotalSeconds());
    // One feud ends in an hour and the other ended a minute ago, so one reminder is expected. The
    // value is captured by copy because the hook is stored in a static member and called later,
    // from inside the pass.
    Manager::feudEndTimes = [nowSeconds] { return std::vector<long long>{nowSeconds + 3600, nowSeconds - 60}; };
    // Takes out the module's store reminder at 1200 seconds, which the next test, with the switch
    // left on, does get.
    holder->SaveData.PlayerData->disableNotifications[static_cast<int>(DisableNotificationType::CityProduce)] = true;
    Engine::LogCapture log;
    manager->ScheduleLocalNotifications();
    const std::vector<std::string> texts = Texts();
    // The six are due at 900 seconds for the city, 3600 for the feud, and 86400, 259200, 604800
    // and 1036800 for the absences. Left out are the switched-off store, the module's reminder
    // with delay 0 and the feud that is over.
    ASSERT_EQ(texts.size(), 6u) << "the city job, the feud, four absences; no energy";
    // The expected text goes through the same lookup as the reminder, so the check does not depend
    // on which language is loaded.
    const std::string feud = OrvCore::OrvLocalization::Get("!!FF_MSG_FEUD_ENDED");
    // An hour from the server's now (a second may tick between the two readings).
    EXPECT_TRUE(log.Contains("in 3600 seconds: " + feud) || log.Contains("in 3599 seconds: " + feud));
    const char* absence[] = {"!!LOCAL_PUSH_INACTIVE_1", "!!LOCAL_PUSH_INACTIVE_2", "!!LOCAL_PUSH_INACTIVE_3",
                             "!!LOCAL_PUSH_INACTIVE_4"};
    // One, three, seven and twelve days in minutes. The log gives seconds, hence the factor of 60
    // below: 17280 * 60 = 1036800.
    const int minutes[] = {1440, 4320, 10080, 17280};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(log.Contains("in " + std::to_string(minutes[i] * 60) + " seconds: " +
                                 OrvCore::OrvLocalization::Get(absence[i])))
            << absence[i];
    }
    EXPECT_EQ(texts[0], "city done");
    EXPECT_EQ(texts[1], OrvCore::OrvLocalization::Get("!!FF_MSG_FEUD_ENDED"));
    EXPECT_EQ(texts[2], OrvCore::OrvLocalization::Get("!!LOCAL_PUSH_INACTIVE_1"));
    EXPECT_EQ(texts[5], OrvCore::OrvLocalization::Get("!!LOCAL_PUSH_INACTIVE_4"));

    // Without the first-run tutorial done, a pause only cancels.
    TutorialController::sFTUEComplete = false;
    // The six reminders from the pass above are still scheduled at this point, so the empty file
    // shows that the old set is cancelled even when no new one follows.
    manager->ScheduleLocalNotifications();
    EXPECT_TRUE(File().empty());
    // Nor does a player who switched reminders off as a whole get any.
    TutorialController::sFTUEComplete = true;
    holder->SaveData.PlayerData->LocalNotificationsEnabled = false;
    manager->ScheduleLocalNotifications();
    EXPECT_TRUE(File().empty());
}

// A pause while the tables reload neither cancels nor schedules: half-loaded tables would give a
// wrong set, and the set scheduled before stays until a pass can replace it.
TEST_F(PausePass, APauseWhileTheTablesReloadLeavesTheScheduledSetAlone) {
    // Fills the file while everything is ready, so that there is a set to lose when the reload
    // begins.
    manager->ScheduleLocalNotifications();
    const std::vector<std::string> before = Texts();
    ASSERT_EQ(before.size(), 6u) << "the two city reminders and four absences";
    // Stands for the start of a table reload. Nothing else in the session changes, so what follows
    // depends on this alone.
    sessions->SetLoadDataDone(false);
    EXPECT_FALSE(Manager::IsReady());
    manager->ScheduleLocalNotifications();
    // An explicit cancel is held back too, not just the one inside a pass. Otherwise the old
    // reminders would be gone with nothing to take their place.
    manager->CancelLocalNotifications();
    EXPECT_EQ(Texts(), before);
    sessions->SetLoadDataDone(true);
    // The same call that did nothing during the reload empties the file now, so it was the reload
    // that held it back.
    manager->CancelLocalNotifications();
    EXPECT_TRUE(File().empty());
}

// The pass's queue lines come out as one log entry before the send, and the send's lines as one
// more after it, each numbered in its own order.
TEST_F(PausePass, APassLogsItsQueueAsOneEntryAndItsSendAsAnother) {
    // In place before the pass starts, so that it catches both the entry for the queue and the one
    // for the send.
    Engine::LogCapture log;
    manager->ScheduleLocalNotifications();
    std::vector<std::string> queued, sent;
    for (const auto& line : log.lines) {
        // Counts log entries and not lines: an entry with six numbered reminders is added once. A
        // size of 1 below therefore means that the whole queue came out together.
        if (line.message.find("Queueing local notification #") != std::string::npos) {
            queued.push_back(line.message);
        }
        if (line.message.find("Scheduling local notification #") != std::string::npos) {
            sent.push_back(line.message);
        }
    }
    ASSERT_EQ(queued.size(), 1u) << Logged(log);
    ASSERT_EQ(sent.size(), 1u) << Logged(log);
    // If both steps were written out together at the end, the sending lines would appear in this
    // entry too.
    EXPECT_EQ(queued[0].find("Scheduling"), std::string::npos) << "the queue is written before the send";
    const std::string inactive4 = OrvCore::OrvLocalization::Get("!!LOCAL_PUSH_INACTIVE_4");
    // Queued in pass order (the city job first, the last absence sixth), sent soonest first.
    EXPECT_NE(queued[0].find("Queueing local notification #1 in 900 seconds: city done"), std::string::npos);
    // The twelve days' absence in seconds, 17280 * 60. It is sixth in both lists, because the pass
    // happens to queue these six reminders in rising order of delay.
    EXPECT_NE(queued[0].find("#6 in 1036800 seconds: " + inactive4), std::string::npos) << queued[0];
    EXPECT_NE(sent[0].find("Scheduling local notification #1 in 900 seconds: city done"), std::string::npos);
    EXPECT_NE(sent[0].find("#6 in 1036800 seconds: " + inactive4), std::string::npos) << sent[0];
    // The collected lines are cleared once written, so the next pass begins its entry with its own
    // first line.
    EXPECT_TRUE(manager->logs.empty());
}

// The game fills the feud ends from the feud table: a row ending in an hour is reminded, one
// that has ended is not.
TEST_F(PausePass, TheFeudTablesEndsAreRemindedThroughTheGamesHook) {
    ASSERT_TRUE(Manager::feudEndTimes) << "the composition root fills the hook";
    const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    // The month comes first and the hours run to 23. The pattern stops at whole seconds, so an end
    // time read back from the table may lose a fraction, which is why the check below accepts a
    // second either way.
    const char* pattern = "MM/dd/yyyy HH:mm:ss";
    // The end times are computed from the server's now, one an hour ahead and one ten minutes
    // back, so the outcome does not depend on the day the test runs.
    TableRows::Reload(FactionFeudDataManager::Instance(),
                      R"([{"FactionWarID": "soon", "EndTime": ")" + now.AddSeconds(3600).ToString(pattern) +
                          R"("}, {"FactionWarID": "over", "EndTime": ")" + now.AddSeconds(-600).ToString(pattern) +
                          R"("}])");
    Engine::LogCapture log;
    manager->ScheduleLocalNotifications();
    // The rows are no longer needed, as the reminders are already in the device file, and the
    // table is shared with other tests.
    FactionFeudDataManager::Instance().Unload();
    const std::vector<std::string> texts = Texts();
    const std::string feud = OrvCore::OrvLocalization::Get("!!FF_MSG_FEUD_ENDED");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), feud), 1) << Logged(log);
    EXPECT_TRUE(log.Contains("in 3600 seconds: " + feud) || log.Contains("in 3599 seconds: " + feud) ||
                log.Contains("in 3601 seconds: " + feud))
        << Logged(log);
}

// The contract's next bag is reminded only with the contract gate on and a contract running.
TEST_F(PausePass, TheContractsNextBagIsRemindedOnlyWithItsGateAndAContract) {
    // A bag drops every half hour, 1800 seconds, and the contract has two bags. With one claimed
    // ten minutes ago, the next is due in 1800 - 600 = 1200 seconds.
    TableRows::Reload(CashContractDataManager::Instance(),
                      R"([{"ContractID": "C_2", "DropIntervalInHours": "0.5", "Rewards": ["Bag_1", "Bag_1"]}])");
    const long long now = static_cast<long long>(
        (OrvCore::RJClockUtils::ServerTimeUtc() - Engine::DateTime(1970, 1, 1)).TotalSeconds());
    const std::string bag = OrvCore::OrvLocalization::Get("!!LOCAL_PUSH_CASHCONTRACT_BAG_READY");
    const struct {
        const char* name;
        bool gate;
        bool contract;
        bool reminded;
    } cases[] = {{"gate off, a contract", false, true, false},
                 {"gate on, a contract", true, true, true},
                 {"gate on, no contract", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The gate table is loaded anew for each case, so the gate of the case before does not
        // linger.
        TableRows::Reload(FeatureGateDataManager::Instance(),
                          std::string(R"([{"id": "gate_hc_contract", "a": )") + (c.gate ? "true" : "false") + "}]");
        QFPlayerData& player = *holder->SaveData.PlayerData;
        // Cleared in every round, because the last case needs a player without a contract and the
        // one before it leaves one behind.
        player.CashContract.reset();
        if (c.contract) {
            QFPlayerData::QFCashContract contract(*CashContractDataManager::Instance().GetData("C_2", true));
            contract.CashContractID = "C_2";
            // One of two bags is claimed, so there is still one to wait for.
            contract.BagCountAlreadyClaimed = 1;
            contract.ContractStartTime = static_cast<std::uint32_t>(now - 600);
            // The wait is counted from this claim. Both times are kept as seconds since 1970 in 32
            // bits, hence the casts.
            contract.LastTimeClaimed = static_cast<std::uint32_t>(now - 600);
            player.CashContract = contract;
        }
        Engine::LogCapture log;
        manager->ScheduleLocalNotifications();
        const std::vector<std::string> texts = Texts();
        // Counts the bag's text alone; the city and absence reminders are scheduled in every case
        // and do not matter here.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), bag), c.reminded ? 1 : 0);
        if (c.reminded) {
            // Half an hour after the last bag, ten minutes of which have passed.
            EXPECT_TRUE(log.Contains("in 1200 seconds: " + bag) || log.Contains("in 1199 seconds: " + bag) ||
                        log.Contains("in 1201 seconds: " + bag))
                << Logged(log);
        }
    }
    holder->SaveData.PlayerData->CashContract.reset();
    FeatureGateDataManager::Instance().Unload();
    CashContractDataManager::Instance().Unload();
}

// A limited-time league's opening is reminded only once the missions menu is unlocked; a daily
// patrol's always.
TEST_F(PausePass, ALimitedTimeLeagueNeedsTheMissionsMenuAndADailyPatrolDoesNot) {
    // Two hours ahead lies well inside the ignore time and well beyond the five minutes' notice.
    // The patterns below leave out the seconds, so the start read from the table can be almost a
    // minute earlier, and the test counts reminders without checking their delay.
    const Engine::DateTime start = OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(7200);
    const std::string from = start.ToString("MM/dd/yyyy HH:mm");
    const std::string to = start.AddSeconds(86400).ToString("MM/dd/yyyy HH:mm");
    // The two leagues open and close at the same times and differ in quest line, so a difference
    // in their reminders comes from that.
    TableRows::Reload(LeagueDataManager::Instance(),
                      R"([{"ID": "S", "QuestLine": "Special", "StartTime1": ")" + from + R"(", "EndTime1": ")" + to +
                          R"("}, {"ID": "D", "QuestLine": "Daily", "StartTime1": ")" + from + R"(", "EndTime1": ")" +
                          to + R"("}])");
    // The second rank starts at 250 points and, in the table below, unlocks the missions menu.
    // With 0 points the player stays at level 1 and the menu is locked; 300 points reach level 2
    // and open it.
    TableRows::Reload(XPTableDataManager::Instance(), R"([{"PlayerRank": "0"}, {"PlayerRank": "250"}])");
    TableRows::Reload(PlayerRankRewardsDataManager::Instance(),
                      R"([{"Level": "1"}, {"Level": "2", "Unlocks": "PVECircuitSelect_Missions"}])");
    const std::string lte = OrvCore::OrvLocalization::Get("!!LOCAL_PUSH_NEW_LTE");
    const std::string daily = OrvCore::OrvLocalization::Get("!!LOCAL_PUSH_NEW_DAILY_PATROL");
    // If both keys gave the same text, the counts below would mix the two leagues.
    ASSERT_NE(lte, daily);
    const struct {
        const char* name;
        long long rankXp;
        int lteReminders;
    } cases[] = {{"missions locked", 0, 0}, {"missions unlocked", 300, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holder->SaveData.PlayerData->RankXP = c.rankXp;
        // Makes sure that the tables give the lock state the case is named after, before the
        // reminders are judged by it.
        ASSERT_EQ(holder->SaveData.PlayerData->IsFeatureUnlocked(MenuType::PVECircuitSelect_Missions), c.lteReminders == 1);
        manager->ScheduleLocalNotifications();
        const std::vector<std::string> texts = Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), lte), c.lteReminders);
        // Still one in the second round, because a pass replaces the set of the pass before and
        // does not add to it.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), daily), 1);
    }
    LeagueDataManager::Instance().Unload();
    XPTableDataManager::Instance().Unload();
    PlayerRankRewardsDataManager::Instance().Unload();
}

TEST_F(PausePass, TheTableRoadGivesEachTypeAChannelAndDropsLateNightAndSwitchedOffReminders) {
    // A shared instance that keeps its state between tests, so the test clears the disabled types
    // first and takes its subscription and hook away again.
    OrvNotificationsManager& road = OrvNotificationsManager::Instance();
    int enabledCalls = 0;
    // The returned handle is needed to unsubscribe. The callback refers to a local variable, so it
    // must be removed before the test ends.
    const auto listening = road.OnNotificationsEnabled.Subscribe([&enabledCalls] { ++enabledCalls; });
    // Asked before the table has loaded: the road waits for the load.
    NotificationsDataManager::Instance().Unload();
    EXPECT_TRUE(NotificationsDataManager::DataDict.empty()) << "unloading empties the loads' rows";
    road.disabledNotificationTypes.clear();
    // With no rows there are no types to make channels from, so the call leaves a request that the
    // load completes. The counter stays at 0 until then.
    road.EnableNotificationsFromBlueprint();
    EXPECT_EQ(enabledCalls, 0);
    // The three rows cover a reminder with every optional column, one with none of them, and one
    // whose type is switched off below. The load itself triggers the enabling that was asked for
    // above.
    TableRows::Reload(NotificationsDataManager::Instance(), R"([
        {"id": "energy", "title": "Energy", "message": "Your energy is full", "type": "EnergyFull",
         "badgeIcon": ["icon_energy_small", "icon_energy"], "expandable": true, "data": "open=energy"},
        {"id": "bag", "title": "Bag", "message": "Your bag is ready", "type": "CashContractBagReady"},
        {"id": "away", "title": "Away", "message": "Come back", "type": "Inactive"}])");
    EXPECT_EQ(enabledCalls, 1) << "the table's load gives the channels and enables the provider";
    EXPECT_TRUE(road.IsEnabled());
    road.OnNotificationsEnabled.Unsubscribe(listening);
    // The rows are grouped by load: the outer key is the load and the inner one the row's id, so
    // one load gives one group with three rows.
    ASSERT_EQ(NotificationsDataManager::DataDict.size(), 1u);
    ASSERT_TRUE(NotificationsDataManager::DataDict.count("0"));
    EXPECT_EQ(NotificationsDataManager::DataDict.at("0").size(), 3u);
    EXPECT_EQ(NotificationsDataManager::DataDict.at("0").at("bag")->type, "CashContractBagReady");
    std::vector<std::string> channels;
    for (const auto& channel : DeviceNotifications::Channels()) {
        channels.push_back(channel.id);
    }
    for (const char* type : {"EnergyFull", "CashContractBagReady", "Inactive"}) {
        // The channel's id is the row's type and not its own id, so rows of the same type would
        // share a channel.
        EXPECT_NE(std::find(channels.begin(), channels.end(), type), channels.end()) << type;
    }

    // Saved and read back: the switched-off types and the late-night choice.
    road.LoadNotificationDisable(Engine::Json::Parse(R"({"DisabledNotificationTypes": ["Inactive"]})").as_object());
    // The question is asked by row id and answered through the row's type: away has the type
    // Inactive, which was just switched off.
    EXPECT_TRUE(road.IsNotificationDisabled("away"));
    EXPECT_FALSE(road.IsNotificationDisabled("energy"));
    // An id without a row counts as disabled.
    EXPECT_TRUE(road.IsNotificationDisabled("no such row"));
    Engine::Json::Object saved;
    road.SaveNotificationDisable(saved);
    // Compares the whole text, so the names of both keys, their order and the written-out false
    // are all part of the check. The late-night choice was absent from the loaded data and comes
    // out as false.
    EXPECT_EQ(Engine::Json::Write(Engine::Json::Value(saved)),
              R"({"DisabledNotificationTypes":["Inactive"],"EnableLateNightNotifications":false})");

    // Everything due in an hour unless it falls in the late night: a day's hour is found below.
    Engine::DateTime local = Engine::DateTime::Now();
    int wait = 0;
    // Moves ahead an hour at a time until the device's local time is outside the late night. By
    // day the wait stays 0; at 02:30 it takes seven steps to reach 9:30. The late night is twelve
    // hours long, so the loop ends after twelve steps at most.
    while (!OrvNotificationsManager::FiresOutsideLateNight(local.AddSeconds(wait), false)) {
        wait += 3600;
    }
    // Captured by copy, as the hook is a static member that is called later. Of the four ids, one
    // is good, one is switched off, one has no row and one is blank.
    OrvNotificationsManager::moduleReminderIds = [wait] {
        return std::vector<std::pair<std::string, int>>{{"energy", wait}, {"away", wait}, {"missing", wait}, {" ", wait}};
    };
    road.ScheduleLocalNotifications();
    const Engine::Json::Array file = File();
    ASSERT_EQ(file.size(), 1u) << "the switched-off type, the unknown and the blank id are not sent";
    EXPECT_EQ(file[0].at("text"), "Your energy is full");
    EXPECT_EQ(file[0].at("title"), "Energy");
    EXPECT_EQ(file[0].at("channel"), "EnergyFull");
    EXPECT_EQ(file[0].at("small_icon"), "icon_energy_small");
    EXPECT_EQ(file[0].at("large_icon"), "icon_energy");
    // Comes from the row's expandable column; the row without that column gives false further
    // down.
    EXPECT_EQ(file[0].at("big_text"), true);
    EXPECT_EQ(file[0].at("data"), "open=energy");
    // A row without icons gets the standard small one and no large one.
    road.ScheduleNotification("bag", 60);
    ASSERT_EQ(File().size(), 2u);
    EXPECT_EQ(File().at(1).at("small_icon"), "icon_notify_small");
    EXPECT_EQ(File().at(1).at("large_icon"), "");
    EXPECT_EQ(File().at(1).at("big_text"), false);
    road.CancelAllNotifications();
    ASSERT_EQ(File().size(), 0u);
    road.ScheduleNotification("energy", 60);
    {
        Engine::LogCapture log;
        // An unknown id is logged and dropped, and the reminder scheduled just before stays.
        road.ScheduleNotification("missing", 60);
        EXPECT_TRUE(log.Contains("Tried to schedule an invalid notificationID: missing"));
    }
    EXPECT_EQ(File().size(), 1u);
    // Takes the test's lambda out of the static hook, so that later passes do not ask it for
    // reminders.
    OrvNotificationsManager::moduleReminderIds = nullptr;
    NotificationsDataManager::Instance().Unload();
}

// The facade forwards to its provider: the device's registers channels, cancels by a numeric id
// and reads the channels the device's settings switched off; the stub only logs, and refuses a
// second initialisation or one after enabling.
TEST_F(DeviceFile, TheFacadeForwardsToTheDevicesProviderOrTheLoggingStub) {
    OrvNotificationsManager& facade = OrvNotificationsManager::Instance();
    EXPECT_TRUE(facade.Initialize("alerts", "Alerts", "Urgent ones"));
    facade.RegisterCategory("news", "News", "Now and then", true);
    const auto& channels = DeviceNotifications::Channels();
    const auto news = std::find_if(channels.begin(), channels.end(), [](const auto& c) { return c.id == "news"; });
    ASSERT_NE(news, channels.end());
    EXPECT_TRUE(news->highImportance);
    int called = 0;
    facade.RegisterOnNotificationsEnabled([&called] { ++called; });
    EXPECT_EQ(called, 1) << "called back at once";

    // The last two arguments are the small and the large icon. An empty small icon is replaced by
    // the standard one, as the checks below show, while the large one is passed on as given.
    facade.ScheduleNotification("first", 60, "news", "Title", "", "icon_big");
    facade.ScheduleNotification("  ", 60, "news", "Title", "", "");
    facade.ScheduleNotification("second", 120, "news", "", "", "");
    ASSERT_EQ(File().size(), 2u) << "a blank message is not sent";
    EXPECT_EQ(File().at(0).at("large_icon"), "icon_big");
    EXPECT_EQ(File().at(0).at("small_icon"), "icon_notify_small");
    // The device gives the id, so it is read from the file and turned into text, the form in which
    // the facade takes it.
    const std::string firstId = std::to_string(File().at(0).at("id").as_int64());
    // Empty, not starting with a digit, a fraction, and a number above 2147483647. The text must
    // be a number as a whole: 1.5 must not be read as 1, which could cancel a reminder that has
    // nothing to do with it.
    for (const char* notAnId : {"", "x1", "1.5", "99999999999"}) {
        facade.CancelNotification(notAnId);
    }
    EXPECT_EQ(File().size(), 2u) << "an id that is no 32-bit integer cancels nothing";
    facade.CancelNotification(firstId);
    ASSERT_EQ(File().size(), 1u);
    EXPECT_EQ(File().at(0).at("text"), "second");

    EXPECT_FALSE(facade.IsNotificationTypeDisabledInOS("news"));
    // Plays the part of the player turning the channel off in the device's settings. It is turned
    // on again below because the channels outlive the test.
    DeviceNotifications::SwitchOffChannel("news", true);
    EXPECT_TRUE(facade.IsNotificationTypeDisabledInOS("news"));
    DeviceNotifications::SwitchOffChannel("news", false);

    // The facade takes over the new provider, and the calls from here on reach the stub and no
    // longer the device.
    facade.SetImpl(std::make_unique<OrvNotifications::OrvNotificationsProviderStub>());
    {
        Engine::LogCapture log;
        EXPECT_TRUE(facade.Initialize("default", "Game", "All"));
        EXPECT_FALSE(facade.Initialize("default", "Game", "All")) << "already initialised";
        EXPECT_TRUE(log.Contains("already initialized")) << Logged(log);
        facade.ScheduleNotification("stub", 60, "default", "", "", "");
        // The one entry is the second reminder, still there from the device's provider; the stub
        // adds nothing to it.
        EXPECT_EQ(File().size(), 1u) << "the stub sends nothing";
        EXPECT_FALSE(facade.IsNotificationTypeDisabledInOS("news"));
    }
    // A fresh stub, because the one before is already initialised and would refuse for that
    // reason. This time the refusal must come from the enabling alone.
    facade.SetImpl(std::make_unique<OrvNotifications::OrvNotificationsProviderStub>());
    {
        Engine::LogCapture log;
        facade.EnableNotifications();
        EXPECT_TRUE(facade.IsEnabled());
        EXPECT_FALSE(facade.Initialize("default", "Game", "All")) << "already enabled";
        EXPECT_TRUE(log.Contains("after notifications were enabled")) << Logged(log);
    }
    // The facade is shared, so the stub is taken out and does not stay behind for the next test
    // that schedules through it.
    facade.SetImpl(nullptr);
}

// The late night spans midnight, so an hour belongs to it when it is 21 or later, or earlier than
// 9. The cases sit at its edges: 20:59 and 9:00 are kept, 21:05 and 8:59 are not, and 0:00 lies in
// between.
TEST(LocalNotifications, TheLateNightRunsFromNineInTheEveningToTheEndOfEightInTheMorning) {
    const struct {
        int hour, minute;
        bool kept;
    } cases[] = {{21, 5, false}, {8, 59, false}, {0, 0, false}, {9, 0, true}, {20, 59, true}, {13, 30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        const Engine::DateTime at(2030, 3, 6, c.hour, c.minute, 0);
        EXPECT_EQ(OrvNotificationsManager::FiresOutsideLateNight(at, false), c.kept);
        // With late-night reminders allowed, the hour no longer matters, so the same times are all
        // accepted.
        EXPECT_TRUE(OrvNotificationsManager::FiresOutsideLateNight(at, true)) << "allowed at any hour";
    }
}

TEST(PushMessaging, OnlyTheSupportServicesMessagesReachTheKitAndTheTokenIsLoggedRedacted) {
    Engine::Testing::World world;
    // The support service's token and messages are static, so those of an earlier test are cleared
    // before anything is counted.
    Engine::SupportKit::Reset();
    // Starts before the component exists, so that the search for the token also covers what is
    // logged while it starts up.
    Engine::LogCapture log;
    auto* push = Engine::GameObject::Create("Push")->AddComponent<PushMessagingManager>();
    world.Step();
    ASSERT_TRUE(push->IsInitialized);
    const std::string token = "f00dcafe1234567890abcdef";
    Engine::PushKit::ReceiveToken(token);
    // The service gets the token in full; the shortening applies to the log alone.
    EXPECT_EQ(Engine::SupportKit::deviceToken(), token);
    EXPECT_EQ(Logged(log).find(token), std::string::npos) << Logged(log);
    // The first four characters are logged, enough to tell tokens apart when reading a log.
    EXPECT_NE(Logged(log).find("f00d"), std::string::npos);

    Engine::PushKit::ReceiveMessage({"support", {{"origin", "helpshift"}, {"issue", "7"}}});
    // Has no origin, so it is not handed on. One message in the kit afterwards is the support one,
    // as its issue number confirms.
    Engine::PushKit::ReceiveMessage({"other", {{"issue", "8"}}});
    ASSERT_EQ(Engine::SupportKit::pushedMessages().size(), 1u);
    EXPECT_EQ(Engine::SupportKit::pushedMessages()[0].at("issue"), "7");

    Engine::Object::Destroy(push->gameObject());
    // The step lets the destruction take effect, so the component has dropped its subscription
    // before the next message arrives.
    world.Step();
    Engine::PushKit::ReceiveMessage({"support", {{"origin", "helpshift"}}});
    EXPECT_EQ(Engine::SupportKit::pushedMessages().size(), 1u) << "unsubscribed with the component";

    // Set before the second component is created, since it looks at the status while starting up.
    // The status is static and is put back at the end of the test.
    Engine::PushKit::SetDependencyStatus(Engine::PushKit::DependencyStatus::UnavailableOther);
    auto* off = Engine::GameObject::Create("Push2")->AddComponent<PushMessagingManager>();
    world.Step();
    EXPECT_FALSE(off->IsInitialized);
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableOther")) << Logged(log);
    Engine::PushKit::SetDependencyStatus(Engine::PushKit::DependencyStatus::Available);
}


// The desktop device's pushes: each line of the home's pushes.jsonl is one message, routed by its
// data's origin; broken lines are skipped with a log, and the file is emptied so each push comes once.
TEST(PushMessaging, TheDevicesPushFileIsDeliveredOnceAndRoutedByOrigin) {
    struct Case {
        const char* line;
        const char* journey; // the line logged, or none when the line is skipped
        bool toSupport;
    };
    // The first four lines are delivered and the last three skipped. A missing sender counts as
    // the game, and an empty origin is treated like a missing one. The last line has the support
    // service's origin but no title, so it must not reach the service either.
    const Case cases[] = {
        {R"({"from": "support", "title": "Reply", "origin": "helpshift", "issue": "7"})", "push support Reply", true},
        {R"({"from": "game", "title": "Race", "origin": "quillfen"})", "push game Race", false},
        {R"({"title": "Empty origin", "origin": ""})", "push game Empty origin", false},
        {R"({"title": "No origin"})", "push game No origin", false},
        {R"(not json at all)", nullptr, false},
        {R"(["a", "list"])", nullptr, false},
        {R"({"origin": "helpshift"})", nullptr, false},
    };
    Engine::Testing::World world;
    Engine::SupportKit::Reset();
    std::string file;
    for (const Case& c : cases) {
        // One case makes one line, so a case's place in the table is also the line number in the
        // log, counted from 1.
        file += std::string(c.line) + "\n";
    }
    const std::string path = (std::filesystem::path(Engine::Application::persistentDataPath()) / "pushes.jsonl").string();
    std::filesystem::create_directories(Engine::Application::persistentDataPath());
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // component reads the file.
    std::ofstream(path) << file;
    Engine::LogCapture log;
    std::vector<std::string> lines;
    // Subscribed before the component is created, because the token and the pushes are reported
    // during the first step. The callback fills a local list, so it is unsubscribed right after
    // that step.
    const auto listening =
        Engine::Journey::lineLogged().Subscribe([&lines](const std::string& line) { lines.push_back(line); });
    auto* push = Engine::GameObject::Create("Push")->AddComponent<PushMessagingManager>();
    world.Step();
    Engine::Journey::lineLogged().Unsubscribe(listening);
    ASSERT_TRUE(push->IsInitialized);
    const std::string logged = Logged(log);
    // The token's line comes before the pushes and ends in the first four characters of the
    // desktop token. The delivered pushes follow in the order of the file.
    std::vector<std::string> expected = {"push token desk"};
    for (const Case& c : cases) {
        if (c.journey) {
            expected.emplace_back(c.journey);
        }
    }
    // An ASSERT, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Searching backwards from position 0 can match there and nowhere else, so this asks
        // whether the line starts with the expected text. More may follow it.
        EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i] << " is not " << expected[i];
    }
    EXPECT_NE(logged.find("push line 5 is not a JSON object"), std::string::npos) << logged;
    EXPECT_NE(logged.find("push line 6 is not a JSON object"), std::string::npos) << logged;
    EXPECT_NE(logged.find("push line 7 has no title"), std::string::npos) << logged;
    ASSERT_EQ(Engine::SupportKit::pushedMessages().size(), 1u) << "only the support service's push";
    EXPECT_EQ(Engine::SupportKit::pushedMessages()[0].at("issue"), "7");
    // The sender is taken out of the line and kept apart, so the data handed to the service holds
    // the other fields without it.
    EXPECT_EQ(Engine::SupportKit::pushedMessages()[0].count("from"), 0u) << "the sender is no data";
    EXPECT_EQ(Engine::SupportKit::deviceToken().rfind("desktop-", 0), 0u) << "the device's token reached the kit";
    EXPECT_EQ(logged.find(Engine::SupportKit::deviceToken()), std::string::npos) << "the token is logged redacted";

    // Opened after the delivery, to see what a next start of the component would find in the file.
    std::ifstream in(path);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "")
        << "the pushes are not delivered again";
    // Removes the component and lets the step finish it off, so that it does not receive the
    // pushes of a later test.
    Engine::Object::Destroy(push->gameObject());
    world.Step();
}

} // namespace
