// What stands between a ready session and the first race, against the in-process development
// server: the app ban, the age question, the ads-tracking permission prompts; and the parts of
// the start-up around them: blueprint variants, start-up analytics, pause and resume.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/LoadingManager.h"
#include "core/data/MiscParams.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/CrashReports.h"
#include "engine/platform/Files.h"
#include "engine/platform/MarketingKit.h"
#include "engine/platform/SettingsStore.h"
#include "navigation/loading/TipsDataManager.h"
#include "server/HXSettings.h"
#include "services/OrvAdjustManager.h"
#include "services/segmentation/OrvSegmentationManager.h"
#include "session/AgeFeaturesDataManager.h"
#include "session/PlayerInfoScript.h"
#include "social/QFLocalNotificationManager.h"
#include "ui/screens/UIManager.h"

#include "SessionClient.h"

namespace {

using E2e::ClientRun;

class BeforeTheFirstRace : public E2e::SessionRunTest {
protected:
    ~BeforeTheFirstRace() override {
        Engine::MarketingKit::ClearServed();
        Engine::Application::ResetQuit();
    }
    // The device's settings store before the client starts.
    void DeviceSettings(const std::string& json) {
        Engine::Files::WriteAllText((home / "settings.json").string(), json);
    }
    // What the segmentation service answers for the player.
    static void Serve(const std::string& name, const std::string& value) {
        Engine::MarketingKit::Serve(name, value);
    }
    static ConnectScreenController* Screen() { return Engine::FindObjectOfType<ConnectScreenController>(); }
    // Steps a while after READY, for the hand-over to happen (or not).
    static void Settle(ClientRun& run) {
        run.world.StepUntil([&] { return run.ActiveScene() == "BattleScene"; }, 300);
    }
};

bool AnyLineStartsWith(const ClientRun& run, const std::string& prefix) {
    return std::any_of(run.journey.begin(), run.journey.end(),
                       [&](const std::string& line) { return line.starts_with(prefix); });
}

// The same among the lines before the first race's entry (which saves the player's state itself).
bool AnyLineBeforeTheRaceStartsWith(const ClientRun& run, const std::string& prefix) {
    const auto entry = std::find_if(run.journey.begin(), run.journey.end(),
                                    [](const std::string& line) { return line.starts_with("race entry "); });
    return std::any_of(run.journey.begin(), entry,
                       [&](const std::string& line) { return line.starts_with(prefix); });
}

} // namespace

TEST_F(BeforeTheFirstRace, ABannedPlayerStopsAtTheBanPopup) {
    // The development server's data bans this device's account from the whole app.
    DeviceSettings(R"({"lastUserName": "qa-banned-device"})");
    ClientRun run(home, server.Url());
    ASSERT_TRUE(run.StepUntilReady());
    Settle(run);
    EXPECT_TRUE(run.Popup("!!BAN_TOOL_CONTACT_TITLE_BAN"));
    EXPECT_EQ(run.ActiveScene(), "ConnectScene");
    EXPECT_FALSE(run.Journeyed("tutorial Race1"));
    EXPECT_EQ(std::count(run.journey.begin(), run.journey.end(), "popup \"!!BAN_TOOL_CONTACT_TITLE_BAN\""),
              1);
    // The popup's only button quits.
    OrvCore::QFAssetBundleDownloader::Instance()->PressButton();
    EXPECT_TRUE(Engine::Application::quitRequested());
}

TEST_F(BeforeTheFirstRace, TheAgeQuestionComesFirstWhileItIsUnanswered) {
    const struct {
        const char* name;
        const char* settings;
        bool gateOn;
        const char* block;
        bool race;
    } cases[] = {
        {"gate on, no answer", "{}", true, "tutorial Prelim", false},
        {"gate on, answered", R"({"UnderagePlayer": 0})", true, "tutorial Race1", true},
        {"gate off", "{}", false, "tutorial Race1", true},
    };
    for (const auto& c : cases) {
        DeviceSettings(c.settings);
        Engine::MarketingKit::ClearServed();
        if (c.gateOn) {
            Serve("FeatureGate", "age_gate");
        }
        ClientRun run(home, server.Url());
        ASSERT_TRUE(run.StepUntilReady()) << c.name;
        Settle(run);
        EXPECT_TRUE(run.Journeyed(c.block)) << c.name;
        EXPECT_EQ(run.ActiveScene() == "BattleScene", c.race) << c.name;
    }
    EXPECT_FALSE(AgeFeaturesDataManager::IsPlayerUnderage());
}

