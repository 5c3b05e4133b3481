// A race's road through the server from a fresh account: the start and its reply, the end whose
// reply grants the rules file's rewards exactly once (also when the reply is lost and the end is
// sent again), and an end the server refuses, which shows its error and leads back to the front
// end with nothing granted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "campaign/tables/QuestDataManager.h"
#include "core/SceneFlowManager.h"
#include "core/data/OrvLocalization.h"
#include "devserver/CampaignRecord.h"
#include "devserver/EconomyRoutes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Json.h"
#include "session/KQDisconnectIndicator.h"
#include "server/bus/KQMultiplayer.h"
#include "ui/widgets/KQWaitIndicator.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/RewardManager.h"
#include "support/TestDevserver.h"
#include "teams/BattleServerController.h"
#include "teams/PostMatchUtils.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"

#include "SessionClient.h"

namespace {

using E2e::ClientRun;

class MatchJourney : public E2e::SessionRunTest {
protected:
    // The run's managers, and the loading scene on the way back.
    static void AddRunManagers(ClientRun& run) {
        run.world.AddScene("LoadingScreen", [](Engine::Scene&) {});
        E2e::AddRunManagers();
    }
    static int Count(const ClientRun& run, const std::string& line) {
        return int(std::count(run.journey.begin(), run.journey.end(), line));
    }
    Engine::Json::Object Holdings(const std::string& player) {
        return Devserver::LoadHoldings(server.Store(), Testing::TestDevserver::DefaultOptions(), player);
    }
    static std::string Stats(const char* drops = R"({\"SoftCurrency\":\"[3,12]\"})") {
        return std::string(R"({"playerScore":2,"opponentScore":-1,"bestTime":48.5,"trackDrops":")") + drops +
               R"(","perfectJumps":1,"perfectDrifts":0,"slimeBoosts":2})";
    }
    // Starts the first campaign race with the starter racer and waits for its reply.
    static void StartRace(ClientRun& run) {
        auto* bus = OrvCore::KQMultiplayer::Instance();
        // The first-run race's entry starts a match of its own at READY; its reply comes first.
        ASSERT_TRUE(run.StepUntil(
            [&] { return bus->GetMessageResponse(OrvCore::KQMPMessageType::START_MATCH) != nullptr; }));
        auto op = Multiplayer::Multiplayer::StartMatch(*run.Manager()->session, {"Character_1"}, "pve",
                                                       "Default", 0, "B1_CH1", "Q_B1_CH1_N1", {}, nullptr);
        bus->BlockTillMessage(OrvCore::KQMPMessageType::START_MATCH, nullptr, op);
        op->Execute();
        ASSERT_TRUE(run.StepUntil([&] { return !bus->IsBlocked() && op->Completed(); }));
    }
    static void EndRace(ClientRun& run, GameEndType end, int stars, const std::string& stats) {
        const QuestData* quest = QuestDataManager::GetDataWithDifficulty("Q_B1_CH1_N1", 0);
        ASSERT_NE(quest, nullptr);
        BattleServerController::OnMatchOver(end, stars, stats,
                                            {quest, {"Character_1", "Character_2"}, "b-1", 4200});
        auto* bus = OrvCore::KQMultiplayer::Instance();
        ASSERT_TRUE(run.StepUntil([&] {
            return !bus->IsBlocked() && (PostMatchUtils::resultReceived || PostMatchUtils::resultErrorCode);
        }));
    }
    static int Soft() {
        return PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount("SoftCurrency");
    }
};

} // namespace

TEST_F(MatchJourney, ARaceIsStartedAndEndedAndItsRewardsArriveOnceEvenWhenTheReplyIsLost) {
    ClientRun run(home, server.Url());
    AddRunManagers(run);
    ASSERT_TRUE(run.StepUntilReady());
    const std::string player = run.Manager()->PlayerID();
    const int softBefore = Soft();
    StartRace(run);
    EXPECT_TRUE(run.Journeyed("request qf_match/match/start_match/"));
    EXPECT_FALSE(PostMatchUtils::resultReceived);

    // The end's reply is lost once: the transfer sends the identical form again and the server
    // answers it from its kept reply.
    server.Faults().Cut("/qf_match/match/end_match/", 1);
    EndRace(run, GameEndType::win, 2, Stats());
    ASSERT_TRUE(PostMatchUtils::resultReceived);
    EXPECT_TRUE(PostMatchUtils::resultWin);
    EXPECT_EQ(PostMatchUtils::matchWarScore.value_or(0), 4200) << "the race's score, for the result screens";
    const auto& rewards = RewardManager::CurrentQuestRewards();
    EXPECT_EQ(rewards->XP, 20);
    ASSERT_EQ(rewards->BaseRewards.size(), 1u);
    EXPECT_EQ(rewards->TrackDropRewards.size(), 1u);
    ASSERT_TRUE(RewardManager::CharacterProgress());
    EXPECT_EQ(RewardManager::CharacterProgress()->at("Xp"), 420);

    const auto holdings = Holdings(player);
    EXPECT_EQ(holdings.at("currency").as_object().at("SoftCurrency"), 1000 + 150 + 3);
    EXPECT_EQ(holdings.at("characters").as_array().at(0).as_object().at("Xp"), 420);
    EXPECT_EQ(Soft(), softBefore + 153);
    const auto record =
        Devserver::Campaign::Load(server.Store(), Testing::TestDevserver::DefaultOptions(), player);
    EXPECT_EQ(record.at("difficulties").at("0").at("B1_CH1").at("quests").at("Q_B1_CH1_N1").at("played"), 1);

    // Leaving the race refreshes the progress and loads the front end.
    const int progressBefore = Count(run, "request pve/progress/");
    PostMatchUtils::Exit();
    ASSERT_TRUE(run.StepUntil([&] { return OrvCore::SceneFlowManager::Instance()->InFrontEnd(); }));
    EXPECT_EQ(Count(run, "request pve/progress/"), progressBefore + 1);
}

