// The level's power and power-ups in use: what each use counts, the name its script is handed,
// that only a power-up's script runs from a power-up's button, the frame a power gives back when
// choosing its targets used up the frame's time, bought boosts, and the board's settling after a
// use (bottom obstacles collected in tap mode only).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../ui/UiPartsTesting.h"
#include "ObstacleKit.h"
#include "PlayKit.h"
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/scripts/ConsumableTriggerScriptDataManager.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/GXPowerupScript.h"
#include "collapse/powers/PowerData.h"
#include "collapse/powers/PowerState.h"
#include "core/OrvCoroutineManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/testing/World.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "gear/economy/CurrencyDataManager.h"
#include "support/TableRows.h"

namespace {

using GXProto::GXGame;
using S = GXGame::GameState;

// What the scripts of this file were handed when they acted.
struct Acted {
    // Calls since the last reset; a script that never ran leaves this at 0 and the name empty.
    int count = 0;
    std::string name;
};
// One record is shared by the whole file, because a script created by its registered name leaves
// the test no instance to ask. It outlives each test, so whoever counts on it must reset it first.
Acted& Used() {
    static Acted acted;
    return acted;
}

// A power script with nothing to choose that records its use.
class RecordingPower : public GXPowerScript {
protected:
    // An empty target list still leads to TriggerWithTargets, so the power acts without any choice
    // by the player.
    Targets _GetTargets(ParameterValues&) override { return {}; }
    void TriggerWithTargets(const Targets&, ParameterValues& values) override {
        ++Used().count;
        // A missing name is recorded as an empty string, so the two can't be told apart here; the
        // tests expect a real name wherever a script runs.
        Used().name = values.abilityName.value_or("");
    }
};

// A power-up script that records its use and ends at once.
class RecordingPowerup : public GXPowerupScript {
public:
    void Trigger(ParameterValues& values) override {
        ++Used().count;
        Used().name = values.abilityName.value_or("");
    }
};

// Collects the journey lines logged during its lifetime, so one declared inside a loop sees only
// that case's lines.
struct JourneyLines {
    std::vector<std::string> all;
    Engine::SubscriptionToken token;
    JourneyLines() {
        // The callback captures this, so the object must stay where it was built: a copy would not
        // be the one receiving lines, and would unsubscribe the same token again.
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { all.push_back(l); });
    }
    // Without this, a line logged after the scope ends would be pushed into a destroyed vector.
    ~JourneyLines() { Engine::Journey::lineLogged().Unsubscribe(token); }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : all) {
            // Only a whole, exact match adds 1; a line with anything after the wanted text is not
            // counted.
            n += l == line;
        }
        return n;
    }
};

class LevelPowerUse : public ::testing::Test {
protected:
    void SetUp() override {
        Used() = {};
        // These names are what the rows' "a0" and "PowerScript" fields refer to, so they must be
        // registered before a use looks a script up.
        AbilityTriggerScriptRegistry::Register<RecordingPower>("TestRecordingPower");
        AbilityTriggerScriptRegistry::Register<RecordingPowerup>("TestRecordingPowerup");
        game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    }
    // The registry and the coroutine manager are global. Leaving the manager as it is would carry
    // the forced yields of the sliced case into later tests.
    void TearDown() override {
        AbilityTriggerScriptRegistry::Unregister("TestRecordingPower");
        AbilityTriggerScriptRegistry::Unregister("TestRecordingPowerup");
        OrvCore::OrvCoroutineManager::ResetForTests();
    }
    // Declared first, so it exists before SetUp creates the game object and is destroyed after the
    // other members.
    Engine::Testing::World world;
    UiParts::Languages languages{{{"!!SWEEP", "Sweep"}, {"!!BOLT", "Bolt"}}};
    GXGame* game = nullptr;
};

