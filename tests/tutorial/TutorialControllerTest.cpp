/*
 * Drives the tutorial controller through its static calls: small JSON tables fill the table
 * singleton, conditions and actions are registered by name, and a block is then started, ticked
 * and advanced by hand. Results are read back from the running step's phase, the recorded notes,
 * the completed blocks and the input lock's count. Controller, table, parameters and lock are
 * shared by the whole process, so the fixture resets the controller and lock and reloads the
 * table, while tests that change parameters restore them at their end. Tests that need a player,
 * scenes, menus or analytics create a World for them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/GameStateData.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/analytics/OrvAnalyticsEvent.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "loot/gacha/GachaSequenceController.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuController.h"
#include "session/PlayerInfoScript.h"
#include "support/FakeAnalyticsHost.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "tutorial/presentation/TutorialPopupLoader.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/InputLock.h"

namespace {

// Two blocks: A walks a waiting start, a delayed entry and a Dialog step that ends on a condition;
// B follows A in the table.
constexpr const char* kTable = R"json([
  {"State": "A1", "Block": "A", "PopupType": "Dialog", "ShouldStartFunctionCall": "Ready",
   "StartDelay": 0.5, "EntryFunctionCall": "Note(a1 entry)", "ShouldEndFunctionCall": "Go"},
  {"State": "A2", "PopupType": "None", "EntryFunctionCall": "Note(a2)"},
  {"State": "A3", "PopupType": "Stay", "EndState": true, "ExitFunctionCall": "Note(a3 exit)"},
  {"State": "B1", "Block": "B", "PopupType": "None"}
])json";

// Conditions read ready and go at the moment they are asked, so a test can flip a field between
// two ticks and watch the step move on. The registered lambdas hold a pointer to this fixture and
// must not be called after it is gone.
class TutorialControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputLock::ForceUnlock();
        TutorialController::ResetForTests();
        TableRows::Reload(TutorialDataManager::Instance(), kTable);
        TutorialController::RegisterCondition("Ready", [this](const auto&) { return ready; });
        TutorialController::RegisterCondition("Go", [this](const auto&) { return go; });
        // Records what the tables' calls did, in order. A call without a parameter is noted as an
        // empty string.
        TutorialController::RegisterAction("Note",
                                           [this](const auto& p) { notes.push_back(p.value_or("")); });
    }
    void TearDown() override {
        TutorialController::ResetForTests();
        InputLock::ForceUnlock();
    }
    // Maps "nothing is running" to TutorialPhase::None, so tests can compare phases without a null
    // check.
    TutorialPhase Phase() {
        TutorialState* s = TutorialController::GetActiveState();
        return s ? s->State : TutorialPhase::None;
    }
    bool ready = false;
    bool go = false;
    std::vector<std::string> notes;
};

TEST_F(TutorialControllerTest, TableGroupsRowsIntoBlocksWithCarriedValues) {
    TableRows::Reload(TutorialDataManager::Instance(), R"([
      {"State": "X0", "TargetObjectName": "a;b;"},
      {"State": "X1", "Block": "P", "QuestID": "q1", "TargetObjectName": "Mission: some.target : x"},
      {"State": "X2", "Block": "P", "QuestID": "q2"},
      {"State": "X2b"},
      {"State": "X3", "Block": "P", "playerLocation": "frontEnd_mission_main"},
      {"State": "X4", "Block": "Q"},
      {"State": "X5", "Block": "P", "PopupLocation": "high"}
    ])");
    auto& table = TutorialDataManager::Instance();
    const TutorialState* x0 = table.GetData("X0");
    EXPECT_EQ(x0->Block, "");
    EXPECT_EQ(x0->BlockIndex, 0);
    // "a;b;" splits into three names, the last one empty. The trailing separator is not dropped,
    // so a target's index matches its place in the text.
    ASSERT_EQ(x0->TargetCount(), 3);
    EXPECT_EQ((*x0->TargetObjects)[2], "");
    std::optional<std::string> keyword;
    std::string target;
    // "Mission: some.target : x" is cut at its colons. The first part is the keyword, the second,
    // without its spaces, is the target, and the third is ignored.
    ASSERT_TRUE(table.GetData("X1")->GetTargetStrings(0, keyword, target));
    EXPECT_EQ(keyword, "Mission");
    EXPECT_EQ(target, "some.target");
    // A new variant clears the carried quest; the same block and location adds none and keeps it.
    EXPECT_EQ(table.GetData("X2")->QuestID, "q2");
    EXPECT_EQ(table.GetData("X2b")->QuestID, "q2");
    EXPECT_EQ(table.GetData("X2b")->Block, "P");
    // X1 opens one variant of P and X3, with its location, the other. X2, X2b and X5 add none,
    // although X4's block Q stands between X3 and X5.
    ASSERT_EQ(table.GetBlocks("P")->size(), 2u);
    EXPECT_EQ(table.GetData("X5")->BlockIndex, 2);
    // A word in PopupLocation is turned into a height when the row is read.
    EXPECT_EQ(table.GetData("X5")->PopupPosY, 300.0f);
    EXPECT_EQ(table.GetBlockForPlayerLocation("P", "frontEnd_mission_main", "")->StartState, "X3");
    // A location that no variant names falls back to the variant without one, which starts at X1,
    // rather than to null.
    EXPECT_EQ(table.GetBlockForPlayerLocation("P", "elsewhere", "")->StartState, "X1");
    EXPECT_TRUE(TutorialController::IsBlockComplete("")) << "rows without a block open none";
}

TEST_F(TutorialControllerTest, SaveListsCompleteBlocksAndSkipsVanishedOnes) {
    auto& table = TutorialDataManager::Instance();
    // The saved order is B, Gone, A. Loading marks the two blocks the table knows and ignores the
    // third. Writing walks the table instead of the saved list, so A comes out before B and the
    // unknown name disappears.
    Engine::Json::Object saved{{"TutorialsDone", Engine::Json::Array{"B", "Gone", "A"}}};
    table.LoadFromDict(saved);
    EXPECT_TRUE(table.GetDefaultBlock("A")->Completed);
    EXPECT_EQ(table.Serialize(), R"(["A","B"])") << "table order, no trailing comma";
}

// The server's reply to a returning player's login, its save listing these blocks as done and these
// repeat counts.
Engine::Json::Object ReturningPlayersReply(const Engine::Json::Array& done,
                                           const Engine::Json::Object& repeated) {
    // NewSaveDocument also clears the completion of the blocks in the table. The reply is
    // therefore built before Load is called, so that clearing cannot wipe out what Load reads.
    auto doc = Engine::Json::Parse(PlayerInfoScript::NewSaveDocument("returning")).as_object();
    // A reference into the document: both assignments below change doc itself and must come before
    // it is written out as text.
    auto& progression = doc["PVEProgressionData"].as_object();
    progression["TutorialsDone"] = done;
    progression["TutorialsRepeated"] = repeated;
    // The save travels as a string of JSON inside the reply, not as a nested object, hence the
    // extra Write.
    Engine::Json::Object playerData{{"client_data", Engine::Json::Write(doc)}};
    return Engine::Json::Object{{"version", 1}, {"player_data", std::move(playerData)}};
}

// The tutorial lists are kept among the progression's untyped keys. The reference is writable, so
// tests can also save into it.
Engine::Json::Object& SavedProgress(PlayerInfoScript& player) {
    return player.SaveData.PVEProgressionData.OtherKeys();
}

TEST_F(TutorialControllerTest, CompletingABlockLaterInASessionKeepsTheBlocksTheSaveAlreadyListed) {
    // A returning player logs in with A (and a block the table no longer has) saved; B completes now.
    struct Case {
        const char* name;
        Engine::Json::Array saved;
        const char* expected;
    };
    const Case cases[] = {
        {"earlier block kept", {"A"}, R"(["A","B"])"},
        {"vanished block dropped", {"Gone", "A"}, R"(["A","B"])"},
        {"nothing saved before", {}, R"(["B"])"},
        {"already listed once", {"B"}, R"(["B"])"},
    };
    for (const Case& c : cases) {
        // A world for each case, so the player of the previous case is gone before the next one is
        // created.
        Engine::Testing::World world;
        auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
        // The reload clears the completion flags of the previous case. Otherwise a block completed
        // there could hide that the save's list was not read.
        TableRows::Reload(TutorialDataManager::Instance(), kTable);
        ASSERT_TRUE(PlayerInfoScript::Load(ReturningPlayersReply(c.saved, {}))) << c.name;
        // Completion is changed in the table first, then SaveProgress copies the whole list into
        // the player's save. With "Gone" and A saved, that gives A and B. With B already saved,
        // completing it again still lists it once.
        TutorialDataManager::Instance().ForceCompleteBlock("B");
        TutorialModuleController::SaveProgress();
        EXPECT_EQ(Engine::Json::Write(SavedProgress(*player)["TutorialsDone"]), c.expected) << c.name;
    }
}

TEST_F(TutorialControllerTest, AReturningPlayersSaveIsReadWhicheverOfItAndTheTableComesSecond) {
    // F1 and F2 are the first run's blocks, F1 locking the event "ev_1"; M is a mission's block the
    // "show me" button may replay; R may repeat three times.
    constexpr const char* table = R"json([
      {"State": "F1a", "Block": "F1", "PopupType": "None", "RBEsToUnlock": "ev_1"},
      {"State": "F1b", "PopupType": "None", "EndState": true},
      {"State": "F2a", "Block": "F2", "PopupType": "None", "EndState": true},
      {"State": "M1", "Block": "M", "PopupType": "None", "EndState": true},
      {"State": "R1", "Block": "R", "PopupType": "None", "EndState": true,
       "Condition": "[Repeat, 2][Menu, home]"}
    ])json";
    const auto wasFtue = MiscParams::FtueBlocks();
    // The first run's blocks are a process-wide parameter. The old list is kept in wasFtue and put
    // back at the end.
    MiscParams::SetFtueBlocks({"F1", "F2"});
    for (const bool tableFirst : {true, false}) {
        SCOPED_TRACE(tableFirst ? "table loaded first" : "state read first");
        Engine::Testing::World world;
        auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
        // The repeat count is stored under the row's name R1, not under its block R. "Gone" stands
        // for a block that this table lacks.
        const auto reply = ReturningPlayersReply({"F1", "M", "Gone"}, {{"R1", 1}});
        auto& tutorials = TutorialDataManager::Instance();
        if (tableFirst) {
            TableRows::Reload(tutorials, table);
            ASSERT_TRUE(PlayerInfoScript::Load(reply));
        } else {
            // The table still holds the previous rows when the save is read. The list must be
            // remembered and applied again once the new table arrives, or all the blocks would
            // look unfinished.
            ASSERT_TRUE(PlayerInfoScript::Load(reply));
            TableRows::Reload(tutorials, table);
        }
        EXPECT_TRUE(tutorials.IsFTUEAchievementUnlocked("ev_1")) << "the event its done block locked";
        // F1 is saved as done, so the search moves on to F2. The null check comes first because
        // the next line dereferences the result.
        ASSERT_NE(tutorials.GetFirstIncompleteFTUEBlock(), nullptr);
        EXPECT_EQ(tutorials.GetFirstIncompleteFTUEBlock()->ID, "F2") << "first-run guidance skips F1";
        EXPECT_TRUE(TutorialController::IsBlockComplete("M"));
        EXPECT_FALSE(TutorialController::IsBlockComplete("F2"));

        // A save written now keeps the count read back, not a count restarted at zero.
        tutorials.SaveToDict(SavedProgress(*player));
        EXPECT_EQ(Engine::Json::Write(SavedProgress(*player)["TutorialsRepeated"]), R"({"R1":1})");
        EXPECT_EQ(Engine::Json::Write(SavedProgress(*player)["TutorialsDone"]), R"(["F1","M"])");

        // The mission's "show me": the block the save lists starts again once reset.
        EXPECT_FALSE(TutorialController::StartTutorialBlock("M", false));
        // A completed block refuses to start, as the line above shows. Clearing its progress is
        // what makes the next start succeed.
        TutorialController::ResetTutorialBlockProgress("M");
        EXPECT_TRUE(TutorialController::StartTutorialBlock("M", false));
        TutorialController::StopTutorial();
    }
    MiscParams::SetFtueBlocks(wasFtue);
}

TEST_F(TutorialControllerTest, ANewSaveFileLeavesNoBlockComplete) {
    auto& tutorials = TutorialDataManager::Instance();
    tutorials.ForceCompleteBlock("A");
    tutorials.ForceCompleteBlock("B");
    // The returned document is dropped on purpose: the effect under test is that making a new save
    // clears the completion left in the table.
    PlayerInfoScript::NewSaveDocument("newcomer");
    EXPECT_FALSE(tutorials.GetDefaultBlock("A")->Completed);
    EXPECT_FALSE(tutorials.GetDefaultBlock("B")->Completed);
}

TEST_F(TutorialControllerTest, DeveloperOperationsSetCompletionByList) {
    // Three blocks; the first run is A alone. Each case starts from A and C complete.
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "A1", "Block": "A", "PopupType": "None"},
      {"State": "B1", "Block": "B", "PopupType": "None"},
      {"State": "C1", "Block": "C", "PopupType": "None"}
    ])json");
    const auto wasFtue = MiscParams::FtueBlocks();
    MiscParams::SetFtueBlocks({"A"});
    auto& table = TutorialDataManager::Instance();
    // Block completion and row completion are kept apart, so a case states both: done is the
    // expected list of blocks, rowC1Complete the flag of block C's row.
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* done;
        bool rowC1Complete;
    };
    const Case cases[] = {
        {"complete listed",
         [&] {
             // Completing a list replaces the old state instead of adding to it. From A and C
             // complete, the result is B alone, because A and C are not listed and "Gone" is
             // unknown.
             table.DebugCompleteAllBlocks({"B", "Gone"});
         },
         R"(["B"])", true},
        {"complete all but listed", [&] { table.DebugCompleteAllBlocksExcept({"A"}); }, R"(["B","C"])", true},
        {"reset all but the first run", [&] { table.DebugResetAllTutorialsExceptOnRails(); }, R"(["A"])",
         false},
        {"complete the first run", [&] { table.DebugCompleteAllTutorials(true); }, R"(["A","C"])", true},
        {"complete every block", [&] { table.DebugCompleteAllTutorials(false); }, R"(["A","B","C"])", true},
    };
    for (const Case& c : cases) {
        // Cases run on one table, so the completion left by the previous case is wiped before A
        // and C are set again.
        table.ResetBlockCompletion();
        table.ForceCompleteBlockAndState("A", true);
        // Sets the block and its rows together. That makes C1's flag true at the start, so a false
        // afterwards shows that the operation cleared it.
        table.ForceCompleteBlockAndState("C", true);
        c.run();
        EXPECT_EQ(table.Serialize(), c.done) << c.name;
        // After "complete listed", block C is no longer complete but its row C1 still is. The
        // reset of all but the first run is the one case that clears the row.
        EXPECT_EQ(table.GetData("C1")->Completed, c.rowC1Complete)
            << c.name << ": the rows follow only a reset";
    }
    MiscParams::SetFtueBlocks(wasFtue);
}

TEST_F(TutorialControllerTest, AnEndStepIsSavedDoneEvenWhenItsExitCallMovesTheTutorialOn) {
    // E1 ends block E; its exit call jumps to F1 (or stops the tutorial). Either way E is done.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "exit call stops" : "exit call jumps");
        TableRows::Reload(TutorialDataManager::Instance(), R"json([
          {"State": "E1", "Block": "E", "PopupType": "Stay", "EndState": true, "ExitFunctionCall": "Leave"},
          {"State": "E2", "PopupType": "Stay"},
          {"State": "F1", "Block": "F", "PopupType": "Stay"}
        ])json");
        // Registering the name again replaces the action of the first pass. The lambda copies
        // stop, so it does not depend on the loop variable.
        TutorialController::RegisterAction("Leave", [stop](const auto&) {
            if (stop) {
                TutorialController::StopTutorial();
            } else {
                // This runs while the advance out of E1 is still in progress. The jump changes the
                // running step under the caller, which must neither lose E's completion nor move
                // on from F1 afterwards.
                TutorialController::AdvanceToState("F1");
            }
        });
        ASSERT_TRUE(TutorialController::StartTutorialBlock("E", false));
        // E1 has no end condition and its popup type is Stay, so the explicit advance is what
        // triggers its exit call.
        TutorialController::AdvanceTutorialState();
        EXPECT_TRUE(TutorialController::IsBlockComplete("E"));
        const TutorialState* now = TutorialController::GetActiveState();
        // E2 follows E1 in the table but must not start: the exit call has already decided where
        // to go, and the advance may not override it.
        EXPECT_EQ(now ? now->ID() : "none", stop ? "none" : "F1") << "the exit call's move stands";
        TutorialController::StopTutorial();
    }
}

TEST_F(TutorialControllerTest, TheGameStateHoldsTheRunningStepAndItsBlock) {
    Engine::Testing::World world;
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    GameStateData& game = player->StateData;
    // The condition Ready is still false, so A1 waits for its start. The game state already points
    // to it, which shows that the step is published when it starts and not when it appears on
    // screen.
    ASSERT_TRUE(TutorialController::StartTutorialBlock("A", false));
    ASSERT_NE(TutorialController::GetActiveState(), nullptr);
    // The same row object and not a copy, so the game state sees phase changes as they happen.
    EXPECT_EQ(game.ActiveTutorialState, TutorialController::GetActiveState());
    ASSERT_NE(game.currentTutorialBlock, nullptr);
    EXPECT_EQ(game.currentTutorialBlock->ID, "A");
    TutorialController::StopTutorial();
    EXPECT_EQ(game.ActiveTutorialState, nullptr);
    EXPECT_EQ(game.currentTutorialBlock, nullptr);

    // The developer's "complete this block": done, saved, and nothing left running.
    ASSERT_TRUE(TutorialController::StartTutorialBlock("A", false));
    // The block is stopped while it waits and holds an input lock. The call has to give that back
    // as well as mark the block, and it writes the save itself: no separate save call is made
    // here.
    TutorialController::DebugCompleteCurrentTutorialBlock();
    EXPECT_TRUE(TutorialController::IsBlockComplete("A"));
    EXPECT_EQ(TutorialController::GetActiveState(), nullptr);
    EXPECT_EQ(game.ActiveTutorialState, nullptr);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_EQ(Engine::Json::Write(SavedProgress(*player)["TutorialsDone"]), R"(["A"])");
}

TEST_F(TutorialControllerTest, SmallQueriesOfTheRunningStepAndTheName) {
    const struct {
        const char* name;
        bool valid;
    } names[] = {
        {"", false}, {"Racer7", true}, {"Caf\xC3\xA9", true}, {"\xC3", false}, {"\xE2\x82\xAC", false}};
    // The third name ends in a two-byte UTF-8 letter and is accepted. The fourth is the first byte
    // of such a letter alone. The fifth is a complete three-byte character, the euro sign, and is
    // still refused, so being well formed is not enough.
    for (const auto& c : names) {
        EXPECT_EQ(TutorialController::IsValidPlayerName(c.name), c.valid) << c.name;
    }
    {
        // A known condition that never holds: false, and no "not found" error.
        Engine::LogCapture capture;
        // The step is built by hand and never enters the table. ShouldEnd needs just its list of
        // calls.
        TutorialState state;
        state.ShouldEndFunctionCalls = {"IsStackMenuReady"};
        EXPECT_FALSE(TutorialController::ShouldEnd(state));
        // A false answer alone could also mean an unknown name. The empty log tells the two apart.
        EXPECT_TRUE(capture.lines.empty());
    }
    ASSERT_TRUE(TutorialController::StartTutorialBlock("A", false));
    EXPECT_TRUE(TutorialController::IsStateActiveAndNotPassed("A1"));
    EXPECT_FALSE(TutorialController::IsStateActiveAndNotPassed("A2"));
    // Passing a step marks it without advancing the tutorial, which is why a separate stop
    // follows.
    TutorialController::PassCurrentState();
    EXPECT_FALSE(TutorialController::IsStateActiveAndNotPassed("A1")) << "passed";
    TutorialController::StopTutorial();
}

TEST_F(TutorialControllerTest, TheAdvanceAfterTheNameEntryShowsTheMenusItHid) {
    for (const bool withRoom : {true, false}) {
        SCOPED_TRACE(withRoom ? "with the reveal room" : "no reveal room");
        TableRows::Reload(TutorialDataManager::Instance(), kTable);
        Engine::Testing::World world;
        Engine::GameObject* top = Engine::GameObject::Create("TopMenu");
        top->AddComponent<TopMenuController>();
        Engine::GameObject* bottom = Engine::GameObject::Create("BottomMenu");
        bottom->AddComponent<BottomMenuController>();
        // Stays null in the second pass. Hiding and showing the menus must then work without a
        // gacha controller in the scene.
        Engine::GameObject* room = nullptr;
        if (withRoom) {
            auto* gacha = Engine::GameObject::Create("Gacha")->AddComponent<GachaSequenceController>();
            room = Engine::GameObject::Create("GachaRoomMesh");
            gacha->GachaRoomMesh.Reset(room);
        }
        const auto shown = [&] {
            // Visibility of top menu, bottom menu and room. A missing room counts as shown, which
            // is why the expectations below use !withRoom for the third value.
            return std::vector<bool>{top->activeSelf(), bottom->activeSelf(), !room || room->activeSelf()};
        };
        TutorialController::ShowNameEntryBackgroundElements(false);
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, !withRoom}));
        // Hiding the objects does not arm their return. The next advance looks at this flag to
        // decide whether to show them.
        TutorialController::name_entry_hide_backstage = true;

        ready = true;
        ASSERT_TRUE(TutorialController::StartTutorialBlock("A", false));
        // A running total that earlier tests and passes have already raised, so the test compares
        // against its value at this point.
        const int advances = TutorialController::waitFrameCount;
        TutorialController::AdvanceTutorialState(); // A1, then A2 at once
        EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
        EXPECT_FALSE(TutorialController::name_entry_hide_backstage);
        // One call counts two advances: out of A1, and out of A2, which has no popup and moves on
        // at once. A3 stays on screen and ends the chain.
        EXPECT_EQ(TutorialController::waitFrameCount, advances + 2);

        // Shown once: a later advance leaves the menus hidden.
        TutorialController::ShowNameEntryBackgroundElements(false);
        // Leaves A3. The flag was cleared by the first advance, so this one has no reason to bring
        // the menus back.
        TutorialController::AdvanceTutorialState();
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, !withRoom}));
        TutorialController::StopTutorial();
    }
}

TEST_F(TutorialControllerTest, BlockWalksItsPhasesFrameByFrame) {
    ASSERT_TRUE(TutorialController::StartTutorialBlock("A", false));
    EXPECT_EQ(Phase(), TutorialPhase::StartWait);
    // The tutorial takes one lock while a step waits, so the player cannot press anything before
    // the step appears.
    EXPECT_EQ(InputLock::lockInputCount(), 1);
    TutorialController::Tick(0.1f);
    EXPECT_EQ(Phase(), TutorialPhase::StartWait) << "waits for its start condition";
    ready = true;
    TutorialController::Tick(0.1f);
    // The tick that finds the condition true moves on to the delay but does not show the step yet.
    EXPECT_EQ(Phase(), TutorialPhase::StartDelay);
    TutorialController::Tick(0.3f);
    EXPECT_EQ(Phase(), TutorialPhase::StartDelay);
    EXPECT_TRUE(notes.empty());
    // The delay is 0.5. The first 0.3 falls short of it and the second brings the sum to 0.6,
    // which starts the step. The entry call runs at that moment and not earlier, as the empty
    // notes above show.
    TutorialController::Tick(0.3f);
    EXPECT_EQ(Phase(), TutorialPhase::Active);
    EXPECT_EQ(notes, std::vector<std::string>{"a1 entry"});
    EXPECT_EQ(InputLock::lockInputCount(), 0) << "a step on screen takes input";
    TutorialController::Tick(0.1f);
    EXPECT_EQ(Phase(), TutorialPhase::Active);
    // A1 ends by its own condition, so the next tick is enough and no advance is called.
    go = true;
    TutorialController::Tick(0.1f);
    // A2 runs and advances at once; A3 stays until something advances it.
    ASSERT_TRUE(TutorialController::IsStateActive("A3"));
    EXPECT_EQ(notes.back(), "a2");
    // A3 is the end row. Leaving it runs its exit call and completes A, and the tutorial stops
    // there although B1 is the next row.
    TutorialController::AdvanceTutorialState();
    EXPECT_EQ(notes.back(), "a3 exit");
    EXPECT_EQ(TutorialController::GetActiveState(), nullptr) << "B is another block";
    EXPECT_TRUE(TutorialController::IsBlockComplete("A"));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    EXPECT_FALSE(TutorialController::StartTutorialBlock("A", false)) << "a complete block does not start";
}

TEST_F(TutorialControllerTest, StopFromEveryPhaseGivesBackOnlyItsOwnLock) {
    struct Case {
        const char* name;
        bool ready;
        float delay; // seconds stepped after the start
        TutorialPhase phase;
        // Stays true for the three cases that leave it out. False makes the test create a loader
        // whose panel is not ready.
        bool panelReady = true;
    };
    for (const Case& c : {Case{"awake, no panel yet", true, 0, TutorialPhase::Awake, false},
                          Case{"start wait", false, 0, TutorialPhase::StartWait},
                          Case{"start delay", true, 0.1f, TutorialPhase::StartDelay},
                          Case{"active", true, 1.0f, TutorialPhase::Active}}) {
        SCOPED_TRACE(c.name);
        TableRows::Reload(TutorialDataManager::Instance(), kTable);
        InputLock::ForceUnlock();
        // A lock held by other code. A stop that cleared the count instead of releasing its own
        // share would drop it to 0.
        InputLock::Lock(); // someone else's count
        ready = c.ready;
        // A loader whose panel has not had its first frame yet.
        std::optional<Engine::Testing::World> world;
        if (!c.panelReady) {
            world.emplace();
            Engine::GameObject::Create("TutorialPopupLoader")->AddComponent<TutorialPopupLoader>();
        }
        ASSERT_TRUE(TutorialController::StartTutorialBlock("A", false));
        // An empty tick lets a fulfilled start condition take effect, so the next tick counts
        // towards the delay. With 0.1 the step is still short of its 0.5, and with 1.0 it becomes
        // active. In the first case the missing panel holds it in Awake, although ready is true.
        TutorialController::Tick(0);
        TutorialController::Tick(c.delay);
        EXPECT_EQ(Phase(), c.phase);
        TutorialController::StopTutorial();
        EXPECT_EQ(TutorialController::GetActiveState(), nullptr);
        EXPECT_FALSE(TutorialController::HoldsInputLock());
        // Whether the step was holding a lock depends on its phase: a waiting step does, an active
        // one does not. In both situations exactly the foreign count must remain.
        EXPECT_EQ(InputLock::lockInputCount(), 1) << "the other holder's count stays";
        ready = false;
    }
}

TEST_F(TutorialControllerTest, ClicksOutsideAStepAreRefusedAndStopASkippableBlock) {
    EXPECT_TRUE(TutorialController::IsRestrictingOnPointerClick(true, nullptr))
        << "dragging, even without a step";
    EXPECT_FALSE(TutorialController::IsRestrictingOnPointerClick(false, nullptr));
    ready = true;
    // The second argument makes the block skippable, so a refused click also ends it.
    ASSERT_TRUE(TutorialController::StartTutorialBlock("A", true));
    // The question has a side effect: it refuses the click and stops the block in the same call.
    // The next line therefore finds nothing running.
    EXPECT_TRUE(TutorialController::IsRestrictingOnPointerClick(false, nullptr));
    EXPECT_EQ(TutorialController::GetActiveState(), nullptr) << "a skippable block stops";
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(TutorialControllerTest, AFailedConditionStepStopsTheTutorialItRunsIn) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "C1", "Block": "C", "PopupType": "Stay",
       "EntryFunctionCall": "CheckCondition([IsFTUEComplete:false], TIP_KEY)"},
      {"State": "C2", "PopupType": "Stay",
       "EntryFunctionCall": "CheckCondition([IsFTUEComplete:true], TIP_KEY)"}
    ])json");
    // Fixes the answer of IsFTUEComplete, so the two conditions in the table have known results:
    // the one asking for true holds, the one asking for false fails.
    TutorialController::sFTUEComplete = true;
    ASSERT_TRUE(TutorialController::StartTutorial("C2"));
    EXPECT_TRUE(TutorialController::IsStateActive("C2")) << "the condition holds: nothing happens";
    TutorialController::StopTutorial();
    // The start is reported as successful although C1's entry call stops the tutorial before
    // StartTutorial returns. A caller cannot take true to mean that a step is still running.
    ASSERT_TRUE(TutorialController::StartTutorial("C1"));
    TutorialState* c1 = TutorialDataManager::Instance().GetData("C1");
    EXPECT_EQ(TutorialController::GetActiveState(), nullptr);
    EXPECT_EQ(c1->State, TutorialPhase::Done) << "marked done after the stop found it";
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    // The fixed answer would otherwise remain for code that expects it to be worked out from the
    // blocks.
    TutorialController::sFTUEComplete.reset();
}

TEST_F(TutorialControllerTest, CallsParseAndMissingOnesAnswerFalse) {
    struct Case {
        const char* call;
        const char* func;
        std::optional<std::string> param;
    };
    // Spaces around the name and the parameter are removed, but the comma is kept: "a, b" stays
    // one string. Without a closing bracket there is a name and no parameter. In "N(f(x))" the
    // parameter reaches to the last bracket, so nested calls survive.
    for (const Case& c : {Case{"Name", "Name", std::nullopt}, Case{" Name ( a, b ) ", "Name", "a, b"},
                          Case{"Name(open", "Name", std::nullopt}, Case{"N(f(x))", "N", "f(x)"}}) {
        std::string func;
        TutorialController::Param param;
        TutorialController::ParseFunctionCall(c.call, func, param);
        EXPECT_EQ(func, c.func) << c.call;
        EXPECT_EQ(param, c.param) << c.call;
    }
    // An unknown condition counts as not fulfilled for all three questions. A step with a misspelt
    // start condition therefore waits instead of starting.
    TutorialState state;
    state.ShouldStartFunctionCalls = {"NoSuchCondition"};
    state.ShouldEndFunctionCalls = {"NoSuchCondition"};
    state.ShouldSkipFunctionCalls = {"NoSuchCondition"};
    EXPECT_FALSE(TutorialController::ShouldStart(state));
    EXPECT_FALSE(TutorialController::ShouldEnd(state));
    EXPECT_FALSE(TutorialController::ShouldSkip(state));
}

TEST_F(TutorialControllerTest, UnknownStateAndBadOffsetAreRefusedWithoutALock) {
    EXPECT_FALSE(TutorialController::StartTutorial("NoSuchState"));
    EXPECT_FALSE(TutorialController::StartTutorialBlock("NoSuchBlock", false));
    // A refused start must leave the count alone, since no running step would be there to release
    // a lock later.
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    TutorialState row;
    Engine::Json::Object bad{{"State", "S"}, {"TargetOffset", "1,x"}};
    // The offset needs two numbers. "x" is not one, and the row reports this by throwing instead
    // of using zero.
    EXPECT_ANY_THROW(row.Populate(&bad));
}

TEST_F(TutorialControllerTest, FirstRunIsCompleteWhenAnyLastBlockIs) {
    auto& params = MiscParams::Instance();
    const bool wasLoaded = params.IsLoaded();
    const auto wasLast = MiscParams::FtueLastBlocks();
    // An answer set here would win over the parameters and blocks. With it cleared, each call
    // below works the answer out afresh, which is why it can change from true to false and back.
    TutorialController::sFTUEComplete.reset();
    // Until the parameters are loaded, the list of last blocks cannot be relied on. The answer is
    // false then, and not the true that an empty list gives afterwards.
    params.SetIsLoaded(false);
    EXPECT_FALSE(TutorialController::IsFTUEComplete()) << "before the parameters are read";
    params.SetIsLoaded(true);
    MiscParams::SetFtueLastBlocks({});
    EXPECT_TRUE(TutorialController::IsFTUEComplete()) << "no last block";
    MiscParams::SetFtueLastBlocks({"A", "B"});
    EXPECT_FALSE(TutorialController::IsFTUEComplete());
    // A, the first of the two, stays incomplete. One finished block out of the list is sufficient.
    TutorialDataManager::Instance().ForceCompleteBlock("B");
    EXPECT_TRUE(TutorialController::IsFTUEComplete()) << "either last block will do";
    MiscParams::SetFtueLastBlocks(wasLast);
    params.SetIsLoaded(wasLoaded);
}

TEST_F(TutorialControllerTest, ARowForAQuestStartsOnlyWhileThatQuestIsActive) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "Q1", "Block": "Q", "QuestID": "quest_1", "PopupType": "Stay"}
    ])json");
    Engine::Testing::World world;
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    QuestData other;
    other.SetID("quest_2");
    QuestData quest;
    quest.SetID("quest_1");
    // No active quest and a different active quest are refused alike, and neither attempt may
    // leave a lock behind.
    for (QuestData* active : {static_cast<QuestData*>(nullptr), &other}) {
        player->StateData.SetActiveQuest(active, nullptr);
        EXPECT_FALSE(TutorialController::StartTutorialBlock("Q", false));
        EXPECT_EQ(InputLock::lockInputCount(), 0);
    }
    player->StateData.SetActiveQuest(&quest, nullptr);
    EXPECT_TRUE(TutorialController::StartTutorialBlock("Q", false));
    TutorialController::StopTutorial();
    // The quests are locals declared after the world, so they are destroyed before it. The player
    // must not keep a pointer to them.
    player->StateData.SetActiveQuest(nullptr, nullptr);
}

TEST_F(TutorialControllerTest, ARepeatingBlockMayRunAgainAfterASceneLoad) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "R1", "Block": "R", "EndState": true, "PopupType": "None",
       "Condition": "[Repeat, 2][Menu, home]"}
    ])json");
    TutorialController::sFTUEComplete = true;
    Engine::Testing::World world;
    world.AddScene("Home", nullptr);
    Engine::GameObject* holder = Engine::GameObject::Create("TutorialController");
    // Keeps the controller alive across the scene load, where it has to be present for the block
    // to become available again.
    Engine::DontDestroyOnLoad(holder);
    holder->AddComponent<TutorialController>();
    // R1 shows no popup and is an end row, so the block starts and completes at once. That is why
    // the second trigger is refused immediately.
    ASSERT_TRUE(TutorialModuleController::CheckTrigger("home"));
    EXPECT_FALSE(TutorialModuleController::CheckTrigger("home")) << "complete until the next scene load";
    world.LoadSceneNow("Home");
    // One run has been used and the condition allows repeats, so the load makes the block
    // available again.
    EXPECT_TRUE(TutorialModuleController::CheckTrigger("home"));
    TutorialController::sFTUEComplete.reset();
}

TEST_F(TutorialControllerTest, TargetsOfScreensNotHereFindNothingAndPathsFindTheirObject) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "T1", "Block": "T", "PopupType": "Finger",
       "TargetObjectName": "PlayerTeam: a;Quest: b;Mission: c;<FIND_CLAIMABLE_GACHA>;<find_level_upgradable_characters(5)>;Root/Button, extra"}
    ])json");
    Engine::Testing::World world;
    Engine::GameObject* root = Engine::GameObject::Create("Root");
    Engine::GameObject* button = Engine::GameObject::Create("Button", root->transform());
    const TutorialState& row = *TutorialDataManager::Instance().GetData("T1");
    // All six names count as targets, whether or not they can be found later.
    ASSERT_EQ(row.TargetCount(), 6);
    // The first five names need screens or data that do not exist here. They add nothing to the
    // result, not even a null. The last one is looked up by its path up to the comma, so ", extra"
    // does not get in the way.
    EXPECT_EQ(TutorialController::GetTargetObject(row, false), std::vector<Engine::GameObject*>{button});
}

} // namespace

// X stops after its first row although the next is its own; Y runs on into Z without completing;
// Z's end row completes Z and does not run on into W.
constexpr const char* kChainTable = R"json([
  {"State": "X1", "Block": "X", "PopupType": "Stay", "ContinueThrough": "False"},
  {"State": "X2", "PopupType": "Stay", "EndState": true},
  {"State": "Y1", "Block": "Y", "PopupType": "Stay", "ContinueThrough": "True"},
  {"State": "Z1", "Block": "Z", "PopupType": "Stay", "EndState": true, "FTUE_EndState": true},
  {"State": "W1", "Block": "W", "PopupType": "Stay", "EndState": true, "FTUE_EndState": true}
])json";

TEST_F(TutorialControllerTest, AnAdvanceGoesOnByTheFinishedRowsContinueThrough) {
    TableRows::Reload(TutorialDataManager::Instance(), kChainTable);
    ASSERT_TRUE(TutorialController::StartTutorialBlock("X", false));
    ASSERT_TRUE(TutorialController::IsStateActive("X1"));
    // X1 says False, so the tutorial ends here although X2 belongs to the same block. X1 is no end
    // row either, so X stays incomplete and could be started again.
    TutorialController::AdvanceTutorialState();
    EXPECT_EQ(TutorialController::GetActiveState(), nullptr) << "False stops even inside the block";
    EXPECT_FALSE(TutorialController::IsBlockComplete("X"));

    ASSERT_TRUE(TutorialController::StartTutorialBlock("Y", false));
    // Y1 says True, which carries the tutorial across the border to Z1. Crossing it does not
    // complete Y, because completion comes from the end row and not from leaving the block.
    TutorialController::AdvanceTutorialState();
    EXPECT_TRUE(TutorialController::IsStateActive("Z1")) << "True runs on into the next block";
    EXPECT_FALSE(TutorialController::IsBlockComplete("Y")) << "Y's last row is no end row";

    // Z1 has no ContinueThrough value. Without one, the tutorial goes on within a block but not
    // into the next, so W1 does not start.
    TutorialController::AdvanceTutorialState();
    EXPECT_EQ(TutorialController::GetActiveState(), nullptr) << "W is another block";
    EXPECT_TRUE(TutorialController::IsBlockComplete("Z"));
    EXPECT_FALSE(TutorialController::IsBlockComplete("W"));
    EXPECT_EQ(TutorialDataManager::Instance().Serialize(), R"(["Z"])");
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// A stop undoes the unfinished stretch, so that it can be played again from its beginning. From T2
// the walk back clears T1 and halts at S3, the end row before it. From S2 there is no earlier end
// row and it reaches the first row of the table.
TEST_F(TutorialControllerTest, AStopClearsItsRowsBackToTheEndRowBeforeThem) {
    const struct {
        const char* name;
        const char* stopAt;
        std::vector<std::string> cleared;
        std::vector<std::string> kept;
    } cases[] = {
        {"after an end row", "T2", {"T1", "T2"}, {"S1", "S2", "S3", "T3"}},
        {"in the table's first block", "S2", {"S1", "S2"}, {"S3", "T1", "T2", "T3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableRows::Reload(TutorialDataManager::Instance(), R"json([
          {"State": "S1", "Block": "S", "PopupType": "Stay"},
          {"State": "S2", "PopupType": "Stay"},
          {"State": "S3", "PopupType": "Stay", "EndState": true},
          {"State": "T1", "Block": "T", "PopupType": "Stay"},
          {"State": "T2", "PopupType": "Stay"},
          {"State": "T3", "PopupType": "Stay", "EndState": true}
        ])json");
        auto& table = TutorialDataManager::Instance();
        for (int i = 0; i < table.GetDataCount(); ++i) {
            TutorialState* row = table.GetData(i);
            // All other rows are marked both completed and passed, so any row the stop clears
            // stands out. The row to be started is left unmarked.
            if (row->ID() != c.stopAt) {
                row->Completed = row->Passed = true;
            }
        }
        // Starts in the middle of a stretch by the row's own name. Starting the block would begin
        // at its first row.
        ASSERT_TRUE(TutorialController::StartTutorial(c.stopAt));
        TutorialController::StopTutorial();
        EXPECT_EQ(TutorialController::GetActiveState(), nullptr);
        for (const std::string& id : c.cleared) {
            const TutorialState* row = table.GetData(id, true);
            EXPECT_FALSE(row->Completed || row->Passed) << id;
        }
        for (const std::string& id : c.kept) {
            const TutorialState* row = table.GetData(id, true);
            // The kept rows include those behind the stop, such as T3: clearing goes backwards
            // only.
            EXPECT_TRUE(row->Completed && row->Passed) << id;
        }
    }
}

TEST_F(TutorialControllerTest, ASkipReportsTheStepAndTheFirstFirstRunEndRowFromIt) {
    Engine::Testing::World world;
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // Waits until analytics has finished starting up, so that its own events do not arrive among
    // the ones counted below.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    const std::string savedFirst = MiscParams::TutorialFirstID();
    // The rows have the places X1 0, X2 1, Y1 2, Z1 3 and W1 4. From Y1, the first row marked as a
    // first-run end is Z1. X2 ends its block but lacks that mark. In the last case the step is 1 -
    // 2 = -1, while the funnel name still carries Z1's place in the table, 3, and not its distance
    // from Y1.
    const struct {
        const char* name;
        const char* firstId;
        const char* skipAt;
        int step;
        const char* funnel;
    } cases[] = {
        {"rows counted from the table's start", "", "Y1", 2, "funnel.ftue.3.Z1"},
        {"an end row itself", "", "W1", 4, "funnel.ftue.4.W1"},
        // Counted from Y1, X2 is step -1: the scan starts at the table's first row.
        {"a step before the first-run start", "Y1", "X2", -1, "funnel.ftue.3.Z1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableRows::Reload(TutorialDataManager::Instance(), kChainTable);
        // The first row's name is a shared parameter. An empty one makes steps count from the top
        // of the table.
        MiscParams::SetTutorialFirstID(c.firstId);
        ASSERT_TRUE(TutorialController::StartTutorial(c.skipAt));
        // Events sent so far, including those of the start just above. Whatever lies beyond this
        // index was sent by the skip.
        const std::size_t before = analytics->TrackedEvents().size();
        TutorialController::TriggerTutorialSkipEvent();
        std::vector<const OrvCore::OrvAnalyticsEvent*> sent;
        for (std::size_t i = before; i < analytics->TrackedEvents().size(); ++i) {
            // Pointers into the recorder's own list. No event is sent between here and the checks,
            // so they stay valid.
            sent.push_back(&analytics->TrackedEvents()[i]);
        }
        // The order matters as well as the number: the skip itself comes first, the funnel event
        // second.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0]->name, "tutorial_skip");
        EXPECT_EQ(sent[0]->parameters.at("step_number"), OrvCore::AnalyticsValue(c.step));
        EXPECT_EQ(sent[0]->parameters.TextOf("description"), c.skipAt);
        EXPECT_EQ(sent[1]->name, c.funnel);
        TutorialController::StopTutorial();
    }
    MiscParams::SetTutorialFirstID(savedFirst);
}