TEST_F(MatchJourney, AnEndWhoseRepliesKeepGettingLostIsRetriedFromItsPopupAndGrantsOnce) {
    ClientRun run(home, server.Url());
    AddRunManagers(run);
    ASSERT_TRUE(run.StepUntilReady());
    const std::string player = run.Manager()->PlayerID();
    StartRace(run);
    // Every send is served and its reply lost, until the player is asked.
    server.Faults().Cut("/qf_match/match/end_match/", -1);
    const QuestData* quest = QuestDataManager::GetDataWithDifficulty("Q_B1_CH1_N1", 0);
    BattleServerController::OnMatchOver(GameEndType::win, 2, Stats(),
                                        {quest, {"Character_1"}, "b-2", std::nullopt});
    ASSERT_TRUE(run.StepUntil([&] { return KQDisconnectIndicator::Instance()->IsShowing(); }));
    EXPECT_FALSE(PostMatchUtils::resultReceived);
    const auto granted = Holdings(player);
    EXPECT_EQ(granted.at("currency").as_object().at("SoftCurrency"), 1153)
        << "served once, however often sent";
    server.Faults().Clear();
    run.world.Step(30);
    // The run has no touch input: the retry button is pressed directly. Its label is the text
    // key or its text, whichever the popup was given.
    Engine::Button* retry = Engine::Testing::FindButtonByLabel("!!BUTTON_RETRY");
    if (!retry) {
        retry = Engine::Testing::FindButtonByLabel(OrvCore::OrvLocalization::Get("!!BUTTON_RETRY"));
    }
    ASSERT_NE(retry, nullptr);
    retry->onClick.Invoke();
    ASSERT_TRUE(run.StepUntil([&] { return PostMatchUtils::resultReceived; }));
    EXPECT_EQ(Holdings(player), granted);
    EXPECT_EQ(RewardManager::CurrentQuestRewards()->XP, 20);
    EXPECT_FALSE(PostMatchUtils::resultErrorCode);
}

TEST_F(MatchJourney, ARefusedEndShowsItsErrorGrantsNothingAndReturnsToTheFrontEnd) {
    ClientRun run(home, server.Url());
    AddRunManagers(run);
    ASSERT_TRUE(run.StepUntilReady());
    const std::string player = run.Manager()->PlayerID();
    StartRace(run);
    const auto before = Holdings(player);
    // A screen waiting for the result holds the input meanwhile.
    InputLock::Lock();
    // More coins picked than the track held: the server refuses the whole result.
    EndRace(run, GameEndType::win, 2, Stats(R"({\"SoftCurrency\":\"[13,12]\"})"));
    EXPECT_FALSE(PostMatchUtils::resultReceived);
    EXPECT_EQ(PostMatchUtils::resultErrorCode.value_or(0), -34);
    EXPECT_EQ(Holdings(player), before);
    ASSERT_TRUE(run.StepUntil([&] { return run.Popup("MATCH END ERROR"); }));
    EXPECT_FALSE(InputLock::IsLocked()) << "the error's button must answer";
    // Its only button leads home.
    auto* popups = OrvCore::SimplePopupController::Instance();
    ASSERT_NE(popups, nullptr);
    BattleServerController::MatchEndErrorHandler();
    ASSERT_TRUE(run.StepUntil([&] { return OrvCore::SceneFlowManager::Instance()->InFrontEnd(); }));
    EXPECT_EQ(OrvCore::SceneFlowManager::Instance()->GetReturnLocation(),
              OrvCore::SceneFlowManager::ReturnLocation::MainMenu);
}
