// The step functions of the front end's screens as rows name them: each answers as its row says
// when its screen is not set up, the slider routines refuse a wrong count of pieces with their
// error, and the legal popup's step waits for the popup to report back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "support/TableRows.h"
#include "teams/prematch/PreMatchController.h"
#include "tutorial/TutorialController.h"
#include "tutorial/narrative/NarrativeController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/UIToolTipController.h"

namespace {

// Supplies a live controller, on which started routines can be counted, and a way to ask a single
// step function through a row.
class FlowStepsTest : public ::testing::Test {
protected:
    // The input lock is global, so it is released on both sides of a test. The reset comes before
    // the controller is created, so the new component starts from cleared static state.
    void SetUp() override {
        InputLock::ForceUnlock();
        TutorialController::ResetForTests();
        controller = Engine::GameObject::Create("TutorialController")->AddComponent<TutorialController>();
    }
    void TearDown() override {
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), "[]");
        InputLock::ForceUnlock();
    }
    // Whether the condition call holds, asked as a row's start condition.
    static bool Holds(const std::string& call) {
        // Same one-row table as for module conditions, but the text goes into the start condition.
        // The call is pasted in unescaped, so it must not contain a double quote.
        TableRows::Reload(TutorialDataManager::Instance(),
                          R"([{"State": "C1", "Block": "C", "PopupType": "Stay", "ShouldStartFunctionCall": ")" + call +
                              "\"}]");
        const TutorialState* state = TutorialDataManager::Instance().GetData("C1", true);
        // A missing row also answers false here, so a false result does not by itself prove that
        // the function ran.
        return state && TutorialController::ShouldStart(*state);
    }
    Engine::Testing::World world;
    TutorialController* controller = nullptr;
};

TEST_F(FlowStepsTest, ConditionsAnswerAsTheirRowSaysWithTheirScreenNotSetUp) {
    // The presentation pairs answer in opposite ways: with no screen, "Start" is false and "End"
    // is true. A row that waits for an end is therefore not held up by a screen that never opened,
    // while one that waits for a start keeps waiting.
    const struct {
        const char* call;
        bool holds;
    } cases[] = {
        {"IsRecruitPresentationStart", false},
        {"IsRecruitPresentationEnd", true},
        {"IsEnhancePresentationStart", false},
        {"IsEnhancePresentationEnd", true},
        {"PresentationNotWaitingForAdvance", true},
        {"IsLevelUpPresentationStart", false},
        {"IsLevelUpPresentationEnd", true},
        {"IsCurrentAbilityUpgradable", false},
        {"IsAbilityUpgradePresentationStart", false},
        {"IsAbilityUpgradePresentationEnd", true},
        {"IsNoEquippableGear", true},
        {"NoEquipPopup", true},
        {"CheckPreSelected(LevelUpgradable)", false},
        {"CheckPreSelected(Nonsense)", false},
        {"IsStillSSInjured", true},
        {"IsLegalPopupComplete", false},
        {"HomeButtonNotActive", true},
        {"IsMenuReady(Main)", true},
        {"IsTargetObjectExist(NoSuchState)", false},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case ties a "not found" line to its own call. This matters for
        // the cases that expect false, where a misspelt name could give the same answer.
        Engine::LogCapture capture;
        EXPECT_EQ(Holds(c.call), c.holds) << c.call;
        EXPECT_FALSE(capture.Contains("not found")) << c.call << " is no step function";
    }
    EXPECT_FALSE(TutorialController::IsReachedTargetLevel(std::string("1")));
    EXPECT_FALSE(TutorialController::IsBottomMenuAnimationFinished());
    // There is no result to compare; the call just has to return.
    TutorialController::JumpToMenu(std::string("Roster, x")); // no bottom menu: nothing happens
}

TEST_F(FlowStepsTest, TheLegalPopupsStepHoldsOnceThePopupHasReportedBack) {
    EXPECT_FALSE(Holds("IsLegalPopupComplete"));
    // Set by hand in place of the popup's report. The row is asked before and after, so the flag
    // is the one thing that changes the answer.
    TutorialController::isLegalPopupDone = true;
    EXPECT_TRUE(Holds("IsLegalPopupComplete")) << "reported back, and no popup is set up";
    TutorialController::isLegalPopupDone = false;
}

