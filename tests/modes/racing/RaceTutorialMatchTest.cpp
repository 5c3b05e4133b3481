// The race as the tutorial's match: a pause holds the race, a steer wait is met by the player's
// steering, a QTE frozen by stopped time is finished for the player, the turbo waits for its step,
// and the match flags do not outlive the race.
#include <gtest/gtest.h>

#include <string>

#include "campaign/tables/QuestDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Time.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/controller/RaceTutorialMatch.h"
#include "modes/racing/hud/RaceHudWidgets.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/qte/ZUUIQTEJudge.h"
#include "modes/racing/race/RacingGame.h"
#include "support/RaceHarness.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/InputLock.h"

namespace {

using State = BattleGameZU::GameState;
constexpr float kFrame = Engine::Testing::World::kFrame;

// Nothing in the rows names a next state: once the steer wait of S1 is met, the block goes on to
// S2. The entry calls of S2 undo those of S1, so the tests read its effects to see that the step
// was taken.
constexpr const char* kRows = R"json([
  {"State": "S1", "Block": "S", "PopupType": "Stay",
   "EntryFunctionCall": "PauseBattle;PauseTime;WaitForRightSteer"},
  {"State": "S2", "PopupType": "Stay", "EndState": true,
   "EntryFunctionCall": "UnpauseTime;UnpauseBattle;AllowTurbo;TurnOnTutorialTapDisplay"}
])json";

// The tutorial state, input lock, time scale and current quest are all reached through static
// members, so they would carry over from test to test. Both ends of the fixture reset them, except
// the quest and the time scale, which only TearDown puts back.
class RaceTutorialMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputLock::ForceUnlock();
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), kRows);
        // Set after ResetForTests, and set again wherever a test resets the tutorial and starts
        // the block once more.
        TutorialController::sFTUEComplete = true;
    }
    void TearDown() override {
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), "[]");
        // A test that fails while S1 is active stops with the time scale at 0, which would freeze
        // the tests that follow.
        Engine::Time::SetTimeScale(1.0f);
        InputLock::ForceUnlock();
        // A test may have pointed this at a QuestData on its own stack, so it must not stay set
        // after the test body returns.
        BattleGameZU::currentQuestData = nullptr;
    }
};

TEST_F(RaceTutorialMatchTest, APauseHoldsTheRaceUntilTheAwaitedSteer) {
    RaceTesting::RaceHarness h(RaceTesting::GoldenRace());
    BattleGameZU* controller = BattleGameZU::Instance();
    ASSERT_EQ(TutorialController::GetMatch(), &controller->TutorialMatch()) << "the race joins at its set-up";
    // The turbo is switched off by hand, so finding it on later can only come from the AllowTurbo
    // call in S2.
    controller->AllowTurbo(false);

    ASSERT_TRUE(TutorialController::StartTutorialBlock("S", false));
    // Starting the block does not promise that S1 is active at once, so up to three frames are
    // given for it.
    for (int i = 0; i < 3 && !TutorialController::IsStateActive("S1"); ++i) {
        h.Step(kFrame);
    }
    ASSERT_TRUE(TutorialController::IsBattlePaused);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // The state is moved while paused. StartRace would go on to Racing within a frame or so, and
    // its staying put shows that the pause holds the controller and not just the karts.
    controller->SetGameState(State::StartRace);
    h.Step(kFrame);
    EXPECT_EQ(controller->GetCurrentGameState(), State::StartRace) << "a paused race does not move on";

    // Too little, and the wrong way, do not count.
    for (float position : {0.2f, -0.9f}) {
        // 0.2 is to the right but too short, and -0.9 is long enough but to the left. The 0.8 set
        // afterwards passes both conditions.
        controller->PlayerCar()->SteeringPosition = position;
        h.Step(kFrame);
        EXPECT_TRUE(TutorialController::IsStateActive("S1")) << position;
    }
    controller->PlayerCar()->SteeringPosition = 0.8f;
    h.Step(kFrame);
    EXPECT_FALSE(TutorialController::IsBattlePaused);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(controller->allowTurboButton) << "the turbo is allowed by its step";
    EXPECT_TRUE(controller->TutorialMatch().TapScreenDisplayShown());
    // The step that met the wait only lifted the pause; the held StartRace turns into Racing on
    // the next one.
    h.Step(kFrame);
    EXPECT_EQ(controller->GetCurrentGameState(), State::Racing);
}

