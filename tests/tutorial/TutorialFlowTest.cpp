// The tutorial's own flow: the state machine's jumps and completions, the table's first-run
// queries, the input lock handed to a story the tutorial plays, and the flow's step functions.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "campaign/CampaignTesting.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/grid/PZGameBoard.h"
#include "core/data/MiscParams.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "screens/TutorialScreenFixture.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/InputLock.h"

namespace {

constexpr const char* kTable = R"json([
  {"State": "I1", "Block": "Intro", "PopupType": "Stay"},
  {"State": "I2", "PopupType": "Stay"},
  {"State": "I3", "PopupType": "Stay", "EndState": true},
  {"State": "J1", "Block": "J", "PopupType": "Stay"},
  {"State": "J2", "PopupType": "Stay"},
  {"State": "J3", "PopupType": "Stay"}
])json";

class TutorialFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputLock::ForceUnlock();
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), kTable);
    }
    void TearDown() override {
        TutorialController::ResetForTests();
        TutorialDataManager::Instance().Unload();
        InputLock::ForceUnlock();
    }
    static TutorialState* Row(const std::string& id) { return TutorialDataManager::Instance().GetData(id, true); }
    static std::string Active() {
        const TutorialState* s = TutorialController::GetActiveState();
        return s ? s->ID() : "none";
    }
};

TEST_F(TutorialFlowTest, AdvanceIfNextStateIsMovesOnlyWhenTheNextRowHasThatId) {
    struct Case {
        const char* start; // nullptr: no step runs
        const char* asked;
        const char* after;
    };
    for (const Case& c : {Case{"I1", "I2", "I2"}, Case{"I1", "I1", "I1"}, Case{"I1", "I3", "I1"},
                          Case{"I1", "Nope", "I1"}, Case{"J2", "J3", "J3"}, Case{nullptr, "I1", "none"}}) {
        SCOPED_TRACE(std::string(c.start ? c.start : "none") + " asked " + c.asked);
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), kTable);
        if (c.start) {
            ASSERT_TRUE(TutorialController::StartTutorial(c.start));
        }
        TutorialController::AdvanceIfNextStateIs(c.asked);
        EXPECT_EQ(Active(), c.after);
        TutorialController::StopTutorial();
        EXPECT_EQ(InputLock::lockInputCount(), 0);
    }
}