TEST_F(FlowStepsTest, TheSliderRoutinesNeedTheirPiecesAndSayWhenTheCountIsWrong) {
    // The error and the start are separate columns because they do not exclude each other: four
    // pieces for ForceSetSlider log the error and the routine still starts, while two pieces log
    // it and start nothing.
    const struct {
        const char* call;
        const char* error; // nullptr: none
        bool started;
    } cases[] = {
        {"ForceSetSlider(a, b)", "Expected 3 parameters for ForceSetSlider.", false},
        {"ForceSetSlider(a,b)", "Expected 3 parameters for ForceSetSlider.", false},
        {"ForceSetSlider(a, b, 5)", nullptr, true},
        {"ForceSetSlider(a, b, 5, 6)", "Expected 3 parameters for ForceSetSlider.", true},
        {"ForceLevelUp(a)", "Expected 2 parameters for ForceSetSlider.", false},
        {"ForceLevelUp(a, b)", nullptr, true},
        {"ForceLevelUp", "Expected 2 parameters for ForceSetSlider.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // A routine started by the previous case is still waiting for its targets. Left running,
        // it would raise the count below to 2.
        controller->StopAllRoutines();
        Engine::LogCapture capture;
        TutorialController::RunActions({c.call});
        // First checks whether any count error was logged at all, which also covers the cases that
        // expect none; the exact text is compared afterwards.
        EXPECT_EQ(capture.Contains("Expected "), c.error != nullptr);
        if (c.error) {
            EXPECT_TRUE(capture.Contains(c.error));
        }
        // The routine waits for its targets without limit.
        world.Step(3);
        // Read after three frames, so a routine that started and ended at once would show up as 0.
        EXPECT_EQ(controller->RunningRoutineCount(), c.started ? 1 : 0);
    }
    controller->StopAllRoutines();
}

TEST_F(FlowStepsTest, AFailedConditionWithATipKeyShowsTheTipAndStopsTheStep) {
    // The tooltip is built before either row starts, so the inactive check for C1 looks at a real
    // tooltip that stayed hidden.
    UIToolTipController* tips = PopupLayouts::BuildToolTip();
    TutorialPanel::GetController();
    // Both rows ask the same condition and differ in the tip key, which decides whether a failure
    // stops the step.
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "C1", "Block": "C", "PopupType": "Stay", "EntryFunctionCall": "CheckCondition([IsFTUEComplete:false])"},
      {"State": "D1", "Block": "D", "PopupType": "Stay",
       "EntryFunctionCall": "CheckCondition([IsFTUEComplete:false], TIP_KEY)"}
    ])json");
    // Makes [IsFTUEComplete:false] fail in both rows.
    TutorialController::sFTUEComplete = true;
    ASSERT_TRUE(TutorialController::StartTutorial("C1"));
    EXPECT_TRUE(TutorialController::IsStateActive("C1")) << "no tip to show: nothing happens";
    EXPECT_FALSE(tips->IsActive());
    // Ends C1 first, so that the empty active state checked below is the result of D1.
    TutorialController::StopTutorial();

    Engine::GameObject* holder = Engine::GameObject::Create("ShowMeHolder");
    // The anchor for the tip. It is set just before D1 because showing the tip clears it.
    TutorialController::toolTipRoot.Reset(holder);
    ASSERT_TRUE(TutorialController::StartTutorial("D1"));
    // StartTutorial returned true, yet no state is active: the entry call ran inside it, failed
    // its condition and closed the step, which is marked Done. No frame is stepped in between.
    EXPECT_EQ(TutorialController::GetActiveState(), nullptr);
    EXPECT_EQ(TutorialDataManager::Instance().GetData("D1")->State, TutorialPhase::Done);
    EXPECT_TRUE(tips->IsActive());
    // Compared through the localisation lookup, so the check does not depend on what the key
    // translates to.
    EXPECT_EQ(tips->textOrigin, OrvCore::OrvLocalization::Get("TIP_KEY"));
    EXPECT_FALSE(TutorialController::toolTipRoot) << "the anchor is used once";
    TutorialController::sFTUEComplete.reset();
}

TEST_F(FlowStepsTest, ANarrativeStepWithoutAnIdPlaysNothing) {
    // A controller is present, so the calls cannot stay silent merely because there is nothing to
    // play a narrative.
    Engine::GameObject::Create("Narratives")->AddComponent<NarrativeController>();
    // Three ways to leave the ID out: no brackets, empty brackets and blanks only. The blank one
    // would look for a narrative named by spaces if it were not trimmed.
    for (const char* call : {"PlayNarrative", "PlayNarrative()", "PlayNarrative(  )"}) {
        Engine::LogCapture capture;
        TutorialController::RunActions({call});
        world.Step(2);
        EXPECT_FALSE(TutorialController::TutorialNarrativeActive) << call;
        EXPECT_FALSE(capture.Contains("no narrative row")) << call << " looked for a narrative";
    }
}

TEST_F(FlowStepsTest, ActionsWithTheirScreenClosedChangeNothing) {
    Engine::LogCapture capture;
    // Some names appear with and without an argument, or with an ID for which nothing is set up
    // here. The check is that the names resolve and two frames pass without a "not found" line.
    TutorialController::RunActions({"OpenRankupPopup(x)", "CloseRankupPopup", "ShowBackStage", "HideBackStage",
                                    "TutorialMissionScroll(FTUE_FirstWin)", "TrainingMissionScroll(FTUE_FirstWin)",
                                    "CenteringChapterTile(B1_CH1)", "CenteringChapterTile", "CenteringNewBuildingTile(HQ)",
                                    "CheckForUnlocks", "CenteringEmptyCitySlot(HQ)", "CenteringCitySlot(HQ)"});
    world.Step(2);
    EXPECT_FALSE(capture.Contains("not found")) << "every one of them is a step function";
}