TEST_F(LevelPowerUse, APowerupIsCountedUnderItsScriptRowAndOnlyAPowerupsScriptRuns) {
    // Unloads at scope end, also when an ASSERT leaves the test early, so these rows don't reach
    // other tests.
    TableRows::UnloadOnExit unload(
        ConsumableDataManager::Instance(), ConsumableAbilityDataManager::Instance(),
        ConsumableTriggerScriptDataManager::Instance(), CurrencyDataManager::Instance());
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "C_Bolt", "CurrencyCategory": "Consumable"}])");
    TableRows::Reload(
        ConsumableTriggerScriptDataManager::Instance(),
        R"([{"ID": "T_Bolt", "a0": "TestRecordingPowerup"}, {"ID": "T_Sweep", "a0": "TestRecordingPower"}])");
    TableRows::Reload(
        ConsumableAbilityDataManager::Instance(),
        R"([{"ID": "CA_Bolt", "a0": "!!BOLT", "b4": "T_Bolt"}, {"ID": "CA_Sweep", "a0": "!!SWEEP", "b4": "T_Sweep"}])");
    // The chain for K_Bolt is CA_Bolt, then T_Bolt, then TestRecordingPowerup. Both consumables
    // share C_Bolt, so a tally kept by currency instead of script row would mix them up and fail.
    TableRows::Reload(ConsumableDataManager::Instance(),
                      R"([{"ID": "K_Bolt", "CurrencyID": "C_Bolt", "AbilityID": "CA_Bolt"},
                          {"ID": "K_Sweep", "CurrencyID": "C_Bolt", "AbilityID": "CA_Sweep"}])");
    // The row is the expected tally key; uses and runs differ where a use is counted but its
    // script must not act.
    struct Case {
        const char* consumable;
        const char* row;
        int uses;
        int runs;
        const char* name;
    };
    // A power's script behind a power-up's button is counted, but neither runs nor holds the board.
    for (const Case& c : {Case{"K_Bolt", "T_Bolt", 2, 2, "Bolt"}, Case{"K_Sweep", "T_Sweep", 1, 0, ""}}) {
        SCOPED_TRACE(c.consumable);
        Used() = {};
        JourneyLines lines;
        const auto state = ConsumableAbilityState::Create(
            ConsumableDataManager::Instance().GetData(c.consumable, true), 3, 0);
        ASSERT_NE(state, nullptr);
        for (int use = 0; use < c.uses; ++use) {
            // A use whose script runs moves the level to UsingPowerup, so every use is started
            // from Turn again.
            game->SetGameState(S::Turn);
            // Any value but -1 would do: it shows that the use itself writes -1, even when no
            // script runs.
            game->lastPowerUseTurn = 4;
            game->UsePowerup(state.get());
            EXPECT_EQ(game->lastPowerUseTurn, -1);
        }
        // The game is shared by both cases, but their keys differ: T_Bolt ends at 2 and T_Sweep at
        // 1. A missing key would read as 0 and fail here.
        EXPECT_EQ(game->powerupUseTally[c.row], c.uses);
        EXPECT_EQ(Used().count, c.runs);
        EXPECT_EQ(Used().name, c.name) << "the ability row's name, as the player reads it";
        EXPECT_EQ(lines.Count("level state UsingPowerup"), c.runs);
        if (c.runs == 0) {
            EXPECT_EQ(game->gameState, S::Turn);
        }
    }
    EXPECT_TRUE(game->powerupBuyTally.empty()) << "a use is not a purchase";
}

// Bought boosts add to the level's count; a purchase's notice and the pre-level power-ups change
// nothing else.
TEST_F(LevelPowerUse, BoughtBoostsAddUpAndAPurchaseNoticeChangesNoTally) {
    game->AddBoostBuyCount(2);
    game->AddBoostBuyCount(3);
    EXPECT_EQ(game->boostBuyCount, 5);
    game->powerupBuyTally["T_Bolt"] = 1;
    // The 4 must reach neither count: the boosts stay at 5 and T_Bolt at 1. The null state shows
    // the notice needs none.
    game->BoughtPowerup(nullptr, 4);
    EXPECT_EQ(game->boostBuyCount, 5);
    // Comparing the whole map also catches an entry added under another key.
    EXPECT_EQ(game->powerupBuyTally, (std::map<std::string, int>{{"T_Bolt", 1}}));
    game->SetGameState(S::Turn);
    Engine::RoutineHandle preLevel = game->StartRoutine(game->UsePreGamePowerupsCoroutine());
    EXPECT_FALSE(preLevel.IsRunning()) << "it ends at once";
    EXPECT_EQ(game->gameState, S::Turn);
}