TEST_F(TutorialFlowTest, CompletePrevTutorialsInBlockStopsAtTheBlockStartOrACompleteRow) {
    struct Case {
        const char* name;
        const char* marked; // complete beforehand; nullptr for none
        const char* asked;
        std::vector<std::string> complete;
    };
    const Case cases[] = {
        {"the rows before it in its block", nullptr, "J3", {"J1", "J2"}},
        {"a block's first row has none before it", nullptr, "J1", {}},
        {"a complete row ends the walk", "J2", "J3", {"J2"}},
        {"an id no row has does nothing", nullptr, "Nope", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableRows::Reload(TutorialDataManager::Instance(), kTable);
        if (c.marked) {
            Row(c.marked)->Completed = true;
        }
        TutorialController::CompletePrevTutorialsInBlock(c.asked);
        std::vector<std::string> complete;
        for (const char* id : {"I1", "I2", "I3", "J1", "J2", "J3"}) {
            if (Row(id)->Completed) {
                complete.push_back(id);
            }
        }
        EXPECT_EQ(complete, c.complete);
    }
}

TEST_F(TutorialFlowTest, TheIntroductionStartsUnskippableAndCostsNoEnergyWhileItRuns) {
    EXPECT_FALSE(TutorialController::IgnoreEnergyCosts());
    TutorialController::LoadInitialTutorialQuest();
    EXPECT_EQ(Active(), "I1");
    EXPECT_FALSE(TutorialController::canSkipByClickingNonTargetObject());
    EXPECT_TRUE(TutorialController::IgnoreEnergyCosts());
    TutorialController::AdvanceToState("J1");
    EXPECT_FALSE(TutorialController::IgnoreEnergyCosts()) << "another block";
    TutorialController::StopTutorial();
    EXPECT_FALSE(TutorialController::IgnoreEnergyCosts());
}

TEST_F(TutorialFlowTest, TheTutorialIndexCountsFromTheFirstRunsFirstRow) {
    const std::string was = MiscParams::TutorialFirstID();
    struct Case {
        const char* first;
        const char* row;
        int index;
    };
    for (const Case& c : {Case{"I2", "J1", 2}, Case{"I2", "I1", -1}, Case{"Gone", "J1", 3}}) {
        SCOPED_TRACE(std::string(c.first) + " " + c.row);
        MiscParams::SetTutorialFirstID(c.first);
        EXPECT_EQ(TutorialController::GetTutorialIndex(Row(c.row)), c.index);
    }
    EXPECT_EQ(TutorialController::GetTutorialIndex(nullptr), -1);
    MiscParams::SetTutorialFirstID(was);
}

TEST_F(TutorialFlowTest, RowsKeepTheirPresentationColumnsAndConditionalBlocksAreListed) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "A1", "Block": "A", "ActorAngle": 12.5, "AnimTrigger": "Actor_Idle", "MaxHeight": 400},
      {"State": "A2", "Condition": "[Menu, home]"},
      {"State": "B1", "Block": "B", "Condition": "[Menu, home]", "RBEsToUnlock": "Ev_1, Ev_2"},
      {"State": "C1", "Block": "C", "playerLocation": "frontEnd_home"},
      {"State": "C2", "Block": "C", "playerLocation": "frontEnd_shop", "Condition": "[Menu, shop]",
       "RBEsToUnlock": "Ev_3"},
      {"State": "D1", "Block": "D", "RBEsToUnlock": "Ev_1"}
    ])json");
    auto& table = TutorialDataManager::Instance();
    const TutorialState* a1 = Row("A1");
    EXPECT_FLOAT_EQ(a1->ActorAngle, 12.5f);
    EXPECT_EQ(a1->AnimTrigger, "Actor_Idle");
    EXPECT_EQ(a1->MaxHeight, 400);
    EXPECT_EQ(Row("A2")->MaxHeight, -1);
    EXPECT_EQ(Row("A2")->ActorAngle, 0.0f);
    EXPECT_EQ(a1->ConditionIds, (std::array<std::string, 3>{}));
    // Only a variant's start row counts; a condition further down the block does not.
    EXPECT_EQ(table.GetConditionalTutorialBlockIDs(), (std::vector<std::string>{"B", "C"}));

    struct Case {
        const char* event;
        const char* completeBlock; // nullptr: none
        bool unlocked;
    };
    const Case cases[] = {
        {"Ev_9", nullptr, true},  // no block locks it
        {"Ev_1", nullptr, false}, // the first block to name it locks it
        {"Ev_2", "B", true},
        {"Ev_1", "D", false},     // D's mention came second
        {"Ev_3", nullptr, true},  // C has two located variants and so no default one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        table.ResetBlockCompletion();
        if (c.completeBlock) {
            table.ForceCompleteBlock(c.completeBlock);
        }
        EXPECT_EQ(table.IsFTUEAchievementUnlocked(c.event), c.unlocked);
    }
}

TEST_F(TutorialFlowTest, ClearingAStatesObjectsDropsTheGoneOnesOrAll) {
    Engine::Testing::World world;
    Engine::GameObject* kept = Engine::GameObject::Create("Kept");
    Engine::GameObject* gone = Engine::GameObject::Create("Gone");
    TutorialState& row = *Row("J1");
    row.ObjectList = {kept->AddComponent<TutorialObject>(), gone->AddComponent<TutorialObject>()};
    row.DragTargetList = {gone->AddComponent<TutorialDragObject>()};
    Engine::Object::DestroyImmediate(gone);
    row.ClearOutTutorialObjects(true);
    ASSERT_EQ(row.ObjectList.size(), 1u);
    EXPECT_EQ(row.ObjectList[0]->gameObject(), kept);
    EXPECT_TRUE(row.DragTargetList.empty());
    row.ClearOutTutorialObjects(false);
    EXPECT_TRUE(row.ObjectList.empty());
}