// A row hands the first-run battle to the pre-match screen's sequence: the battle is counted once,
// only after the named block is complete.
TEST_F(FlowStepsTest, TheFirstRunBattleStepWaitsForItsBlockThenCountsTheBattleOnce) {
    // Copies the hooks when constructed and puts them back on leaving the test, including through
    // a failed ASSERT. The replacements capture local variables by reference, so they must not
    // stay installed after the test.
    struct Restore {
        PreMatchController::StartHooks saved = PreMatchController::Hooks();
        ~Restore() { PreMatchController::Hooks() = saved; }
    } restore;
    bool blockDone = false;
    int counted = 0;
    std::vector<std::string> asked;
    PreMatchController::Hooks().blockComplete = [&](const std::string& block) {
        asked.push_back(block);
        return blockDone;
    };
    PreMatchController::Hooks().countBattle = [&] { ++counted; };
    {
        // The scope ends the capture before the real run. Without a block name the call logs its
        // complaint and starts no routine.
        Engine::LogCapture capture;
        TutorialController::RunActions({"LoadBattleSceneSequenceInFTUE"});
        EXPECT_TRUE(capture.Contains("needs a tutorial block"));
    }
    EXPECT_EQ(controller->RunningRoutineCount(), 0);
    TutorialController::RunActions({"LoadBattleSceneSequenceInFTUE(Race1)"});
    // The routine keeps asking about the block from frame to frame, and the recorded names prove
    // that it passes on "Race1" unchanged.
    world.Step(3);
    EXPECT_EQ(counted, 0) << "the block is not complete yet";
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), "Race1");
    blockDone = true;
    world.Step(3);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(controller->RunningRoutineCount(), 0) << "the sequence has ended";
    // Extra frames after the end, to catch a second count.
    world.Step(3);
    EXPECT_EQ(counted, 1);
}

// The flow's jumps set the step the next advance enters: a gate's jump only with its gate on and
// a row to go to, a switch to the start of the block its condition picks (and its log line).
TEST_F(FlowStepsTest, TheJumpsSetTheNextStepOnlyWhenTheyHaveOneToGoTo) {
    // One gate is on and one is off, so the same target row T2 can be asked for through both.
    TableRows::Reload(
        FeatureGateDataManager::Instance(),
        R"([{"id": "gate_chat_access_manager", "a": true, "f": false}, {"id": "chatV2", "a": false, "f": false}])");
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "T1", "Block": "T", "PopupType": "Stay"}, {"State": "T2", "Block": "T", "PopupType": "Stay"},
      {"State": "F1", "Block": "F", "PopupType": "Stay"}])json");
    // Decides the switch cases: ":true" holds and picks block T, which starts at T1, while
    // ":false" fails and picks F, which starts at F1.
    TutorialController::sFTUEComplete = true;
    struct Case {
        std::string call;
        const char* next;
    };
    const Case cases[] = {
        {"JumpIfGateIsActive(gate_chat_access_manager, T2)", "T2"},
        {"JumpIfGateIsActive(chatV2, T2)", nullptr},
        {"JumpIfGateIsActive(gate_chat_access_manager)", nullptr},
        {"JumpIfGateIsActive(gate_chat_access_manager, )", nullptr},
        {"JumpIfGateIsActive(gate_chat_access_manager, NoSuchRow)", nullptr},
        {"CheckConditionSwitch([IsFTUEComplete:true], T, F)", "T1"},
        {"CheckConditionSwitch([IsFTUEComplete:false], T, F)", "F1"},
        {"CheckConditionSwitch([IsFTUEComplete:false], T)", nullptr},
        {"CheckConditionSwitch([IsFTUEComplete:true], NoSuchBlock, F)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Cleared before each call, so a null afterwards means that this call set nothing and not
        // that an older jump was removed.
        TutorialController::OverwriteNextState = nullptr;
        Engine::LogCapture capture;
        TutorialController::RunActions({c.call});
        const TutorialState* next = TutorialController::OverwriteNextState;
        EXPECT_EQ(next ? next->ID() : std::string("<none>"), c.next ? c.next : "<none>");
        if (c.call.rfind("CheckConditionSwitch(", 0) == 0) {
            // The name with its opening bracket is 21 characters, and 22 also drops the closing
            // one. For "CheckConditionSwitch([IsFTUEComplete:false], T)", 47 characters long, this
            // leaves the 25 of "[IsFTUEComplete:false], T".
            const std::string param = c.call.substr(21, c.call.size() - 22);
            EXPECT_TRUE(capture.Contains("Func_CheckConditionalFunction   param[" + param + "]"));
        }
    }
    // Points at a row of the table that TearDown reloads, so it is cleared while the row still
    // exists.
    TutorialController::OverwriteNextState = nullptr;
    FeatureGateDataManager::Instance().Unload();
}

} // namespace
