// What the load can tell of a step's targets: a kind of target that never finds anything, a query
// of no known name, a button a standing frame lacks and a screen the game lacks are faults; what
// only a built screen or a copy made at run time could tell is left to the step's wait bound.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/testing/World.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/screens/UIPrefabs.h"

namespace {

class TutorialTargetCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPaths = UIPrefabs::Paths;
        UIPrefabs::Paths = {{"frontEnd_main", "UI/FrontEnd/Main"}};
        // The top menu's frame, as the front end builds it before the tables load.
        Engine::GameObject* top = Engine::GameObject::Create("TopMenu");
        Engine::GameObject* bar = Engine::GameObject::Create("Bar", top->transform());
        Engine::GameObject::Create("Race", bar->transform());
        Engine::GameObject::Create("Build", bar->transform())->SetActive(false);
    }
    void TearDown() override {
        TutorialDataManager::Instance().Unload();
        UIPrefabs::Paths = savedPaths;
    }
    // The faults of a one-step table whose step has the target entry (and the player location).
    static std::vector<std::string> Faults(const std::string& target, const std::string& location = "") {
        std::string row = R"({"State": "Step", "Block": "B", "PopupType": "Finger", "TargetObjectName": ")" + target + "\"";
        if (!location.empty()) {
            row += R"(, "playerLocation": ")" + location + "\"";
        }
        TableRows::Reload(TutorialDataManager::Instance(), "[" + row + "}]");
        return TutorialController::FindTargetsNoScreenProvides(TutorialDataManager::Instance(), true, true);
    }

    Engine::Testing::World world;
    std::unordered_map<std::string, std::string> savedPaths;
};

TEST_F(TutorialTargetCheckTest, OnlyWhatTheLoadCanKnowIsAFault) {
    const struct {
        const char* target;
        const char* location;
        const char* fault; // a part of the one fault, or null for none
    } cases[] = {
        {"TopMenu/Bar/Race", "", nullptr},
        {"TopMenu/Bar/Build", "", nullptr}, // hidden until the city is on: still the frame's
        {"TopMenu/Bar/Race, 40", "", nullptr},
        {"TopMenu/Bar/NoSuchButton", "", "targets 'TopMenu/Bar/NoSuchButton', which the frame 'TopMenu' does not hold"},
        {"TopMenu/NoSuchBar/Race", "", "which the frame 'TopMenu' does not hold"},
        // A copy is made at run time; a path that starts in no standing frame lies in some screen.
        {"TopMenu/Bar/Badge(Clone)/Count", "", nullptr},
        {"MainMenuRoot(Clone)/Menu/NoSuchButton", "", nullptr},
        {"Bar/NoSuchButton", "", nullptr},
        {"NoSuchButton", "", nullptr},
        {"PlayerTeam:Slot", "", "step 'Step' targets 'PlayerTeam:Slot', a kind of target that no screen provides"},
        {"Opponent: 1", "", "a kind of target that no screen provides"},
        {"Mission:WinRaces", "", nullptr},
        {"<find_claimable_gacha>", "", nullptr},
        {"<Find_Claimable_Gacha>(2)", "", nullptr},
        {"<find_no_such_tiles>", "", "targets '<find_no_such_tiles>', a query of no known name"},
        {"TopMenu/Bar/Race", "frontEnd_main", nullptr},
        {"TopMenu/Bar/Race", "frontEnd_no_such_screen", "step 'Step' starts on the screen 'frontEnd_no_such_screen', which is not a screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " on " + c.location);
        const std::vector<std::string> faults = Faults(c.target, c.location);
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_TRUE(faults.front().starts_with("db_Tutorials.json: step 'Step'")) << faults.front();
        EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
    }
}

TEST_F(TutorialTargetCheckTest, WithoutTheFramesOrTheScreenRegistryNothingIsKnown) {
    Engine::Object::DestroyImmediate(Engine::GameObject::Find("TopMenu"));
    UIPrefabs::Paths.clear();
    EXPECT_TRUE(Faults("TopMenu/Bar/NoSuchButton", "frontEnd_no_such_screen").empty());
}

// The tables load before the front end is built: its frames and screens are checked only once it
// stands, and what the tables alone tell is not told twice.
TEST_F(TutorialTargetCheckTest, EachRuleRunsAtItsOwnStage) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "A", "Block": "B", "PopupType": "Finger", "TargetObjectName": "TopMenu/Bar/Nope;Quest:Q1",
       "playerLocation": "frontEnd_no_such_screen"}
    ])json");
    TutorialDataManager& table = TutorialDataManager::Instance();
    const std::vector<std::string> tables = TutorialController::FindTargetsNoScreenProvides(table, true, false);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_NE(tables[0].find("'Quest:Q1'"), std::string::npos) << tables[0];
    const std::vector<std::string> frontEnd = TutorialController::FindTargetsNoScreenProvides(table, false, true);
    ASSERT_EQ(frontEnd.size(), 2u);
    EXPECT_NE(frontEnd[0].find("'TopMenu/Bar/Nope'"), std::string::npos) << frontEnd[0];
    EXPECT_NE(frontEnd[1].find("'frontEnd_no_such_screen'"), std::string::npos) << frontEnd[1];
}

// Each entry of a step is checked on its own; every fault of the table is named.
TEST_F(TutorialTargetCheckTest, EveryFaultyEntryOfEveryStepIsNamed) {
    TableRows::Reload(TutorialDataManager::Instance(), R"json([
      {"State": "A", "Block": "B", "PopupType": "Finger", "TargetObjectName": "TopMenu/Bar/Race;Quest:Q1;"},
      {"State": "C", "PopupType": "Dialog", "TargetObjectName": "TopMenu/Bar/Nope"}
    ])json");
    const std::vector<std::string> faults = TutorialController::FindTargetsNoScreenProvides(TutorialDataManager::Instance(), true, true);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("step 'A' targets 'Quest:Q1'"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("step 'C' targets 'TopMenu/Bar/Nope'"), std::string::npos) << faults[1];
}

} // namespace