// One mark per state on an object: a second mark of the same state would hear its click twice.
// A new mark is compared with the object's first one only: the same state as the first gives it
// back, any other adds a mark.
TEST_F(TutorialFlowTest, AnObjectComparesANewMarkWithItsFirst) {
    Engine::Testing::World world;
    Engine::GameObject* target = Engine::GameObject::Create("Target");
    struct Case {
        const char* state;
        std::size_t marks;
    };
    for (const Case& c : {Case{"J1", 1}, Case{"J1", 1}, Case{"J2", 2}, Case{"J2", 3}, Case{"J1", 3}}) {
        SCOPED_TRACE(c.state);
        TutorialObject* mark = TutorialObject::Attach(target, c.state);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->StateId, c.state);
        EXPECT_EQ(target->GetComponents<TutorialObject>().size(), c.marks);
    }
    EXPECT_EQ(target->GetComponent<TutorialObject>(), TutorialObject::Attach(target, "J1"));
}

// A button marked again and again (a forced tap puts a new mark on after every click) keeps one
// listener for the mark it carries.
TEST_F(TutorialFlowTest, AMarkTakesItsClickListenerWithItWhenItGoes) {
    Engine::Testing::World world;
    auto* button = Engine::GameObject::Create("Target")->AddComponent<Engine::Button>();
    const std::size_t before = button->onClick.RuntimeListenerCount();
    for (int i = 0; i < 3; ++i) {
        TutorialObject* mark = TutorialObject::Attach(button->gameObject(), "J1");
        EXPECT_EQ(button->onClick.RuntimeListenerCount(), before + 1);
        Engine::Object::DestroyImmediate(mark);
    }
    EXPECT_EQ(button->onClick.RuntimeListenerCount(), before);
}

// Two steps in a row on the shop's button, on the tutorial panel over the shop screen: the first
// names the button, the second allows it through a mark of its own, so it shows at once when the
// first is passed.
class TutorialMarksOnScreen : public ScreensTest::TutorialScreenFixture {
protected:
    TutorialMarksOnScreen()
        : TutorialScreenFixture(R"json([
      {"State": "O1", "Block": "O", "PopupType": "Finger", "TargetObjectName": "Button"},
      {"State": "O2", "PopupType": "Stay", "EndState": true}
    ])json") {}
    static std::string Active() {
        const TutorialState* s = TutorialController::GetActiveState();
        return s ? s->ID() : "none";
    }
};

// Marks pile up on a button (the Attach rule looks only at the first), and each hears its click.
// The second step names no target, so nothing is allowed once the first is passed and the tap's
// further hearings pass nothing; a mark put on before that step ran does not count for it.
TEST_F(TutorialMarksOnScreen, OneTapOnAnObjectWithSeveralMarksPassesOneStep) {
    GameReady();
    Engine::GameObject* target = Engine::GameObject::Find("Button");
    ASSERT_NE(target, nullptr);
    auto* button = target->GetComponent<Engine::Button>();
    // The second step's mark came first (a forced tap, say); the first step's goes on next to it.
    TutorialObject::Attach(target, "O2");
    ASSERT_TRUE(TutorialController::StartTutorialBlock("O", false));
    Frames(3);
    ASSERT_EQ(Active(), "O1");
    ASSERT_GE(target->GetComponents<TutorialObject>().size(), 2u);
    button->onClick.Invoke();
    EXPECT_EQ(Active(), "O2") << "the tap passes the step shown and no more";
    Frames(3);
    EXPECT_EQ(Active(), "O2");
    // The second step's mark was put on before the step ran, so the step, entered afresh, does not
    // take it as its own: a later tap does not pass it either.
    button->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(Active(), "O2");
    EXPECT_FALSE(TutorialController::IsBlockComplete("O"));
}

// One tap carried twice to a marked object: a board cell's mark hears the cell's own tap (its
// hook) and the click the event system hands every click handler on the cell; a button that
// carries the marks of two steps hears its click once per mark. The step after the one passed
// forces a tap on that same object as it is entered, so the object is allowed again before the
// second hearing: the tap must pass one step only, and the next tap the step forced.
constexpr const char* kTwiceHeardRows = R"json([
  {"State": "C1", "Block": "C", "PopupType": "Finger", "TargetObjectName": "Cell"},
  {"State": "C2", "PopupType": "Stay", "EntryFunctionCall": "ForceTapButton(Cell)"},
  {"State": "C3", "PopupType": "Stay", "EndState": true},
  {"State": "B1", "Block": "B", "PopupType": "Finger", "TargetObjectName": "Button"},
  {"State": "B2", "PopupType": "Finger", "TargetObjectName": "Button"},
  {"State": "B3", "PopupType": "Stay", "EntryFunctionCall": "ForceTapButton(Button)"},
  {"State": "B4", "PopupType": "Stay", "EndState": true}
])json";

