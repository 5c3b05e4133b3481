// The PVP hub's opening against a devserver: a player without a PVP record joins the tournament
// before the hub fills, and a refused join ends the opening with its popup and critical log, as
// does a record still missing after the join; a failed tournaments request leaves no tournament,
// so the hub empties itself to close after its intro. A league remembered on the device that is
// not the served one plays the league change; the battle-log tab tells the server the log was
// read at each opening but is made once; while the bottom menu refuses a change the hub is
// queued directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "core/OrvLogger.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRankRewardsDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "game/ServerHooks.h"
#include "gear/economy/CurrencyDataManager.h"
#include "navigation/BottomMenuController.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "support/TableRows.h"
#include "support/TestDevserver.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

namespace {

class PVPHubOpening : public ::testing::Test {
protected:
    void SetUp() override {
        InputLock::ForceUnlock();
        OrvCore::InstallServerHooks();
        ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
        OrvCore::HXSettings::OverrideServerUrl(server.Url());
        bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
        sessions = Engine::GameObject::Create("Sessions")->AddComponent<SessionManager>();
        sessions->session = std::make_unique<Session>();
        Session* session = sessions->session.get();
        std::optional<bool> logged;
        session->Auth().AuthUser(
            *session,
            [&](const Engine::Json::Object* dict, int) {
                logged = dict != nullptr;
                if (auto player = dict ? Player::LoadFromDataDict(*dict) : nullptr) {
                    session->PlayerID = player->playerId;
                }
            },
            "device-pvp-hub", "", "", "");
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return logged.has_value(); }));
        ASSERT_TRUE(*logged);
        popups = PopupLayouts::BuildSimplePopup();
        OrvCore::KQMultiplayer::lastTournamentPlayerData.reset();
        token =
            Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { journey.push_back(l); });
        PVPScreens::RegisterTemplates();
        hub = Engine::Instantiate(Engine::Resources::Load(UIPrefabs::Paths.at(PVPHubPanel::PREFAB_NAME)));
        ASSERT_NE(hub, nullptr);
        panel = hub->GetComponent<PVPHubPanel>();
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        server.Faults().Clear();
        HXServer::Forget(sessions->session.get());
        OrvCore::HXSettings::SERVER_URL = savedUrl;
        OrvCore::KQMultiplayer::lastTournamentPlayerData.reset();
        PVPHubController::Instance().ActiveTournament.reset();
        PVPHubController::Instance().BattleLog.reset();
        for (Engine::GameObject* made :
             {hub, bus->gameObject(), sessions->gameObject(), popups->gameObject()}) {
            Engine::Object::Destroy(made);
        }
        world.Step();
        InputLock::ForceUnlock();
    }
    // Runs the opening until it has ended.
    bool Open() {
        auto done = std::make_shared<bool>(false);
        panel->StartRoutine([](PVPHubPanel* p, std::shared_ptr<bool> flag) -> Engine::Routine {
            co_await p->PushRoutine(std::make_shared<UIScreen::ScreenInfo>());
            *flag = true;
        }(panel, done));
        return Testing::StepUntilServed(world, [done] { return *done; });
    }
    // The sample data's league tables, which the served tournament names, loaded on the client.
    template <class T> static void LoadSample(T& table, const char* file) {
        std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/data/blueprints/" + file);
        std::stringstream text;
        text << in.rdbuf();
        TableRows::Reload(table, text.str());
    }
    void LoadLeagueTables() {
        LoadSample(CurrencyDataManager::Instance(), "db_Currency.json");
        LoadSample(PVPLeaderboardDataManager::Instance(), "db_PVPLeaderboard.json");
        LoadSample(PVPLeaderboardRewardDataManager::Instance(), "db_PVPLeaderboardReward.json");
        LoadSample(PVPLeaderboardRankRewardsDataManager::Instance(), "db_PVPLeaderboardRankRewards.json");
    }
    bool Logged(const std::string& prefix) const { return Count(prefix) > 0; }
    std::size_t Count(const std::string& prefix) const {
        std::size_t n = 0;
        for (const auto& line : journey) {
            n += line.rfind(prefix, 0) == 0;
        }
        return n;
    }
    std::vector<OrvCore::PopupHandle> Raised() const {
        std::vector<OrvCore::PopupHandle> raised = popups->Waiting(OrvCore::PopupPriority::Normal);
        raised.push_back(popups->currentPopupData());
        return raised;
    }
    bool Shown(const std::string& title, const std::string& body) const {
        for (const auto& popup : Raised()) {
            if (popup && popup->Title == title && popup->Body == body) {
                return true;
            }
        }
        return false;
    }

    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    Engine::Testing::World world;
    Testing::TestDevserver server;
    OrvCore::KQMultiplayer* bus = nullptr;
    SessionManager* sessions = nullptr;
    OrvCore::SimplePopupController* popups = nullptr;
    Engine::GameObject* hub = nullptr;
    PVPHubPanel* panel = nullptr;
    std::vector<std::string> journey;
    std::uint64_t token = 0;
};