TEST_F(BeforeTheFirstRace, PermissionPrompts) {
    const struct {
        const char* name;
        const char* gate;
        bool answeredThisVersion;
        int requests;
    } cases[] = {
        {"hard prompt: the platform's dialog, without waiting for it", "ask_download_permission_hard_prompt",
         false, 1},
        // The soft prompt's screen is not in this build: it counts as answered.
        {"soft prompt", "ask_download_permission_hard_prompt,ask_download_permission_soft_prompt", false, 0},
        {"this version answered already", "ask_download_permission_hard_prompt", true, 0},
        {"no gate", "None", false, 0},
    };
    int device = 0;
    for (const auto& c : cases) {
        Engine::MarketingKit::ClearServed();
        Serve("FeatureGate", c.gate);
        // A new device each time: the answer is kept in the saved state.
        ClientRun run(home / std::to_string(++device), server.Url());
        // It lives for the run, as the persistent managers do.
        Engine::GameObject* holder = Engine::GameObject::Create("Adjust");
        Engine::DontDestroyOnLoad(holder);
        auto* adjust = holder->AddComponent<OrvAdjustManager>();
        Screen()->mOSRequiresPermissions = true;
        // The saved state is in once the after-login steps run, and READY is some replies away.
        ASSERT_TRUE(
            run.StepUntil([&] { return run.Manager()->state == SessionManager::States::GET_CURRENCY; }));
        QFPlayerData& player = *PlayerInfoScript::Instance()->SaveData.PlayerData;
        if (c.answeredThisVersion) {
            player.SetExperience(ConnectScreenController::ADS_PERMISSIONS_TRACKER,
                                 MiscParams::PermissionsVersion());
        }
        ASSERT_TRUE(run.StepUntilReady()) << c.name;
        Settle(run);
        EXPECT_EQ(run.ActiveScene(), "BattleScene") << c.name;
        EXPECT_EQ(adjust->authorizationRequests, c.requests) << c.name;
        int answered = 0;
        const bool asked = std::string(c.gate) != "None";
        EXPECT_EQ(player.GetExperience(ConnectScreenController::ADS_PERMISSIONS_TRACKER, answered), asked)
            << c.name;
        if (asked) {
            EXPECT_EQ(answered, MiscParams::PermissionsVersion()) << c.name;
        }
        EXPECT_EQ(AnyLineBeforeTheRaceStartsWith(run, "save client_data "), asked && !c.answeredThisVersion)
            << c.name;
    }
}

// The screen registry follows the gates: it is read as soon as the gate table has loaded, with the
// game features, and not left for the front end to find unread.
TEST_F(BeforeTheFirstRace, TheScreenRegistryIsReadOnceTheGatesHaveLoaded) {
    ClientRun run(home, server.Url());
    auto* screens = Engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    Engine::DontDestroyOnLoad(screens->gameObject());
    ASSERT_FALSE(UIManager::InitDone());
    ASSERT_TRUE(run.StepUntil(
        [&] { return run.Manager()->state == SessionManager::States::LOAD_GAMEDATA_FROM_SERVER; }));
    EXPECT_TRUE(UIManager::InitDone());
    EXPECT_TRUE(Orv::GameFeatures::GameFeatureManager::Instance()->IsInitialized());
    EXPECT_TRUE(OrvCore::LoadingManager::Instance()->FeatureGatesLoadedEvent.Empty());
    ASSERT_TRUE(run.StepUntilReady());
}

