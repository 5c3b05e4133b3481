// The post-match screens of a battle mode, end to end against a development server: a test battle
// game plays campaign matches to chosen results and ends them through the match's end request. A
// won match shows the victory screen with its stars and rewards (granted once by the end), and a
// locked bag bought open is charged once; a lost one shows the defeat screen, whose try-again
// leads to the pre-match screen and whose exit leads home; a refused end keeps the screen waiting
// while the error popup leads home.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FirstRaceSkipped.h"
#include "SessionClient.h"
#include "core/SceneFlowManager.h"
#include "devserver/EconomyRoutes.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Scene.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Json.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/RewardManager.h"
#include "support/TestBattleGame.h"
#include "teams/PostMatchUtils.h"
#include "teams/postmatch/PostMatchScreens.h"
#include "ui/input/InputLock.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/popups/SimplePopupController.h"
#include "engine/ui/Text.h"
#include "ui/tweens/UITweenController.h"

namespace {

using E2e::ClientRun;

// The pre-match screen stands in here by its name: the run checks that try-again reaches it.
class PrematchStandIn : public UIScreen {
public:
    void Setup() override {}
};

class PostMatchRun : public E2e::SessionRunTest {
protected:
    PostMatchRun() : scratch("quillfen-postmatch") {
        // The health gate on: a win's stars are three less the player's racers knocked out.
        const std::filesystem::path data = scratch.path() / "data";
        std::filesystem::copy(Testing::TestDevserver::DataDir(), data, std::filesystem::copy_options::recursive);
        const auto gates = data / "blueprints" / "db_FeatureGates.json";
        std::ifstream in(gates);
        Engine::Json::Value rows =
            Engine::Json::Parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        in.close();
        for (auto& row : rows.as_array()) {
            if (row.as_object().at("id").as_string() == "gate_health_on") {
                row.as_object()["a"] = true;
            }
        }
        std::ofstream(gates, std::ios::trunc) << Engine::Json::Write(rows);
        options = Testing::TestDevserver::DefaultOptions();
        options.dataDir = data;
        options.logRequests = false;
        gameServer.emplace(options);
    }

    void SetUpRun(ClientRun& run) {
        run.world.AddScene("BattleScene", [](Engine::Scene&) { Testing::TestBattleGame::BuildScene(); });
        E2e::AddRunManagers();
        auto* root = Engine::GameObject::Create("ScreenManagers");
        Engine::DontDestroyOnLoad(root);
        Engine::GameObject::Create("PopupCamera", root->transform())->AddComponent<Engine::Camera>();
        Engine::GameObject::Create("BackButtonManager", root->transform())->AddComponent<BackButtonManager>();
        Engine::GameObject::Create("UIManager", root->transform())->AddComponent<UIManager>();
        ASSERT_TRUE(run.StepUntilReady());
        auto* bus = OrvCore::KQMultiplayer::Instance();
        // The first-run race's entry starts a match of its own at READY; its reply comes first.
        ASSERT_TRUE(run.StepUntil(
            [&] { return bus->GetMessageResponse(OrvCore::KQMPMessageType::START_MATCH) != nullptr; }));
    }

    // The session's ready loads the screen registry file; the layouts add their names after it.
    static void RegisterScreens() {
        RaceScreenLayouts::RegisterTemplates();
        PostMatchScreens::RegisterTemplates();
        if (!Engine::Resources::HasTemplate("UI/Test/PreMatch")) {
            Engine::Resources::RegisterTemplate("UI/Test/PreMatch", [] {
                Engine::GameObject* go = ScreenLayout::ScreenRoot("frontEnd_preMatch");
                go->AddComponent<PrematchStandIn>();
                return go;
            });
        }
        UIPrefabs::Paths["frontEnd_preMatch"] = "UI/Test/PreMatch";
    }