// Collects what goes out on the critical channel while it lives.
struct CriticalLogs {
    std::vector<std::string> messages;
    std::uint64_t token = OrvDebug::AddCriticalMessageRecieved(
        [this](const std::string& condition, const std::string&, OrvDebug::CriticalLogType) {
            messages.push_back(condition);
        });
    ~CriticalLogs() { OrvDebug::RemoveCriticalMessageRecieved(token); }
    bool Contains(const std::string& text) const {
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }
};

TEST_F(PVPHubOpening, ARefusedJoinEndsTheOpeningWithItsPopupAndCriticalLog) {
    // The server's refusal: an error code on the join's message.
    server.Faults().Fail(std::string("/") + Multiplayer::KQUrls::JOIN_TOURNAMENT, 1, 200,
                         R"({"success": false, "data": [[2003, -111]]})");
    CriticalLogs critical;
    ASSERT_TRUE(Open());
    EXPECT_FALSE(OrvCore::KQMultiplayer::lastTournamentPlayerData) << "no record before the join";
    EXPECT_TRUE(Shown("!!ERR_FAILED_JOIN_TOURN", "!!ERR_CODE_111"));
    EXPECT_TRUE(critical.Contains("Failed to Join Tournament - Error code 111"));
    EXPECT_FALSE(Logged("pvp hub league ")) << "the hub is not filled";
}

TEST_F(PVPHubOpening, AFailedTournamentsRequestLeavesTheHubToCloseAfterItsIntro) {
    server.Faults().Fail(std::string("/") + Multiplayer::KQUrls::GET_TOURNAMENTS, 1, 200,
                         R"({"success": false, "data": [[2001, -2000]]})");
    // A player with a record: the opening goes past the join.
    OrvCore::KQMultiplayer::lastTournamentPlayerData = std::make_shared<QFTournamentPlayerData>();
    Engine::LogCapture log;
    ASSERT_TRUE(Open());
    EXPECT_TRUE(log.Contains("Failed to grab tournaments."));
    EXPECT_TRUE(panel->isTournamentOver);
    EXPECT_EQ(panel->val_Elo->text(), "");
    EXPECT_FALSE(Logged("pvp hub league "));
    panel->PostTween();
    EXPECT_TRUE(Shown("!!NO_ACTIVE_TOURN_TITLE", "!!NO_ACTIVE_TOURN_DESC"));
}

// The join goes through but the record is still missing after it: the opening ends with its own
// popup and critical log, before the battle log is fetched and without filling the hub.
TEST_F(PVPHubOpening, ARecordStillMissingAfterTheJoinEndsTheOpening) {
    // Both record requests, before and after the join, are refused.
    server.Faults().Fail(std::string("/") + Multiplayer::KQUrls::GET_PVP, 2, 200,
                         R"({"success": false, "data": [[2050, -1]]})");
    CriticalLogs critical;
    ASSERT_TRUE(Open());
    EXPECT_EQ(Count("request qf_tournament/r6/join_tournament/"), 1u);
    EXPECT_EQ(Count("request qf_tournament/r6/get_pvp/"), 2u);
    EXPECT_EQ(Count("request qf_tournament/r6/get_battle_log/"), 0u);
    EXPECT_TRUE(Shown("!!ERR_FAILED_GET_PVPDATA", "!!ERR_CODE_111"));
    EXPECT_TRUE(critical.Contains("Failed to GET PVPDATA - Error code 111"));
    EXPECT_FALSE(Logged("pvp hub league "));
    EXPECT_FALSE(panel->mLeagueTile) << "the tile is made only when the hub fills";
}

// The device remembers a higher league than the one the server puts a new player in: the opening
// plays the demotion on the tile made from its template and then remembers the served league.
TEST_F(PVPHubOpening, ALeagueRememberedOnTheDeviceThatIsNotTheServedOnePlaysTheChange) {
    TableRows::UnloadOnExit tables(CurrencyDataManager::Instance(), PVPLeaderboardDataManager::Instance(),
                                   PVPLeaderboardRewardDataManager::Instance(),
                                   PVPLeaderboardRankRewardsDataManager::Instance());
    LoadLeagueTables();
    Engine::SettingsStore::SetString(PVPLeaderboardData::kPrefsKey, "PVPLeague_Silver");
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Logged("pvp hub league PVPLeague_Bronze ")) << "a new player starts in the lowest league";
    ASSERT_TRUE(panel->mLeagueTile);
    EXPECT_EQ(panel->mLeagueTile->transform()->parent(), panel->leagueRoot->transform());
    EXPECT_TRUE(panel->mLeagueChangeAnimating);
    EXPECT_EQ(panel->mLeagueTile->LeagueName->text(), OrvCore::OrvLocalization::Get("!!PVP_LEAGUE_SILVER"))
        << "the remembered league shows first";
    EXPECT_EQ(Engine::SettingsStore::GetString(PVPLeaderboardData::kPrefsKey, ""), "PVPLeague_Bronze");
    ASSERT_TRUE(world.StepUntil([&] { return !panel->mLeagueChangeAnimating; }, 2000));
    EXPECT_EQ(panel->LeagueChangeText->text(), OrvCore::OrvLocalization::Get("!!PVP_LEAGUE_DOWN"));
    EXPECT_EQ(panel->mLeagueTile->LeagueName->text(), OrvCore::OrvLocalization::Get("!!PVP_LEAGUE_BRONZE"));
    Engine::SettingsStore::DeleteKey(PVPLeaderboardData::kPrefsKey);
}