class TutorialTapHeardTwice : public ScreensTest::TutorialScreenFixture {
protected:
    TutorialTapHeardTwice() : TutorialScreenFixture(kTwiceHeardRows) {}
    static std::string Active() {
        const TutorialState* s = TutorialController::GetActiveState();
        return s ? s->ID() : "none";
    }
};

TEST_F(TutorialTapHeardTwice, OneTapPassesOneStepWhenTheNextForcesATapOnTheSameObject) {
    GameReady();
    Engine::GameObject* cell = Engine::GameObject::Create("Cell", root->transform());
    cell->AddComponent<PZGameGridCell>();
    Engine::GameObject* button = Engine::GameObject::Find("Button");
    ASSERT_NE(button, nullptr);
    const auto tapCell = [cell] {
        Engine::PointerEventData tap(Engine::EventSystem::current());
        Engine::ExecuteEvents::Execute(cell, tap, &Engine::IPointerClickHandler::OnPointerClick);
    };
    const auto tapButton = [] { ASSERT_TRUE(Engine::Testing::TapButton("Buy")); };
    struct Case {
        const char* block;
        std::vector<std::string> before; // each passed by one tap, a few frames apart
        const char* forced;              // the step that forces the tap
        const char* after;
        std::function<void()> tap;
        const char* road;
    };
    const Case cases[] = {
        {"C", {"C1"}, "C2", "C3", tapCell, "a board cell: its hook and its click"},
        {"B", {"B1", "B2"}, "B3", "B4", tapButton, "a button with two steps' marks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        ASSERT_TRUE(TutorialController::StartTutorialBlock(c.block, false));
        for (const std::string& step : c.before) {
            Frames(3);
            ASSERT_EQ(Active(), step);
            c.tap();
            Frames(1);
        }
        EXPECT_EQ(Active(), c.forced) << "the tap passes the step shown and no more";
        Frames(3);
        EXPECT_EQ(Active(), c.forced);
        c.tap();
        Frames(3);
        EXPECT_EQ(Active(), c.after) << "the forced step takes the next tap";
        TutorialController::StopTutorial();
        Frames(1);
    }
}

// A mark put on before the tables are read or the player is up waits for both, then registers
// with its state on the next frame.
TEST_F(TutorialFlowTest, AMarkRegistersOnTheFirstFrameTheGameIsReady) {
    Engine::Testing::World world;
    auto* session = Engine::GameObject::Create("Session")->AddComponent<SessionManager>();
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    session->SetLoadDataDone(false);
    player->IsInitialized = false;
    TutorialObject* mark = TutorialObject::Attach(Engine::GameObject::Create("Target"), "J2");
    const TutorialState& row = *Row("J2");
    world.Step(2);
    EXPECT_TRUE(row.ObjectList.empty()) << "nothing is read yet";
    session->SetLoadDataDone(true);
    world.Step(2);
    EXPECT_TRUE(row.ObjectList.empty()) << "the player is not up yet";
    player->IsInitialized = true;
    world.Step();
    ASSERT_EQ(row.ObjectList.size(), 1u);
    EXPECT_EQ(row.ObjectList[0].Get(), mark);
    EXPECT_TRUE(mark->mInitialized);
}

// A drop mark is its own kind: its state files it among the drop targets, and a plain mark on the
// same object does not stand in for it.
TEST_F(TutorialFlowTest, ADropMarkIsFiledAmongItsStatesDropTargets) {
    Engine::Testing::World world;
    Engine::GameObject* drop = Engine::GameObject::Create("Drop");
    TutorialDragObject* mark = TutorialDragObject::Attach(drop, "J2", true);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isExpander);
    EXPECT_EQ(TutorialDragObject::Attach(drop, "J2"), mark);
    TutorialController::AddStateObject(mark);
    const TutorialState& row = *Row("J2");
    ASSERT_EQ(row.DragTargetList.size(), 1u);
    EXPECT_EQ(row.DragTargetList[0].Get(), mark);
    EXPECT_TRUE(row.ObjectList.empty());
}