TEST_F(LevelPowerUse, APowerIsCountedAndActsOnceTheFramesTimeAllowsWithTheRowsName) {
    const Engine::Json::Value value = Engine::Json::Parse(
        R"({"PowerID": "Power_Sweep", "Name": "!!SWEEP", "PowerScript": "TestRecordingPower", "Cost": 2})");
    // The power states below are built from this row's address, so it is declared outside the loop
    // to outlive them.
    GXProto::PowerData row;
    row.Populate(&value.as_object());
    struct Case {
        bool sliced;
        int stepsBeforeActing;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.sliced ? "the frame's time is used up" : "time left in the frame");
        Used() = {};
        OrvCore::OrvCoroutineManager::ResetForTests();
        // With 1 the coroutine yields at its first time check and acts one step later; with 0 it
        // acts inside the UsePower call, before any step.
        OrvCore::OrvCoroutineManager::ForceYieldEvery(c.sliced ? 1 : 0);
        GXProto::PowerState power(&row);
        // Starting from full charge makes the later 0 proof that the power was spent, and lets the
        // waiting step show that it is not spent early.
        power.MaxOutPowerCharge();
        RecordingPower script;
        // The count carries over from the first case to the second, so only the difference is
        // checked.
        const int usesBefore = game->powerUseCount;
        JourneyLines lines;
        game->SetGameState(S::Turn);
        game->UsePower(&power, &script);
        // The use is counted at once, even when the script has yet to act.
        EXPECT_EQ(game->powerUseCount, usesBefore + 1);
        EXPECT_EQ(lines.Count("level state UsingPower"), 1);
        for (int step = 0; step < c.stepsBeforeActing; ++step) {
            EXPECT_EQ(Used().count, 0) << "the power waits a frame before its board checks";
            EXPECT_TRUE(power.IsCharged());
            world.Step(1);
        }
        EXPECT_EQ(Used().count, 1);
        EXPECT_EQ(power.powerCharge(), 0.0f);
        EXPECT_EQ(Used().name, "Sweep") << "the power row's name, as the player reads it";
        // Gives the routine two more frames while the power and script it was handed, both local
        // to this case, are still alive.
        world.Step(2);
    }
}

// After a power or a power-up the board refills and, in tap mode only, collects the obstacles
// that reached its bottom row; then the level goes on (before, a tap board that had collected
// them never counted as resting again, and the level waited for ever).
TEST(LevelPowerEnd, CollectsBottomObstaclesOnlyInTapModeAndGoesOn) {
    using Mode = GXProto::PZGame::GameMode;
    struct Case {
        const char* name;
        Mode mode;
        bool powerup;
        bool collected;
        const char* done;
    };
    for (const Case& c : {Case{"power, tap", Mode::Tap1ToMatch2, false, true, "power done "},
                          Case{"power-up, tap", Mode::Tap1ToMatch2, true, true, "powerup done "},
                          Case{"power, swap", Mode::Swap2ToMatch3, false, false, "power done "},
                          Case{"power-up, swap", Mode::Swap2ToMatch3, true, false, "powerup done "}}) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, declared first so that it outlives the line collector and
        // the references below.
        Engine::Testing::World world;
        JourneyLines lines;
        auto* board =
            CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RBG/GYB/Y.G", ", \"maxMoves\": 5");
        // Passed only because PlayingDriver takes a recorder; nothing reads it, and the level is
        // made the host handler below.
        CollapseTest::Recorder unused;
        GXProto::PZGame* driver = CollapseTest::PlayingDriver(c.mode, board, &unused);
        auto* level = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
        driver->SetHostHandler(level);
        // Column 1, row 2 is the gap in the picture's last row, "Y.G", so the obstacle already
        // lies at the bottom.
        auto* obstacle = CollapseTest::PlaceObstacle(board, 1, 2, 1);
        ASSERT_NE(obstacle, nullptr);
        obstacle->destroyWhenAtBottom = true;
        // This reference reads as null once the obstacle is destroyed, which the raw pointer could
        // not show.
        const Engine::Ref<GXProto::PZGameBlock> kept(obstacle);
        // Makes sure there is something to collect; otherwise the swap cases would pass merely
        // because the obstacle was not ready.
        ASSERT_TRUE(board->CheckForBottomDestroyedBlocks());
        if (c.powerup) {
            // Calling the callback directly tests the settling alone, with no script, charge or
            // tally involved.
            level->UsePowerupDoneCallback();
        } else {
            level->UsePowerDoneCallback();
        }
        const std::string done = c.done;
        // Matches by prefix, since only the start of the line is fixed. A level stuck waiting
        // never logs it, and the expectation fails.
        EXPECT_TRUE(world.StepUntil([&] {
            return std::any_of(lines.all.begin(), lines.all.end(),
                               [&](const std::string& l) { return l.starts_with(done); });
        })) << "the level goes on";
        EXPECT_EQ(!kept, c.collected);
        EXPECT_EQ(lines.Count("board level obstacle cleared 1 2 None"), c.collected ? 1 : 0);
    }
}

} // namespace