TEST_F(BeforeTheFirstRace, BlueprintVariantsOfThePlayersSegment) {
    const std::string contents = OrvCore::HXSettings::PERSISTENT_ASSETS_PATH;
    {
        // The sample segmentation puts every player in the variant "quick_start"; a second variant
        // the server has no zip for is skipped without a popup.
        Serve("BlueprintID_tuning", "not_on_server");
        ClientRun run(home, server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        EXPECT_TRUE(run.Journeyed("request blueprints/blueprints@quick_start.zip"));
        EXPECT_FALSE(run.Journeyed("request blueprints/blueprints@not_on_server.zip"));
        EXPECT_FALSE(AnyLineStartsWith(run, "popup "));
        EXPECT_EQ(std::count(run.journey.begin(), run.journey.end(), "session LOAD_VARIANT_DICT_URL"), 2);
        // The variant's table replaced the main zip's.
        EXPECT_NE(TipsDataManager::Instance().GetData("Tips_QuickStart", true), nullptr);
        EXPECT_EQ(TipsDataManager::Instance().GetData("Tips_2", true), nullptr);
        EXPECT_TRUE(Engine::Files::Exists(OrvCore::HXSettings::PERSISTENT_ASSETS_PATH +
                                          "/blueprints@quick_start.zip"));
    }
    {
        // A player moved out of the variant: its cached files go at the next start.
        Engine::MarketingKit::ClearServed();
        Serve("BlueprintID", "Default");
        ClientRun run(home, server.Url());
        ASSERT_TRUE(run.StepUntilReady());
        EXPECT_FALSE(run.Journeyed("session LOAD_VARIANT_DICT_URL"));
        EXPECT_FALSE(Engine::Files::Exists(OrvCore::HXSettings::PERSISTENT_ASSETS_PATH +
                                           "/blueprints@quick_start.zip"));
        EXPECT_FALSE(Engine::Files::Exists(OrvCore::HXSettings::PERSISTENT_ASSETS_PATH +
                                           "/blueprints@quick_start.etag"));
        EXPECT_TRUE(Engine::Files::Exists(OrvCore::HXSettings::PERSISTENT_ASSETS_PATH + "/blueprints.zip"));
    }
}

TEST_F(BeforeTheFirstRace, StartUpAnalyticsAndPauseResume) {
    ClientRun run(home, server.Url());
    Engine::GameObject* holder = Engine::GameObject::Create("Analytics");
    Engine::DontDestroyOnLoad(holder);
    auto* analytics = holder->AddComponent<QFAnalyticsManager>();
    auto events = [&](const std::string& name, const std::string& key) {
        std::vector<std::string> values;
        for (const auto& e : analytics->TrackedEvents()) {
            if (e.name != name) {
                continue;
            }
            if (const OrvCore::AnalyticsValue* v = e.parameters.Find(key)) {
                values.push_back(v->Text() ? *v->Text() : "?");
            }
        }
        return values;
    };
    QFLocalNotificationManager::GetInstance(true, true);
    SessionManager* manager = run.Manager();
    // Before READY a pause changes nothing.
    manager->HandleApplicationPause(true, Engine::DateTime(2030, 1, 1, 12, 0, 0));
    EXPECT_FALSE(manager->PauseTime());
    ASSERT_TRUE(run.StepUntilReady());

    EXPECT_EQ(events("sys.app_open", "level"), std::vector<std::string>{"0"});
    const auto phases = events("startup_timing", "phase_completed");
    for (const char* left :
         {"WAITING_FOR_VERSION_CHECK", "LOAD_BLUEPRINTS_DICT_URL", "LOAD_DATA", "GET_CURRENCY"}) {
        EXPECT_NE(std::find(phases.begin(), phases.end(), left), phases.end()) << left;
    }
    const auto memory = events("bp_processing", "details");
    for (const char* label : {"pre_retrieve", "retrieve", "populate"}) {
        EXPECT_NE(std::find(memory.begin(), memory.end(), label), memory.end()) << label;
    }
    // The player id went to the segmentation service and waits as the router's user property.
    EXPECT_EQ(OrvCore::OrvSegmentationManager::Instance()->GetUserId(), manager->PlayerID());
    EXPECT_TRUE(QFAnalyticsManager::HasPendingProperty(OrvCore::OrvAnalyticsManager::PPT_UserId));
    // No sign-in change asked for the device properties again: the attributes are refreshed.
    EXPECT_FALSE(QFAnalyticsManager::HasPendingProperty("player_id"));
    EXPECT_TRUE(OrvCore::OrvSegmentationManager::Instance()->userAttributes.contains("lp.hc"));
    EXPECT_EQ(analytics->CrashReportingMetaData().TextOf("player_id"), manager->PlayerID());
    {
        // A crash from now on is kept with the player's metadata, for the next start to send.
        const std::string path = Engine::CrashReports::Store("at Race::Tick()");
        std::map<std::string, std::string> meta;
        for (const auto& report : Engine::CrashReports::Stored()) {
            if (report.path == path) {
                meta.insert(report.metadata.begin(), report.metadata.end());
                Engine::CrashReports::Delete(report);
            }
        }
        for (const char* key :
             {"player_id", "game_username", "device_id", "variant_id", "server_env", "blueprint_version"}) {
            EXPECT_TRUE(meta.contains(key)) << key;
        }
        EXPECT_EQ(meta["player_id"], manager->PlayerID());
        EXPECT_EQ(meta["server_env"], OrvCore::HXSettings::HostOf(server.Url()).value_or("?") + ":" +
                                          std::to_string(server.Port()))
            << "an address without the domain suffix is cut at its last slash";
        EXPECT_TRUE(std::regex_match(meta["blueprint_version"], std::regex(R"(.+\..+\.(high|low)CPU/.*)")))
            << meta["blueprint_version"];
    }

    const struct {
        double awaySeconds;
        std::uint32_t sessions;
    } cases[] = {{1800, 0}, {1801, 1}, {7200, 2}};
    const Engine::DateTime start(2030, 1, 1, 12, 0, 0);
    for (const auto& c : cases) {
        manager->HandleApplicationPause(true, start);
        manager->HandleApplicationPause(false, start.AddSeconds(c.awaySeconds));
        EXPECT_EQ(PlayerInfoScript::Instance()->SaveData.PlayerData->SessionCountForTutorial, c.sessions)
            << c.awaySeconds;
    }
    EXPECT_EQ(events("sys.app_open", "level").size(), 4u);
    // The start's app open knows no collection yet; a resume counts the characters the player
    // owns by then.
    std::vector<long long> collection;
    for (const auto& e : analytics->TrackedEvents()) {
        if (const OrvCore::AnalyticsValue* v = e.parameters.Find("collection_size");
            v && e.name == "sys.app_open") {
            collection.push_back(v->Is<long long>() ? v->As<long long>() : -99);
        }
    }
    const auto owned =
        static_cast<long long>(PlayerInfoScript::Instance()->SaveData.ResourceData.Characters.size());
    EXPECT_GT(owned, 0);
    EXPECT_EQ(collection, (std::vector<long long>{-1, owned, owned, owned}));
    // Reminders go out with every pause and are withdrawn with every resume.
    const QFLocalNotificationManager* notifications = QFLocalNotificationManager::Instance();
    ASSERT_NE(notifications, nullptr);
    EXPECT_EQ(notifications->scheduledBatches, 3);
    EXPECT_EQ(notifications->cancelledBatches, 3);
    // A resume also asks for the server's clock.
    EXPECT_TRUE(run.StepUntil([&] { return run.Journeyed("request time/"); }));
}

TEST_F(BeforeTheFirstRace, AnAskedForRepopulationResendsTheDevicePropertiesOnce) {
    DeviceSettings(R"({"orv_repopulate_analytics": 1})");
    ClientRun run(home, server.Url());
    Engine::GameObject* holder = Engine::GameObject::Create("Analytics");
    Engine::DontDestroyOnLoad(holder);
    holder->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(run.StepUntilReady());
    EXPECT_TRUE(QFAnalyticsManager::HasPendingProperty("player_id"));
    EXPECT_TRUE(OrvCore::OrvSegmentationManager::Instance()->userAttributes.contains("lp.hc"));
    EXPECT_FALSE(PlayerInfoScript::LoadAnalyticsRepopulate());
}
