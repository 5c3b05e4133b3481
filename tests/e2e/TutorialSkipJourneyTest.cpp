// Skipping the first-run tutorial against the devserver: the reset, the progress and the
// characters are fetched again, and the run goes on to the front end, which walks to the league
// of the furthest quest, with no input held.
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "home/deeplinks/DeepLinkManager.h"
#include <gtest/gtest.h>

#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/SceneFlowManager.h"
#include "core/features/FeatureGateManager.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "ui/input/InputLock.h"

#include "SessionClient.h"

namespace {

using E2e::ClientRun;

class TutorialSkipJourney : public E2e::SessionRunTest {};

} // namespace

TEST_F(TutorialSkipJourney, TheSkipChainEndsOnTheFrontEndWithNoInputHeld) {
    ClientRun run(home, server.Url());
    ASSERT_TRUE(run.StepUntilReady());
    ASSERT_TRUE(run.StepUntil([&] { return run.ActiveScene() == "BattleScene"; }));
    TutorialPanel* panel = TutorialPanel::GetController();
    ASSERT_NE(panel, nullptr);
    // The run's deep-link walker, kept across the load as the game's persistent one is.
    Engine::GameObject* walker = Engine::GameObject::Create("DeepLinkManager");
    Engine::DontDestroyOnLoad(walker);
    auto* links = walker->AddComponent<DeepLinkManager>();
    panel->SkipTutorial();
    EXPECT_GE(InputLock::lockInputCount(), 1) << "held while the reset is under way";
    auto* flow = OrvCore::SceneFlowManager::Instance();
    auto* downloader = OrvCore::QFAssetBundleDownloader::GetInstance(false, false);
    ASSERT_NE(downloader, nullptr);
    ASSERT_TRUE(run.StepUntil([&] {
        return flow->GetReturnLocation() == OrvCore::SceneFlowManager::ReturnLocation::MainMenu ||
               run.ActiveScene() == "FrontEndScene";
    }));
    EXPECT_EQ(flow->GetReturnLocation(), OrvCore::SceneFlowManager::ReturnLocation::MainMenu)
        << "set before the front end loads";
    EXPECT_TRUE(downloader->IsAfterFTUEDownloadRequested());
    EXPECT_TRUE(downloader->IsSlideShowRequested());
    ASSERT_TRUE(run.StepUntil([&] { return run.ActiveScene() == "FrontEndScene"; }));
    // The jump to the furthest quest's league is prepared in the match and left for the front
    // end's home to walk.
    const QuestData* furthest = PlayerInfoScript::Instance()->SaveData.PVEProgressionData.FindFurthestQuest();
    ASSERT_NE(furthest, nullptr);
    EXPECT_EQ(links->jumpLog,
              std::vector<std::string>{"league " + furthest->LeagueID() + " quest " + furthest->ID()});
    ASSERT_NE(links->mLeagueToOpen, nullptr);
    EXPECT_EQ(links->mLeagueToOpen->ID(), furthest->LeagueID());
    EXPECT_EQ(flow->GetDeepLinkJumpLocation(), OrvCore::SceneFlowManager::ReturnLocation::MainMenu);
    for (const char* request :
         {"request kq_multiplayer/end_tutorial/", "request qf_userdata/reset_user_from_tutorial/"}) {
        EXPECT_TRUE(run.Journeyed(request)) << request;
    }
    int experience = 0;
    EXPECT_TRUE(
        PlayerInfoScript::Instance()->SaveData.PlayerData->GetExperience("TutorialEndMessage", experience));
    ASSERT_TRUE(run.StepUntil([] { return InputLock::lockInputCount() == 0; }));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// The server's reset of the player from the tutorial (3082) writes the saved state back as it is.
TEST_F(TutorialSkipJourney, TheResetWritesTheSavedStateBack) {
    ClientRun run(home, server.Url());
    ASSERT_TRUE(run.StepUntilReady());
    const std::string player = run.Manager()->PlayerID();
    PlayerInfoScript::Instance()->SaveData.PlayerData->SetExperience("ResetMarker");
    ASSERT_TRUE(OrvCore::KQMultiplayer::Instance()->UpdateMessagesHandler("[3082, 0]", 0.0));
    ASSERT_TRUE(run.StepUntil([&] {
        const auto saved = server.Store().Get("client_data:" + player);
        return saved && saved->find("ResetMarker") != std::string::npos;
    }));
}
