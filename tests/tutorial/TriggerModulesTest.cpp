/*
 * Exercises the tutorial trigger modules: a test loads JSON rows into the tutorial table, asks the
 * module controller to check a location, and reads the result from the tutorial controller's
 * active state and block completion. A row's "Condition" text makes it a module, filed under the
 * locations of its Menu group, or under "battle" without one. A check that holds starts the block,
 * counts the start and may take the module out of the registry. Two tests skip the table and ask
 * single conditions through Check. Table, controllers, first-run list and input lock are shared by
 * the whole process, so the fixture resets them around the tests; a restart is modelled by saving,
 * reloading the rows, then reading the save.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "campaign/CampaignTesting.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/SceneFlowManager.h"
#include "core/data/MiscParams.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "session/PlayerInfoScript.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/InputLock.h"

namespace {

// The default start is a player whose first run is complete. Tests of the first-run guidance set
// sFTUEComplete to false themselves, after loading their rows.
class TriggerModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputLock::ForceUnlock();
        TutorialController::ResetForTests();
        // Assigned after the reset, so the value stands whatever the reset leaves in it.
        TutorialController::sFTUEComplete = true;
    }
    void TearDown() override {
        TutorialController::ResetForTests();
        TutorialController::sFTUEComplete = true;
        MiscParams::SetFtueBlocks({});
        // An empty row list replaces the test's rows, so no module of this test can answer a check
        // made by the next one.
        TableRows::Reload(TutorialDataManager::Instance(), "[]");
        InputLock::ForceUnlock();
    }
    // The scene flow lives in the world's persistent objects.
    Engine::Testing::World world;
    // Reads the count from what would be saved. The result -1 means the save has no entry for the
    // id, which differs from 0: a module with repeats left reads 0 after its first start.
    static int Repeated(const std::string& id) {
        Engine::Json::Object dict;
        TutorialDataManager::Instance().SaveToDict(dict);
        const auto* v = dict["TutorialsRepeated"].as_object().if_contains(id);
        return v ? static_cast<int>(v->as_int64()) : -1;
    }
};

// Menu and Repeat groups are settings, not conditions: M has three groups, yet only PlayerLevel
// remains in its condition list, while Menu gives the two locations and Repeat the count. Blanks
// around the pieces of a group do no harm here.
TEST_F(TriggerModulesTest, GroupsSetLocationRepeatAndConditions) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "M1", "Block": "M", "Condition": "[ PlayerLevel , 5 ][Menu, a, b][Repeat, 2]"},
      {"State": "N1", "Block": "N", "Condition": "[Foo][menu, x]", "Depend": "[TutorialComplete, M] X, Y"},
      {"State": "O1", "Block": "O", "Condition": "PlayerLevel,5"}
    ])json");
    const auto* a = TutorialModuleController::ModulesAt("a");
    ASSERT_TRUE(a && TutorialModuleController::ModulesAt("b"));
    const TutorialModuleData* m = a->front();
    EXPECT_EQ(m->Repeat, 2);
    ASSERT_EQ(m->Conditions.size(), 1u);
    EXPECT_EQ(m->Conditions[0].Type, TutorialModuleData::Condition::PlayerLevel);
    // Pieces are split at commas and piece 0 is the keyword, so the level 5 is piece 1. The last
    // argument is the default for a piece that isn't there.
    EXPECT_EQ(TutorialModuleData::GetIntParameter(1, m->Conditions[0].Params, 0), 5);
    // Keywords keep their case: both groups are unknown conditions, so the module sits in battle.
    const auto* battle = TutorialModuleController::ModulesAt("battle");
    ASSERT_TRUE(battle);
    // N lands here because its lower-case "menu" is not taken for a location list, and O because
    // it has no group at all. They stand in table order, N first.
    ASSERT_EQ(battle->size(), 2u);
    const TutorialModuleData* n = battle->front();
    EXPECT_EQ(n->Conditions.size(), 2u);
    EXPECT_EQ(n->Conditions[1].Type, TutorialModuleData::Condition::Unknown);
    // A bracketed group in "Depend" is a condition and stays out of this list; the names after it
    // are split at the comma and trimmed.
    EXPECT_EQ(n->Dependencies, (std::vector<std::string>{"X", "Y"}));
    EXPECT_TRUE(battle->back()->Conditions.empty()) << "a text without brackets has no groups";
    // This overload only evaluates a condition list and starts nothing, unlike the controller's
    // CheckTrigger, which takes a location. An empty list holds, so a condition text without
    // brackets tests nothing instead of blocking its module.
    EXPECT_TRUE(TutorialModuleData::CheckTrigger(&battle->back()->Conditions));
    // Unknown conditions don't hold, so a misspelt keyword keeps the module from firing.
    EXPECT_FALSE(TutorialModuleData::CheckTrigger(&n->Conditions));
    // The text has a single piece, so index 3 is past its end and the result is the default 7.
    EXPECT_EQ(TutorialModuleData::GetIntParameter(3, "PlayerLevel", 7), 7)
        << "a missing piece takes the default";
}

TEST_F(TriggerModulesTest, TheEarlierOfTwoMatchingModulesFiresThenTheOtherAfterTheBlock) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "E1", "Block": "E", "PopupType": "Stay", "EndState": true,
       "Condition": "[IsFTUEComplete, true]"},
      {"State": "L1", "Block": "L", "PopupType": "Stay", "EndState": true,
       "Condition": "[IsFTUEComplete, true]"}
    ])json");
    // Neither row has a Menu group, so both sit in "battle" and another location finds nothing,
    // though their condition holds.
    EXPECT_FALSE(TutorialModuleController::CheckTrigger("elsewhere"));
    // Outside the screens the re-check asks for the match's location, where these modules sit.
    ASSERT_TRUE(TutorialModuleController::CheckTrigger("battle"));
    // Both modules match, but one check starts one block: the earlier row wins.
    EXPECT_TRUE(TutorialController::IsBlockActive("E"));
    // E1 is the end state of its block, so advancing past it completes E, and that leaves a
    // re-check pending for L.
    TutorialController::AdvanceTutorialState();
    EXPECT_TRUE(TutorialController::IsBlockComplete("E"));
    ASSERT_TRUE(TutorialModuleController::RecheckPending());
    TutorialModuleController::Tick(); // the frame after the block
    TutorialModuleController::Tick();
    EXPECT_TRUE(TutorialController::IsBlockActive("L")) << "the re-check starts the next module";
    // SetUp forced the lock open, so a count other than 0 here would be a lock taken on the way
    // from E to L and never given back.
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// A running walk must hold back a module whose conditions hold, without using it up.
TEST_F(TriggerModulesTest, NothingStartsWhileADeepLinkWalkRuns) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "E1", "Block": "E", "PopupType": "Stay", "EndState": true,
       "Condition": "[IsFTUEComplete, true]"}
    ])json");
    auto* links = Engine::GameObject::Create("DeepLinks")->AddComponent<DeepLinkManager>();
    links->JumpActive = true;
    EXPECT_FALSE(TutorialModuleController::CheckTrigger("battle"));
    EXPECT_EQ(TutorialController::GetActiveState(), nullptr);
    // Had the refused check counted as a start, the module would be gone, since it has no Repeat
    // group, and the same check below could not succeed.
    ASSERT_TRUE(TutorialModuleController::ModulesAt("battle")) << "the module stays for a later check";
    links->JumpActive = false;
    EXPECT_TRUE(TutorialModuleController::CheckTrigger("battle"));
    EXPECT_TRUE(TutorialController::IsBlockActive("E"));
}

// Guidance goes by the first-run list, not by conditions: these rows have none. F1 is complete, so
// G1 is the first candidate; H1 is incomplete too but comes later.
TEST_F(TriggerModulesTest, FirstRunGuidanceOnTheHomeRootStartsTheFirstIncompleteBlock) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "F1", "Block": "F1", "PopupType": "Stay"},
      {"State": "G1", "Block": "G1", "PopupType": "Stay"},
      {"State": "H1", "Block": "H1", "PopupType": "Stay", "playerLocation": "frontEnd_mission_main"}
    ])json");
    TutorialDataManager::Instance().ForceCompleteBlock("F1");
    MiscParams::SetFtueBlocks({"F1", "G1", "H1"});
    TutorialController::sFTUEComplete = false;
    auto& flow = *OrvCore::SceneFlowManager::Instance();
    // Two things must agree for G1 to start: the scene is the front end and the location is the
    // home root. Each of the two refusals breaks one of them.
    flow.mCurrentScene = OrvCore::SceneFlowManager::Scene::Battle;
    EXPECT_FALSE(TutorialModuleController::CheckTrigger("frontEnd_main_menu_root")) << "not in the front end";
    flow.mCurrentScene = OrvCore::SceneFlowManager::Scene::FrontEnd;
    // The scene is right now, but the store is not the home root, and G1 names no screen of its
    // own to walk to.
    EXPECT_FALSE(TutorialModuleController::CheckTrigger("frontEnd_store"));
    ASSERT_TRUE(TutorialModuleController::CheckTrigger("frontEnd_main_menu_root"));
    EXPECT_TRUE(TutorialController::IsBlockActive("G1"));
}

// A first-run block that starts on a campaign screen sends the player to the league of the quest
// it is for, once, and no further once its screen is on top.
TEST_F(TriggerModulesTest, FirstRunGuidanceWalksToTheLeagueOfTheBlocksQuest) {
    CampaignTesting::TableTexts texts;
    texts.leagues = R"([{"ID": "L", "QuestLine": "Main"}])";
    // Both quests belong to league L, so the league alone would not show which quest was chosen;
    // the quest id in the jump log does.
    texts.quests[0] = R"([{"QuestID": "Q1", "a0": "L"}, {"QuestID": "Qpost", "a0": "L"}])";
    CampaignTesting::Tables tables(texts);
    // Gives the guidance a rival quest, so that a walk to Q1 can only come from the row's own
    // QuestID.
    MiscParams::SetFirstPostFTUEQuest("Qpost");
    auto* links = Engine::GameObject::Create("DeepLinks")->AddComponent<DeepLinkManager>();
    auto& flow = *OrvCore::SceneFlowManager::Instance();
    flow.mCurrentScene = OrvCore::SceneFlowManager::Scene::FrontEnd;
    // The flag paired with each location is whether the walk should go on to the prep screen: not
    // for the cylinder, but for the pre-match screen.
    for (const auto& [where, prep] : {std::pair{"frontEnd_cylinder", false}, std::pair{"frontEnd_preMatch", true}}) {
        SCOPED_TRACE(where);
        TutorialController::ResetForTests();
        // The row is rebuilt on each pass with the location spliced into its playerLocation, which
        // replaces the module state left by the pass before.
        TableRows::Reload(TutorialDataManager::Instance(),
                          std::string(R"json([{"State": "F1", "Block": "F1", "PopupType": "Stay", "QuestID": "Q1",
                                             "playerLocation": ")json") + where + R"json("}])json");
        MiscParams::SetFtueBlocks({"F1"});
        TutorialController::sFTUEComplete = false;
        // The component outlives the loop body, so its log would still hold the jumps of the
        // previous pass.
        links->jumpLog.clear();
        // The result tells whether a tutorial started, not whether anything happened: this check
        // sends the player on a walk and still returns false.
        EXPECT_FALSE(TutorialModuleController::CheckTrigger("frontEnd_store"));
        // The next quest would be the first after the tutorial, so the block's own quest leads.
        EXPECT_EQ(links->jumpLog, std::vector<std::string>{"league L quest Q1"});
        EXPECT_EQ(links->mOpenPrepScreen, prep);
        EXPECT_FALSE(TutorialController::IsAnyTutorialActive());
        // The test raises the flag by hand to stand for a walk in progress. The log must then stay
        // at the one entry of the first check.
        links->JumpActive = true;
        EXPECT_FALSE(TutorialModuleController::CheckTrigger("frontEnd_store"));
        EXPECT_EQ(links->jumpLog.size(), 1u) << "no second walk while one is under way";
        links->JumpActive = false;
        // Emptied so that any entry found after the next check was made by that check.
        links->jumpLog.clear();
        TutorialModuleController::CheckTrigger(where);
        EXPECT_TRUE(links->jumpLog.empty()) << "on its own screen the block is started, not walked to";
    }
}

// Repeat counts the starts after the first one, so a value of 2 allows 1 + 2 = 3 starts.
TEST_F(TriggerModulesTest, RepeatTwoFiresThreeTimesAcrossSceneLoads) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "R1", "Block": "R", "EndState": true, "Condition": "[IsFTUEComplete, true][Repeat, 2][Menu, home]"}
    ])json");
    auto& table = TutorialDataManager::Instance();
    // The saved count after each start: 0 after the first, 1 after the second. The third would
    // make it 2, the limit, so the module is dropped and Repeated gives -1.
    for (int expected : {0, 1, 2}) {
        SCOPED_TRACE(expected);
        ASSERT_TRUE(TutorialModuleController::CheckTrigger("home"));
        // The last start uses the repeats up: the module leaves the registry, and the save with it.
        EXPECT_EQ(Repeated("R1"), expected < 2 ? expected : -1);
        EXPECT_FALSE(TutorialModuleController::CheckTrigger("home")) << "complete until the next scene load";
        // Stands for the scene load: it reopens a completed block whose module has repeats left,
        // which lets the next pass start it again.
        table.ResetBlockCompletionForRepeat();
    }
    EXPECT_EQ(TutorialModuleController::ModulesAt("home"), nullptr) << "the repeats are used up";
    EXPECT_FALSE(TutorialModuleController::CheckTrigger("home"));
    // Read back: the count travels with the save, and the used-up block loads complete.
    Engine::Json::Object saved;
    // Saved before the reload, because the reload builds the rows and modules anew.
    table.SaveToDict(saved);
    TableRows::Reload(table, R"json([
      {"State": "R1", "Block": "R", "EndState": true, "Condition": "[IsFTUEComplete, true][Repeat, 2][Menu, home]"}
    ])json");
    // Must follow the reload: the fresh rows describe a module with all its repeats, and the save
    // is what marks the block complete and takes that module out again.
    table.LoadFromDict(saved);
    EXPECT_TRUE(TutorialController::IsBlockComplete("R"));
    EXPECT_EQ(TutorialModuleController::ModulesAt("home"), nullptr);
}

// A later row of a block with a condition of its own resumes the block once the row before it is
// done, even while the first run is still under way.
TEST_F(TriggerModulesTest, ALaterRowResumesItsBlockOnceTheRowBeforeIsDone) {
    // Both passes differ only in whether row P1 is done, so each expectation below can be written
    // in terms of previousDone.
    for (const bool previousDone : {false, true}) {
        SCOPED_TRACE(previousDone ? "row 1 done" : "row 1 not done");
        TutorialController::ResetForTests();
        // P2 names no block and so continues P, the block of the row above it.
        TableRows::Reload(TutorialDataManager::Instance(), R"json([
          {"State": "P1", "Block": "P", "PopupType": "Stay"},
          {"State": "P2", "PopupType": "Stay", "EndState": true, "Condition": "[Menu, home]"}
        ])json");
        // The first-run list is empty here, so the start of P2 comes from its own condition and
        // not from the guidance.
        TutorialController::sFTUEComplete = false;
        // Completes the single row rather than the block; completing all of P would leave nothing
        // to resume.
        TutorialDataManager::Instance().GetData("P1", true)->Completed = previousDone;
        EXPECT_EQ(TutorialModuleController::CheckTrigger("home"), previousDone);
        const TutorialState* active = TutorialController::GetActiveState();
        // No active state is turned into an empty string, so one comparison covers both passes.
        EXPECT_EQ(active ? active->ID() : std::string(), previousDone ? "P2" : "");
        EXPECT_EQ(TutorialModuleController::ModulesAt("home") == nullptr, previousDone)
            << "a resumed row leaves the registry";
        TutorialController::StopTutorial();
    }
}

// A module made obsolete takes its blocks out: the blocks it names go when it is used up, and its
// own block goes (without starting) once its dependency's conditions hold.
TEST_F(TriggerModulesTest, ObsoleteModulesAreCompletedAndLeaveEveryLocation) {
    auto& table = TutorialDataManager::Instance();
    {
        SCOPED_TRACE("named by a used-up module");
        // X also matches at home, where A stands before it. A has no Repeat group, so its first
        // start uses it up and completes the X it names in the same check.
        TableRows::Reload(table, R"json([
          {"State": "A1", "Block": "A", "PopupType": "Stay", "EndState": true,
           "Condition": "[IsFTUEComplete, true][Menu, home]", "Depend": "X"},
          {"State": "X1", "Block": "X", "PopupType": "Stay", "EndState": true,
           "Condition": "[IsFTUEComplete, true][Menu, home, shop]"}
        ])json");
        ASSERT_TRUE(TutorialModuleController::CheckTrigger("home"));
        EXPECT_TRUE(TutorialController::IsBlockActive("A"));
        EXPECT_TRUE(TutorialController::IsBlockComplete("X"));
        EXPECT_EQ(TutorialModuleController::ModulesAt("home"), nullptr);
        // X was registered on two screens and the check ran on home only, so this shows that
        // removal covers every location of a module.
        EXPECT_EQ(TutorialModuleController::ModulesAt("shop"), nullptr);
        // A is still on screen; it has to end before the second case looks for an active tutorial.
        TutorialController::StopTutorial();
    }
    {
        SCOPED_TRACE("its dependency holds");
        TutorialController::ResetForTests();
        // Here "Depend" is a bracketed condition instead of a block name: once it holds, the
        // module that carries it is obsolete, the reverse of a precondition.
        TableRows::Reload(table, R"json([
          {"State": "Z1", "Block": "Z", "PopupType": "Stay", "EndState": true},
          {"State": "B1", "Block": "B", "PopupType": "Stay", "EndState": true,
           "Condition": "[IsFTUEComplete, true][Menu, home, shop]", "Depend": "[TutorialComplete,Z]"}
        ])json");
        table.ForceCompleteBlock("Z");
        // Opened before the check, since it has to be listening when the message is written.
        Engine::LogCapture log;
        // B's own conditions hold, as the message says, but the dependency on Z holds as well, so
        // B is completed without ever starting.
        EXPECT_FALSE(TutorialModuleController::CheckTrigger("home"));
        EXPECT_TRUE(log.Contains(
            "Tutorial Trigger [B] Activated. But Due to Dependency, didn't start this Tutorial."));
        EXPECT_FALSE(TutorialController::IsAnyTutorialActive());
        EXPECT_TRUE(TutorialController::IsBlockComplete("B"));
        EXPECT_EQ(TutorialModuleController::ModulesAt("home"), nullptr);
        EXPECT_EQ(TutorialModuleController::ModulesAt("shop"), nullptr);
    }
}

// A block made obsolete is done for good, even when its module could still have repeated: the
// next scene load keeps it complete and the save lists it.
TEST_F(TriggerModulesTest, AnObsoleteRepeatingBlockStaysCompleteAcrossSceneLoads) {
    // firedFirstAt also picks the setup: a location means the module starts there once beforehand,
    // while null means block Z is completed so that the dependency holds. The field obsolete names
    // the block that must end up dropped.
    struct Case {
        const char* name;
        const char* rows;
        const char* obsolete;
        const char* firedFirstAt; // a counted module fires once before it goes
        // A [Repeat] module is never done by its count, so a fresh load reopens its block until
        // its dependency drops it again; a counted one reads back as done.
        bool completeAfterRestart;
    };
    const Case cases[] = {
        {"its own dependency holds", R"json([
          {"State": "Z1", "Block": "Z", "PopupType": "Stay", "EndState": true},
          {"State": "B1", "Block": "B", "PopupType": "Stay", "EndState": true,
           "Condition": "[IsFTUEComplete, true][Menu, home][Repeat]", "Depend": "[TutorialComplete,Z]"}
        ])json",
         "B", nullptr, false},
        {"named by a used-up module", R"json([
          {"State": "A1", "Block": "A", "PopupType": "Stay", "EndState": true,
           "Condition": "[IsFTUEComplete, true][Menu, home]", "Depend": "X"},
          {"State": "X1", "Block": "X", "PopupType": "Stay", "EndState": true,
           "Condition": "[IsFTUEComplete, true][Menu, shop][Repeat, 2]"}
        ])json",
         "X", "shop", true},
    };
    auto& table = TutorialDataManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialController::ResetForTests();
        TutorialController::sFTUEComplete = true;
        // Loading after the reset gives each case its own registry and counts, with nothing
        // carried over from the case before.
        TableRows::Reload(table, c.rows);
        if (c.firedFirstAt) {
            ASSERT_TRUE(TutorialModuleController::CheckTrigger(c.firedFirstAt));
            TutorialController::StopTutorial();
            // X has started once and may repeat twice, so the scene load reopens it. This makes
            // sure the block is open before it becomes obsolete.
            TutorialController::OnSceneLoaded();
            ASSERT_FALSE(TutorialController::IsBlockComplete(c.obsolete)) << "it may still repeat";
        } else {
            table.ForceCompleteBlock("Z");
        }
        // The result is not tested because the cases differ: with its dependency holding, B is
        // dropped and nothing starts, while in the other case A starts and drops X.
        TutorialModuleController::CheckTrigger("home");
        TutorialController::StopTutorial();
        ASSERT_TRUE(TutorialController::IsBlockComplete(c.obsolete));

        // The same call reopened X above. With the module out of the registry, it must now leave
        // the block complete.
        TutorialController::OnSceneLoaded();
        EXPECT_TRUE(TutorialModuleController::IsRepeatDone(c.obsolete)) << "its module left the registry";
        EXPECT_TRUE(TutorialController::IsBlockComplete(c.obsolete));
        EXPECT_FALSE(TutorialModuleController::CheckTrigger("shop"));
        Engine::Json::Object saved;
        table.SaveToDict(saved);
        const Engine::Json::Array& done = saved["TutorialsDone"].as_array();
        // The save has to list the block by id; completion known only in memory would be lost on a
        // restart.
        EXPECT_NE(std::find(done.begin(), done.end(), Engine::Json::Value(c.obsolete)), done.end());
        if (c.completeAfterRestart) {
            // The save holds no count of the dropped module for the block to wait on.
            TableRows::Reload(table, c.rows);
            // X comes back from the rows with its full count, so only the list of done blocks in
            // the save can make it read complete.
            table.LoadFromDict(saved);
            EXPECT_TRUE(TutorialController::IsBlockComplete(c.obsolete)) << "after a restart";
        }
    }
}

TEST_F(TriggerModulesTest, SmallEdgesOfTheRegistry) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "K1", "Block": "K", "PopupType": "Stay", "EndState": true,
       "Condition": "[IsFTUEComplete, true][Menu, a, b]"}
    ])json");
    // A block without a module has nothing left to repeat, so the answer is true. The obsolete
    // blocks above depend on this to stay complete.
    EXPECT_TRUE(TutorialModuleController::IsRepeatDone("Nobody")) << "no module names the block";
    // Started once, a module of two screens leaves both; its count goes with it from the save.
    ASSERT_TRUE(TutorialModuleController::CheckTrigger("b"));
    // The check ran on "b", yet the module has to be gone from "a" too, or the same block could be
    // offered there again.
    EXPECT_EQ(TutorialModuleController::ModulesAt("a"), nullptr);
    EXPECT_EQ(TutorialModuleController::ModulesAt("b"), nullptr);
    EXPECT_EQ(Repeated("K1"), -1);
}

// An item counts as rewarded once the player holds a record of it, a count of 0 included.
TEST_F(TriggerModulesTest, AnItemIsRewardedOnceThePlayerHoldsAnyRecordOfIt) {
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "Tok"}])");
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    // Asks the one condition directly, with no row or module. The text passed is the whole group,
    // keyword included, so the item id is piece 1.
    auto rewarded = [] {
        return TutorialModuleController::Check(
            TutorialModuleData::TriggerCondition{TutorialModuleData::Condition::ItemRewarded, "ItemRewarded,Tok"});
    };
    // The player has no entry for the item and its count reads -1. The condition has to tell -1
    // from 0, not 0 from a positive count.
    EXPECT_FALSE(rewarded()) << "no record: -1";
    // A record spent down to 0 stays a record.
    for (int count : {3, 0}) {
        player->SaveData.ResourceData.SetCurrencyToInventoryLocal("Tok", count, nullptr);
        EXPECT_EQ(player->GetInventoryCount("Tok"), count);
        EXPECT_TRUE(rewarded()) << count;
    }
    // The fixture's TearDown empties only the tutorial table, so the currency row has to be taken
    // out here.
    CurrencyDataManager::Instance().Unload();
}

// The checks build up one step at a time: no player, a player without a quest, then quest q1. The
// order matters, because a state once passed is not set up again.
TEST_F(TriggerModulesTest, TheActiveQuestConditionsReadTheMatchBeingSetUp) {
    using C = TutorialModuleData::Condition;
    auto holds = [](C type, const std::string& params) {
        return TutorialModuleController::Check(TutorialModuleData::TriggerCondition{type, params});
    };
    // Has to come before the player is created; with no player the condition is false rather than
    // an error.
    EXPECT_FALSE(holds(C::CurrentQuest, "CurrentQuest,q1")) << "no player";
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    QuestData quest;
    quest.SetID("q1");
    EXPECT_FALSE(holds(C::CurrentQuest, "CurrentQuest,q1")) << "no active quest";
    player->StateData.SetActiveQuest(&quest, nullptr);
    EXPECT_TRUE(holds(C::CurrentQuest, "CurrentQuest,q1"));
    // Text arguments are compared exactly, so " q1" is not "q1", whereas blanks around a number
    // such as the level 5 are tolerated.
    EXPECT_FALSE(holds(C::CurrentQuest, "CurrentQuest, q1")) << "the argument keeps its leading blank";
    EXPECT_FALSE(holds(C::CurrentQuest, "CurrentQuest,q2"));
    EXPECT_FALSE(holds(C::CurrentLeague, "CurrentLeague, L1")) << "a quest without a league";
    // Ids that the tables don't know make a condition false; the lookups must cope with finding
    // nothing.
    EXPECT_FALSE(holds(C::CompleteQuest, "CompleteQuest, nowhere, 0, 1")) << "a quest the tables lack";
    EXPECT_FALSE(holds(C::QuestUnlocked, "QuestUnlocked, nowhere"));
    EXPECT_FALSE(holds(C::LeagueUnlocked, "LeagueUnlocked")) << "the league is required";
    EXPECT_FALSE(holds(C::CompleteLeague, "CompleteLeague, nowhere"));
    // Without an argument the quest is the first one after the first run.
    const std::string firstAfter = MiscParams::FirstPostFTUEQuest();
    MiscParams::SetFirstPostFTUEQuest("q1");
    EXPECT_TRUE(holds(C::CurrentQuest, "CurrentQuest"));
    MiscParams::SetFirstPostFTUEQuest("q2");
    // The active quest is still q1; only the parameter moved to q2, which shows that the default
    // is read at the time of the check.
    EXPECT_FALSE(holds(C::CurrentQuest, "CurrentQuest"));
    MiscParams::SetFirstPostFTUEQuest(firstAfter);
    // The active quest is a local of this test handed over by address, so it is cleared before
    // that local goes out of scope.
    player->StateData.SetActiveQuest(nullptr, nullptr);
}

} // namespace

namespace {

using ReturnLocation = OrvCore::SceneFlowManager::ReturnLocation;

// A first-run block of the missions screen sends the player there by the walk to it.
TEST_F(TriggerModulesTest, FirstRunGuidanceWalksToTheMissionsScreen) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "M1", "Block": "M1", "PopupType": "Stay", "playerLocation": "frontEnd_mission_main"}
    ])json");
    MiscParams::SetFtueBlocks({"M1"});
    TutorialController::sFTUEComplete = false;
    Engine::GameObject::Create("DeepLinks")->AddComponent<DeepLinkManager>();
    auto& flow = *OrvCore::SceneFlowManager::Instance();
    flow.mCurrentScene = OrvCore::SceneFlowManager::Scene::FrontEnd;
    // Starts from NotSet, so the Missions value found afterwards can only have been set by the
    // check.
    flow.SetDeepLinkJumpLocation(ReturnLocation::NotSet);
    // False although the walk was requested: the home root is not M1's screen, so its block can't
    // start yet.
    EXPECT_FALSE(TutorialModuleController::CheckTrigger("frontEnd_main_menu_root"));
    EXPECT_EQ(flow.GetDeepLinkJumpLocation(), ReturnLocation::Missions);
    EXPECT_FALSE(TutorialController::IsAnyTutorialActive()) << "the block waits for its screen";
    flow.SetDeepLinkJumpLocation(ReturnLocation::NotSet);
}

// Battles started without a look at the missions screen count up; opening it starts over.
TEST_F(TriggerModulesTest, NotOpeningMissionHoldsPastItsCountOfBattles) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "N1", "Block": "N", "PopupType": "Stay", "Condition": "[Menu, frontEnd_main_menu_root][NotOpeningMission, 2]"}
    ])json");
    // Only the module's conditions are evaluated below, and nothing starts it or reloads the
    // table, so the pointer into the registry stays valid.
    const TutorialModuleData* module = TutorialModuleController::ModulesAt("frontEnd_main_menu_root")->front();
    // The battle count is shared and the fixture doesn't reset it, so the test clears it before
    // counting.
    TutorialModuleController::ClearBattleCountForMissionTutorialTrigger();
    for (int battles = 1; battles <= 3; ++battles) {
        TutorialModuleController::IncrementBattleCountForMissionTutorialTrigger();
        // The comparison is strict: with a parameter of 2, one and two battles don't hold, and the
        // third is the first that does.
        EXPECT_EQ(TutorialModuleData::CheckTrigger(&module->Conditions), battles > 2) << battles << " battles";
    }
    // Stands for opening the missions screen. It takes the count below the limit again and leaves
    // nothing behind for other tests.
    TutorialModuleController::ClearBattleCountForMissionTutorialTrigger();
    EXPECT_FALSE(TutorialModuleData::CheckTrigger(&module->Conditions));
}

} // namespace