// Each opening of the battle-log tab tells the server the log was read; the view is made and
// filled on the first opening only, and a tap on the open tab sends nothing.
TEST_F(PVPHubOpening, TheBattleLogTabMarksTheLogReadAtEachOpeningButIsMadeOnce) {
    TableRows::UnloadOnExit tables(CurrencyDataManager::Instance(), PVPLeaderboardDataManager::Instance(),
                                   PVPLeaderboardRewardDataManager::Instance(),
                                   PVPLeaderboardRankRewardsDataManager::Instance());
    LoadLeagueTables();
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Logged("pvp hub league "));
    const std::string mark = "request qf_tournament/r6/mark_battle_logs_as_read/";
    const auto openTab = [&](void (PVPHubPanel::*tap)(), const char* line, std::size_t times) {
        (panel->*tap)();
        return Testing::StepUntilServed(world, [&] { return Count(line) == times; });
    };
    ASSERT_TRUE(openTab(&PVPHubPanel::OnClickBattleLogTab, "pvp hub tab BattleLog", 1));
    EXPECT_EQ(Count(mark), 1u);
    PVPBattleLogList* made = panel->battleLogView.Get();
    ASSERT_NE(made, nullptr);
    panel->OnClickBattleLogTab();
    ASSERT_TRUE(openTab(&PVPHubPanel::OnClickRewardTab, "pvp hub tab Rewards", 1));
    EXPECT_EQ(Count(mark), 1u) << "the open tab tapped again sends nothing";
    ASSERT_TRUE(openTab(&PVPHubPanel::OnClickBattleLogTab, "pvp hub tab BattleLog", 2));
    EXPECT_EQ(Count(mark), 2u);
    EXPECT_EQ(panel->battleLogView.Get(), made);
    EXPECT_EQ(panel->BattleLogTab_Root->transform()->childCount(), 1);
}

// The opening ends through the bottom menu; while the menu refuses a change (one under way) the
// hub is queued directly, marked as a deep-link jump, rather than leaving nothing shown.
TEST_F(PVPHubOpening, WhileTheBottomMenuRefusesAChangeTheHubIsQueuedDirectly) {
    // An opening first, so the player has joined and the server hands out the battle log.
    ASSERT_TRUE(Open());
    ASSERT_FALSE(Raised().front() || Raised().back()) << "the opening went through";
    auto* ui = Engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    ui->Init();
    // The screen stack's start takes the registered screens afresh; the hub's goes back in.
    PVPScreens::RegisterTemplates();
    auto* menu = Engine::GameObject::Create("BottomMenu")->AddComponent<BottomMenuController>();
    menu->mMenuChangeInProgress = true;
    ASSERT_FALSE(menu->AcceptsMenuChange());
    std::vector<std::type_index> queued;
    const auto listener =
        ui->onScreenQueued.Subscribe([&](std::type_index type, bool) { queued.push_back(type); });
    PVPHubController::Instance().deepLinkJumpLocation = MenuType::Missions; // carried as "DeepLinkJump"
    PVPHubController::Instance().GetBattleLogAfterPVPGet();
    const bool reached = Testing::StepUntilServed(world, [&] { return !queued.empty(); });
    ui->onScreenQueued.Unsubscribe(listener);
    PVPHubController::Instance().deepLinkJumpLocation = MenuType::None;
    ASSERT_TRUE(reached) << "the hub was never queued";
    EXPECT_EQ(queued, (std::vector<std::type_index>{typeid(PVPHubPanel)}));
    world.Step(2);
    UIScreen* shown = ui->TopScreen();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_PrefabShortName, PVPHubPanel::PREFAB_NAME);
    EXPECT_FALSE(Logged("menu ")) << "the refused menu took no change";
    Engine::Object::Destroy(menu->gameObject());
    Engine::Object::Destroy(ui->gameObject());
}

} // namespace