    // Starts the first campaign quest on the server and plays the test battle to the plan's end,
    // until the screen's sequence has ended.
    static void Play(ClientRun& run, Testing::TestBattleGame::Plan plan, bool start = true) {
        auto* bus = OrvCore::KQMultiplayer::Instance();
        if (start) {
            auto op = Multiplayer::Multiplayer::StartMatch(*run.Manager()->session, {"Character_1"}, "pve", "Default", 0,
                                                           "B1_CH1", "Q_B1_CH1_N1", {}, nullptr);
            bus->BlockTillMessage(OrvCore::KQMPMessageType::START_MATCH, nullptr, op);
            op->Execute();
            ASSERT_TRUE(run.StepUntil([&] { return !bus->IsBlocked() && op->Completed(); }));
        }
        RegisterScreens();
        Testing::TestBattleGame::next = plan;
        Testing::TestBattleGame::armed = true;
        run.world.LoadSceneNow("BattleScene");
    }
    static bool SequenceEnded() {
        auto* victory = PostMatchVictoryController::Open();
        auto* defeat = PostMatchDefeatController::Open();
        return (victory && victory->buttonsShown) || (defeat && defeat->buttonsShown);
    }
    static bool InFrontEnd(const ClientRun& run) { return run.ActiveScene() == "FrontEndScene"; }
    long long Amount(const std::string& player, const char* currency) {
        const auto holdings = Devserver::LoadHoldings(gameServer->Store(), options, player);
        const auto* value = holdings.at("currency").as_object().if_contains(currency);
        return value ? value->to_number<long long>() : 0;
    }
    static int Count(const ClientRun& run, const std::string& line) {
        return int(std::count(run.journey.begin(), run.journey.end(), line));
    }

    // A picture of the screen as the sequence left it, for a person to look at; it shows texts.
    void Picture(const char* name) const {
        const std::filesystem::path file = scratch.path() / name;
        std::vector<std::string> texts;
        EXPECT_TRUE(Engine::ScreenCapture::CaptureScreenshot(file.string(), &texts)) << name;
        EXPECT_TRUE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 0) << name;
        EXPECT_FALSE(texts.empty()) << name;
    }

    E2e::ScratchDir scratch;
    Devserver::ServerOptions options;
    std::optional<Testing::TestDevserver> gameServer;
};

TEST_F(PostMatchRun, AWinShowsItsStarsAndRewardsAndALockedBagIsBoughtOpenOnce) {
    ClientRun run(home, gameServer->Url());
    SetUpRun(run);
    const std::string player = run.Manager()->PlayerID();
    const long long softBefore = Amount(player, "SoftCurrency");
    Play(run, {true, 1});
    ASSERT_TRUE(run.StepUntil(SequenceEnded));
    // One star: the first bag open, two locked; the rules' first-time and base rewards.
    EXPECT_TRUE(run.Journeyed("postmatch victory stars=1 bags=1/3 rewards=2")) << ::testing::PrintToString(run.journey);
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_EQ(Amount(player, "SoftCurrency"), softBefore + 150) << "granted once by the end";
    auto* screen = PostMatchVictoryController::Open();
    ASSERT_NE(screen, nullptr);
    Picture("victory.png");
    ASSERT_EQ(screen->starLootScripts.size(), 3u);
    auto& bag = screen->starLootScripts[1];
    ASSERT_TRUE(bag && bag->isLocked && bag->unlockButton);
    EXPECT_TRUE(bag->unlockButton->gameObject()->activeInHierarchy());
    EXPECT_FALSE(screen->starLootScripts[0]->isLocked);

    // Two taps at once: one purchase, paid once.
    const long long hard = Amount(player, "HardCurrency");
    bag->unlockButton->onClick.Invoke();
    bag->unlockButton->onClick.Invoke();
    ASSERT_TRUE(run.StepUntil([&] { return !bag->isLocked; }));
    EXPECT_TRUE(run.Journeyed("postmatch bag 1 opened HardCurrency 5"));
    EXPECT_EQ(Count(run, "request qf_match/match/open_locked_loot_box/"), 1);
    EXPECT_EQ(Amount(player, "HardCurrency"), hard - 20 + 5);
    EXPECT_EQ(PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount("HardCurrency"), hard - 20 + 5);

    // The same bag again is refused and charges nothing.
    std::optional<bool> again;
    PostMatchUtils::PayToOpenLoot(1, [&](bool ok) { again = ok; });
    ASSERT_TRUE(run.StepUntil([&] { return again.has_value(); }));
    EXPECT_FALSE(*again);
    EXPECT_EQ(Amount(player, "HardCurrency"), hard - 15);
    EXPECT_EQ(Amount(player, "SoftCurrency"), softBefore + 150);

    screen->OnClickExit();
    ASSERT_TRUE(run.StepUntil([&] { return InFrontEnd(run); }));
    EXPECT_TRUE(run.Journeyed("postmatch leave continue"));
}