TEST_F(TutorialFlowTest, AnObjectRegistersWithItsStateOnceAndDropTargetsApart) {
    Engine::Testing::World world;
    Engine::GameObject* target = Engine::GameObject::Create("Target");
    Engine::GameObject* drop = Engine::GameObject::Create("Drop");
    auto* mark = target->AddComponent<TutorialObject>();
    mark->StateId = "J2";
    auto* dropMark = drop->AddComponent<TutorialDragObject>();
    dropMark->StateId = "J2";
    auto* stray = Engine::GameObject::Create("Stray")->AddComponent<TutorialObject>();
    stray->StateId = "Nope";
    for (TutorialObject* object : {static_cast<TutorialObject*>(mark), mark, static_cast<TutorialObject*>(dropMark), stray}) {
        TutorialController::AddStateObject(object);
    }
    const TutorialState& row = *Row("J2");
    ASSERT_EQ(row.ObjectList.size(), 1u);
    EXPECT_EQ(row.ObjectList[0].Get(), mark);
    ASSERT_EQ(row.DragTargetList.size(), 1u);
    EXPECT_EQ(row.DragTargetList[0].Get(), dropMark);
}

// While a story the tutorial plays is on screen, the waiting step leaves input to it; when the
// story ends the tutorial takes its count back until the step is done.
TEST_F(TutorialFlowTest, AStepWaitingForAStoryLeavesInputToItAndTakesItBackAfter) {
    for (const bool story : {false, true}) {
        SCOPED_TRACE(story ? "a story plays" : "no story");
        TutorialController::ResetForTests();
        InputLock::ForceUnlock();
        TableRows::Reload(TutorialDataManager::Instance(), R"json([
          {"State": "P1", "Block": "P", "PopupType": "None", "EntryFunctionCall": "Tell"},
          {"State": "P2", "PopupType": "Stay", "ShouldStartFunctionCall": "StoryDone", "EndState": true}
        ])json");
        TutorialController::RegisterAction("Tell", [story](const auto&) {
            TutorialController::TutorialNarrativeActive = story;
        });
        TutorialController::RegisterCondition("StoryDone",
                                              [](const auto&) { return !TutorialController::TutorialNarrativeActive; });
        ASSERT_TRUE(TutorialController::StartTutorialBlock("P", false));
        if (!story) {
            EXPECT_EQ(Active(), "P2");
            TutorialController::Tick(0.1f);
            EXPECT_EQ(InputLock::lockInputCount(), 0) << "a step on screen takes input";
            continue;
        }
        ASSERT_EQ(Active(), "P2");
        EXPECT_EQ(TutorialController::GetActiveState()->State, TutorialPhase::StartWait);
        for (int frame = 0; frame < 5; ++frame) {
            TutorialController::Tick(0.1f);
        }
        EXPECT_EQ(InputLock::lockInputCount(), 0) << "the story's screen stays usable";
        TutorialController::ReleaseInputLockForNarrative();
        EXPECT_EQ(InputLock::lockInputCount(), 0) << "nothing held, nothing given";
        TutorialController::TakeInputLockAfterNarrative();
        TutorialController::TutorialNarrativeActive = false;
        EXPECT_EQ(InputLock::lockInputCount(), 1);
        TutorialController::Tick(0.1f);
        EXPECT_EQ(TutorialController::GetActiveState()->State, TutorialPhase::Active);
        EXPECT_EQ(InputLock::lockInputCount(), 0);
        TutorialController::AdvanceTutorialState();
        EXPECT_EQ(Active(), "none");
        TutorialController::TakeInputLockAfterNarrative();
        EXPECT_EQ(InputLock::lockInputCount(), 0) << "no step is left to give a count back";
    }
}

