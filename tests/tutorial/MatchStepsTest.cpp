/*
 * Runs a small tutorial block against a recording match and checks what its steps ask of the
 * match, how a steer moves it on and what is left once it ends. The rows are loaded into the data
 * manager, StartTutorialBlock enters R1, and OnTutorialSteer feeds in the player's input. The
 * controller, its data, the input lock and the time scale are shared by the whole process, so the
 * fixture resets state before and after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects/Time.h"
#include "engine/testing/World.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "session/tutorial/ITutorialMatch.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/InputLock.h"

namespace {

// Records what the steps ask of the match.
class RecordingMatch : public ITutorialMatch {
public:
    void FinishQTEInTutorial() override { calls.push_back("qte"); }
    void UseTurbo() override { calls.push_back("turbo"); }
    void AllowTurbo(bool allow) override { calls.push_back(allow ? "allow turbo" : "refuse turbo"); }
    void ShowTapScreenDisplay(bool show) override { calls.push_back(show ? "tap on" : "tap off"); }
    void SetPlayerVehicleAudio(bool on) override { calls.push_back(on ? "audio on" : "audio off"); }
    void WaitForTutorialSteer(int direction) override {
        calls.push_back("steer " + std::to_string(direction));
    }
    std::vector<std::string> calls;
};

// Entry calls are separated by semicolons and run in order. R1 pauses and waits for a left steer;
// R2 undoes both pauses before it turns to the match.
constexpr const char* kRace = R"json([
  {"State": "R1", "Block": "R", "PopupType": "Stay", "Text": "Steer",
   "EntryFunctionCall": "PauseBattle;PauseTime;TurnOffVehicleAudio;WaitForLeftSteer"},
  {"State": "R2", "PopupType": "Stay", "EndState": true,
   "EntryFunctionCall": "UnpauseTime;UnpauseBattle;AllowTurbo;TriggerTurbo;FinishQTE"}
])json";

class MatchStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputLock::ForceUnlock();
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), kRace);
        TutorialController::SetMatch(&match);
    }
    void TearDown() override {
        TutorialController::ResetForTests();
        // An empty table keeps block R from reaching tests that run later in the same process.
        TableRows::Reload(TutorialDataManager::Instance(), "[]");
        InputLock::ForceUnlock();
    }
    // Leaves R1 active with the battle paused and time stopped. A failed ASSERT in here returns
    // from this helper alone, not from the test that called it.
    void StartPaused() {
        ASSERT_TRUE(TutorialController::StartTutorialBlock("R", false));
        world.Step(2);
        ASSERT_TRUE(TutorialController::IsStateActive("R1"));
        ASSERT_TRUE(TutorialController::IsBattlePaused);
        ASSERT_EQ(Engine::Time::timeScale(), 0.0f);
    }
    Engine::Testing::World world;
    // SetMatch receives this object's address, so it has to outlive the steps that call it.
    RecordingMatch match;
};

TEST_F(MatchStepsTest, RaceStepsReachTheMatchAndASteerAdvancesItsStep) {
    StartPaused();
    // R1 has four entry calls but two records: both pauses act on the controller and the time
    // scale, not on the match. Left is -1.
    EXPECT_EQ(match.calls, (std::vector<std::string>{"audio off", "steer -1"}));
    TutorialController::OnTutorialSteer(1);
    EXPECT_TRUE(TutorialController::IsStateActive("R1")) << "a steer the other way does nothing";
    TutorialController::OnTutorialSteer(-1);
    ASSERT_TRUE(TutorialController::IsStateActive("R2"));
    EXPECT_FALSE(TutorialController::IsBattlePaused);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // The list keeps growing across steps, so R1's two records come first. R2 adds three, with
    // turbo allowed before it is used.
    EXPECT_EQ(match.calls,
              (std::vector<std::string>{"audio off", "steer -1", "allow turbo", "turbo", "qte"}));
}

TEST_F(MatchStepsTest, PauseAndTimeScaleDoNotOutliveTheTutorialOrTheMatch) {
    struct Case {
        const char* how;
        void (*end)();
    };
    for (const Case& c : {Case{"stop", [] { TutorialController::StopTutorial(); }},
                          Case{"cancel", [] { TutorialController::CancelTutorial(); }},
                          Case{"skip", [] { TutorialController::DebugCompleteAllTutorials(false); }},
                          Case{"match end", [] { TutorialController::SetMatch(nullptr); }}}) {
        // The match is set again and the block's progress cleared for each way of ending, so that
        // R can start anew after the previous round.
        TutorialController::SetMatch(&match);
        TutorialController::ResetTutorialBlockProgress("R");
        StartPaused();
        // Raised by hand so that the check after the ending has a true value to see cleared.
        TutorialController::IsBattleUserInputDisabled = true;
        c.end();
        EXPECT_FALSE(TutorialController::IsBattlePaused) << c.how;
        EXPECT_FALSE(TutorialController::IsBattleUserInputDisabled) << c.how;
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f) << c.how;
        // Ends the tutorial whichever way the round went; a steer wait that survived would then
        // show itself by moving on to R2.
        TutorialController::StopTutorial();
        TutorialController::OnTutorialSteer(-1);
        EXPECT_FALSE(TutorialController::IsStateActive("R2")) << "the steer wait went with it: " << c.how;
        EXPECT_EQ(InputLock::lockInputCount(), 0) << c.how;
    }
}

TEST_F(MatchStepsTest, ASteerAfterItsStepHasGoneIsDropped) {
    StartPaused();
    TutorialController::AdvanceToState("R2");
    // This is the direction R1 waited for, so it is the change of step, not a wrong direction,
    // that makes the steer void.
    TutorialController::OnTutorialSteer(-1);
    EXPECT_TRUE(TutorialController::IsStateActive("R2"));
}

// The battle steps ask nothing of the race: they act on the battle scene's match alone.
TEST_F(MatchStepsTest, BattleStepsLeaveTheRaceAlone) {
    TutorialController::RunActions({"SetCantLose(user, 0, true)", "ChargeAllPlayerAbility"});
    EXPECT_TRUE(match.calls.empty());
    // The recorder still exists but is detached, so a FinishQTE that reached it would show up as
    // "qte".
    TutorialController::SetMatch(nullptr);
    TutorialController::RunActions({"FinishQTE"});
    EXPECT_TRUE(match.calls.empty()) << "without a match the race steps do nothing";
}

} // namespace