TEST_F(PostMatchRun, ALossShowsTheTeamAndTryAgainMarksTheRetryOnTheWayBackAndExitTheHome) {
    ClientRun run(home, gameServer->Url());
    SetUpRun(run);
    Play(run, {false, 0});
    ASSERT_TRUE(run.StepUntil(SequenceEnded));
    EXPECT_TRUE(run.Journeyed("postmatch defeat tiles=3")) << ::testing::PrintToString(run.journey);
    EXPECT_FALSE(InputLock::IsLocked());
    auto* defeat = PostMatchDefeatController::Open();
    ASSERT_NE(defeat, nullptr);
    Picture("defeat.png");
    defeat->OnTapTryAgain();
    // Back in the front end the campaign match to come is a retry; the player picks it again.
    ASSERT_TRUE(run.StepUntil([&] { return InFrontEnd(run); }));
    EXPECT_TRUE(PlayerInfoScript::Instance()->StateData.IsPVERetry);
    EXPECT_FALSE(run.Journeyed("screen push frontEnd_preMatch"));

    Play(run, {false, 0});
    ASSERT_TRUE(run.StepUntil(SequenceEnded));
    PostMatchDefeatController::Open()->OnTapExit();
    ASSERT_TRUE(run.StepUntil([&] { return InFrontEnd(run); }));
    EXPECT_EQ(Count(run, "postmatch leave tryagain"), 1);
    EXPECT_EQ(Count(run, "postmatch leave exit"), 1);
}

// A refused end delivers no result: the screen keeps waiting without buttons, and the error
// popup's one button is the way home.
TEST_F(PostMatchRun, ARefusedEndWaitsWhileTheErrorPopupLeadsHome) {
    ClientRun run(home, gameServer->Url());
    SetUpRun(run);
    const std::string player = run.Manager()->PlayerID();
    const long long softBefore = Amount(player, "SoftCurrency");
    // No match was started on the server: it refuses the end.
    Play(run, {true, 2}, false);
    auto* popups =
        OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance() : nullptr;
    ASSERT_NE(popups, nullptr);
    ASSERT_TRUE(run.StepUntil([&] {
        return popups->currentPopupData() && popups->currentPopupData()->Title == "MATCH END ERROR";
    }));
    EXPECT_TRUE(PostMatchUtils::resultErrorCode.has_value());
    EXPECT_FALSE(InputLock::IsLocked()) << "the popup's button must answer";
    run.world.StepSeconds(3.0f);
    auto* screen = PostMatchVictoryController::Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->buttonsShown) << "no result, no buttons";
    EXPECT_FALSE(screen->buttons_Root->activeInHierarchy());
    EXPECT_TRUE(screen->starLootScripts.empty()) << "nothing was won to show";
    EXPECT_EQ(Amount(player, "SoftCurrency"), softBefore);
    popups->OnClickYes();
    ASSERT_TRUE(run.StepUntil([&] { return InFrontEnd(run); }));
}

} // namespace