// With the HUD, its steering widget sets how far the steer must go; with touch steering any touch
// on the steering area meets the wait, whichever side it lands on.
TEST_F(RaceTutorialMatchTest, TheHudsThresholdOrAnyTouchMeetsTheSteerWait) {
    // Each pass builds its own harness and controller, so the pointers fetched below are valid for
    // that pass only.
    for (const bool byTouch : {false, true}) {
        SCOPED_TRACE(byTouch ? "touch" : "steer");
        RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
        setup.hud = true;
        RaceTesting::RaceHarness h(setup);
        BattleGameZU* controller = BattleGameZU::Instance();
        ASSERT_TRUE(SteeringUI::HasInstance());
        SteeringUI* steering = SteeringUI::Instance();
        ASSERT_FALSE(steering->TiltSteeringEnabled);
        // 0.9 lies above the 0.8 that is enough without the HUD, so a steer of 0.8 now shows which
        // threshold is in use.
        steering->TutorialSteerThreshold = 0.9f;
        ASSERT_TRUE(TutorialController::StartTutorialBlock("S", false));
        for (int i = 0; i < 3 && !TutorialController::IsStateActive("S1"); ++i) {
            h.Step(kFrame);
        }
        ASSERT_TRUE(TutorialController::IsStateActive("S1"));
        // The wait is signed: 1 asks for a steer to the right, and 0 means that nothing is
        // awaited.
        EXPECT_EQ(steering->mWaitingForTutorialSteer, 1);
        if (byTouch) {
            // Shown by hand, so that the tap can be seen to hide it.
            steering->TiltTutorialParent->SetActive(true);
            ASSERT_TRUE(Engine::Testing::Tap(steering->gameObject()));
            EXPECT_FALSE(steering->TiltTutorialParent->activeSelf());
            EXPECT_EQ(steering->mWaitingForTutorialSteer, 0);
        } else {
            controller->PlayerCar()->SteeringPosition = 0.8f; // past the default, short of 0.9
            h.Step(kFrame);
            EXPECT_TRUE(TutorialController::IsStateActive("S1"));
            controller->PlayerCar()->SteeringPosition = 0.95f;
            h.Step(kFrame);
        }
        // The touch branch has taken no step since its tap, so the tap itself must have ended S1.
        EXPECT_FALSE(TutorialController::IsStateActive("S1"));
        EXPECT_FALSE(TutorialController::IsBattlePaused);
        h.Step(kFrame);
        EXPECT_EQ(controller->TutorialMatch().SteerWaitDirection(), 0);
        // The second pass starts the same block, so the progress of this one is wiped and the rows
        // are loaded again.
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), kRows);
        TutorialController::sFTUEComplete = true;
    }
}

TEST_F(RaceTutorialMatchTest, AQTEFrozenByStoppedTimeIsFinishedForThePlayer) {
    RaceTesting::RaceHarness h(RaceTesting::GoldenRace());
    BattleGameZU* controller = BattleGameZU::Instance();
    controller->SetGameState(State::Racing);
    h.race().StartRace();
    ZUProto::ZUUIQTEJudge* judge = h.race().QTE().judge;
    for (int i = 0; i < 600 && !judge->IsShowingQTE(); ++i) {
        h.Step(kFrame);
    }
    ASSERT_TRUE(judge->IsShowingQTE());
    TutorialController::RunActions({"PauseTime"});
    for (int i = 0; i < 30; ++i) {
        h.Step(kFrame);
    }
    ASSERT_TRUE(judge->IsShowingQTE()) << "stopped time holds the QTE";
    // The finish is asked for while time is still stopped, and a single step then has to close the
    // QTE.
    TutorialController::RunActions({"FinishQTE", "UnpauseTime"});
    h.Step(kFrame);
    EXPECT_FALSE(judge->IsShowingQTE());
    // The grade is left open. The sum of 1 says that the forced finish is counted once, neither
    // dropped nor counted twice.
    EXPECT_EQ(controller->GetNumQTEGreats() + controller->GetNumQTEGoods() + controller->GetNumQTEMisses(),
              1);
}

TEST_F(RaceTutorialMatchTest, TheMatchFlagsAndTimeScaleDoNotOutliveTheRace) {
    QuestData quest;
    quest.sta = "100,200,300";
    struct Case {
        const char* how;
        bool finish;
    };
    // A race can end in two ways, by running to its finish or by losing its controller halfway,
    // and both must leave the tutorial's static state as it was before the race.
    for (const Case& c : {Case{"race over", true}, Case{"race left", false}}) {
        SCOPED_TRACE(c.how);
        BattleGameZU::currentQuestData = &quest;
        RaceTesting::RaceSetup setup = RaceTesting::GoldenRace();
        setup.taps = {{80.0f}};
        setup.hud = true;
        RaceTesting::RaceHarness h(setup);
        BattleGameZU* controller = BattleGameZU::Instance();
        controller->SetGameState(State::Racing);
        // A step left input off; the race still runs to its end.
        TutorialController::IsBattleUserInputDisabled = true;
        if (c.finish) {
            ASSERT_TRUE(h.Run().over);
            h.Step(kFrame);
            ASSERT_EQ(controller->GetCurrentGameState(), State::WinLoseSequence);
        } else {
            // The race is left at its worst moment, with battle and time both stopped. The
            // controller is destroyed at once and no frame follows, so the clean-up has to happen
            // within its destruction.
            TutorialController::RunActions({"PauseBattle", "PauseTime"});
            Engine::Object::DestroyImmediate(controller);
        }
        EXPECT_EQ(TutorialController::GetMatch(), nullptr);
        EXPECT_FALSE(TutorialController::IsBattlePaused);
        EXPECT_FALSE(TutorialController::IsBattleUserInputDisabled);
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
        if (c.finish) {
            // Only the finished race still has a controller to restart; in the other case it has
            // been destroyed.
            controller->RestartRace();
            h.Step(kFrame);
            EXPECT_EQ(TutorialController::GetMatch(), &controller->TutorialMatch())
                << "a restart joins again";
        }
    }
}

} // namespace