TEST_F(TutorialFlowTest, TheFirstRunStandingFollowsItsBlocksInOrder) {
    CampaignTesting::TableTexts texts;
    texts.quests[0] = R"([{"QuestID": "Q1", "a0": "L"}, {"QuestID": "Q3", "a0": "L"}, {"QuestID": "Qpost", "a0": "L"}])";
    CampaignTesting::Tables tables(texts);
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "F1a", "Block": "F1", "QuestID": "Q1"},
      {"State": "F2a", "Block": "F2"},
      {"State": "F3a", "Block": "F3", "QuestID": "Q3"}
    ])json");
    MiscParams::SetFtueBlocks({"F1", "Missing", "F2", "F3"});
    MiscParams::SetFirstPostFTUEQuest("Qpost");
    Engine::Testing::World world;
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    struct Case {
        std::vector<std::string> complete;
        const char* active;
        const char* blockQuest;
        const char* next;
        const char* block;
    };
    auto id = [](const auto* row) { return row ? row->ID() : std::string("none"); };
    const Case cases[] = {
        {{}, "none", "Q1", "Q3", "F1"},
        {{"F1"}, "Q1", "none", "Q3", "F2"},
        {{"F1", "F2"}, "Q1", "Q3", "Qpost", "F3"},
        {{"F1", "F2", "F3"}, "Q3", "none", "Qpost", "none"}, // the last complete quest wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        player->StateData.SetActiveQuest(nullptr, nullptr);
        auto& table = TutorialDataManager::Instance();
        table.ResetBlockCompletion();
        for (const std::string& done : c.complete) {
            table.ForceCompleteBlock(done);
        }
        const TutorialDataManager::FTUEState state = table.GetFTUEState();
        EXPECT_EQ(id(state.activeQuest), c.active);
        EXPECT_EQ(id(state.blockQuest), c.blockQuest);
        EXPECT_EQ(id(state.nextQuest), c.next);
        EXPECT_EQ(state.block ? state.block->ID : std::string("none"), c.block);
    }
    player->StateData.SetActiveQuest(nullptr, nullptr);
    MiscParams::SetFtueBlocks({});
}

TEST_F(TutorialFlowTest, FlowConditionsAnswerFromTargetsAndCampaignProgress) {
    CampaignTesting::TableTexts texts;
    texts.leagues = R"([{"ID": "L", "QuestLine": "Main"}])";
    texts.quests[0] = R"([{"QuestID": "Q1", "a0": "L"}, {"QuestID": "Q2", "a0": "L"}, {"QuestID": "Q3", "a0": "L"}])";
    CampaignTesting::Tables tables(texts);
    Engine::Testing::World world;
    Engine::GameObject* root = Engine::GameObject::Create("Root");
    Engine::GameObject::Create("Here", root->transform());
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    auto& progress = player->SaveData.PVEProgressionData;
    for (const auto& [quest, stars] : {std::pair{"Q1", 2}, std::pair{"Q2", 0}}) {
        QFPVEProgressionData::Tree* entry = progress.GetQuestDictInStatusList(0, tables.Quest(quest), true);
        ASSERT_NE(entry, nullptr) << quest;
        QFPVEProgressionData::UpdateQuestStarCount(*entry, stars);
    }
    struct Case {
        const char* call;
        bool answer;
    };
    const Case cases[] = {
        {"LookupFailure(Root/Here)", false},
        {"LookupFailure(Root/Gone)", true},
        {"IsQuestComplete(Q1)", true},        // difficulty 0 when none is given
        {"IsQuestComplete(Q1, 0)", true},
        {"IsQuestComplete(Q1, 1)", false},    // no such quest at that difficulty
        {"IsQuestComplete(Q2)", false},       // played, no star
        {"IsQuestComplete(Q3)", false},       // never played
        {"IsQuestComplete(NoSuchQuest)", false},
        {"IsQuestComplete(Q1, x)", true},     // not a number: difficulty 0
        {"ScreenFadeWait", true},             // no fade on screen
        {"IsEventInfoReady", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        TutorialState row;
        row.ShouldEndFunctionCalls = {c.call};
        EXPECT_EQ(TutorialController::ShouldEnd(row), c.answer);
    }
}

TEST_F(TutorialFlowTest, TheResourceTipFlagTakesOnlyTrueOrFalse) {
    Engine::Testing::World world;
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    struct Case {
        const char* call;
        bool flag;
    };
    for (const Case& c : {Case{"HideResourceTip(true)", true}, Case{"HideResourceTip(maybe)", true},
                          Case{"HideResourceTip( False )", false}, Case{"HideResourceTip", false}}) {
        SCOPED_TRACE(c.call);
        TutorialController::RunActions({c.call});
        EXPECT_EQ(player->SaveData.PlayerData->FTUEHideResourceTip, c.flag);
    }
}

} // namespace
