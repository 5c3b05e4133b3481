// The board scripts shared by the basketball match and the level powers: drawn and chosen damage,
// shuffles and swaps, gathering, gems turned into obstacles, multipliers and the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoardKit.h"
#include "CollapseTables.h"
#include "ObstacleKit.h"
#include "PlayKit.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "classic/scripts/ClassicScriptRules.h"
#include "collapse/board/blocks/GXGameBlock.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/GXGameGoal.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/ObstacleTemplates.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/powers/AbilityHelp.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/GatherGems.h"
#include "collapse/powers/LevelPowerScripts.h"
#include "collapse/powers/ObstacleAndTeamScripts.h"
#include "collapse/powers/PowerData.h"
#include "collapse/powers/VRNTriggerScript.h"
#include "core/OrvRandom.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

using GXProto::GemType;
using GXProto::ObstacleType;
using GXProto::PZGame;
using GXProto::PZGameGridCell;
using Values = AbilityTriggerScript::ParameterValues;
using Places = std::vector<std::pair<int, int>>;

// A host that plays the computer side: it records the ask and picks the cells it was given.
struct ComputerHost : CollapseTest::Recorder {
    // The cells are offered in this order and may be empty. They are raw pointers into a board, so
    // a test fills the list after it has built the board and before it triggers the script,
    // because the override walks the list inside the trigger call.
    std::vector<PZGameGridCell*> picks;
    int asked = 0;
    // Answers at once, on the caller's stack: one callback for each pick, then a null cell that
    // marks the end of the picking. With two picks the callback runs three times. By the time the
    // trigger returns, the computer's choice is confirmed and its hits are made, which lets the
    // tests check the outcome without stepping the world. The values, the count, the update
    // callback and the gem type are ignored.
    void OnSelectGridCellAI(AbilityTriggerScript::ParameterValues&, int, std::function<void(PZGameGridCell*)> callback,
                            std::function<void()>, GemType) override {
        ++asked;
        for (PZGameGridCell* cell : picks) {
            callback(cell);
        }
        callback(nullptr);
    }
};

// Shared ground for the script tests. A test first builds a board with Board or LevelBoard, then
// creates a script with Make, and then either reads its targets or triggers it. The world, which
// the base fixture supplies, has to be stepped for drops, delays and done callbacks to happen. The
// host records matches, destroyed blocks and journey lines, so a test can tell what a script did
// to the board without looking inside it.
class BoardScripts : public CollapseTest::CollapseTables {
protected:
    // Null until Board or LevelBoard has run, like the driver below. At, Row and the reshuffle
    // helper use these pointers without a check, so a test that skips the board step crashes
    // instead of failing an expectation.
    GXProto::PZGameBoard* board = nullptr;
    PZGame* driver = nullptr;
    ComputerHost host;
    // Owns the script made last. Another Make replaces it and destroys the former one, so a
    // pointer returned by an earlier Make must not be used afterwards. A test that needs two uses
    // of one script keeps the pointer and triggers it twice.
    std::unique_ptr<AbilityTriggerScript> script;

    // The base set-up comes first because the rest builds on its world and tables. RegisterAll
    // fills the registry in which Make looks up names, so it has to run before a test asks for a
    // script.
    void SetUp() override {
        CollapseTables::SetUp();
        LoadModifiers(R"([{"GemModifierID": "Multiplier", "ValidGemIDs": "GX_Red, GX_Blue", "AffectedPlayer": "Owner"}])");
        GXPowerScripts::RegisterAll();
        Engine::GameObject::Create("Registry")->AddComponent<BattleSceneRegistry>();
    }
    // The level board converts gems (its picture sits in the top-left of a 9 x 9 board).
    void LevelBoard(const std::string& picture) {
        // The board is kept through its PZGameBoard base, whichever of the two builders made it.
        // What belongs to GXGameBoard alone, such as goals, needs a cast back, which succeeds
        // after this builder and gives null after Board.
        board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>(picture);
        driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    }
    void Board(const std::string& picture) {
        board = CollapseTest::BoardFromPicture<GXProto::PZGameBoard>(picture);
        driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    }
    // Creates the script by its registered name and keeps it in the fixture. An unknown name, or a
    // script that is no GXPowerScript, records a failure and returns null. Targets checks for that
    // null; tests that chain a call straight onto Make do not, so a misspelt name there ends in a
    // crash after the failure message.
    GXPowerScript* Make(const char* name) {
        script = AbilityTriggerScriptRegistry::Create(name);
        auto* power = dynamic_cast<GXPowerScript*>(script.get());
        EXPECT_NE(power, nullptr) << name;
        return power;
    }
    // Asks the script for its cells without triggering it, so nothing is destroyed or moved and
    // one board can serve many draws. Places come back as column then row, in the order the script
    // gave them; compare through Sorted where that order is a random draw. The any_cast throws if
    // a target is anything but a mutable cell pointer, which makes a wrong target type fail the
    // test.
    Places Targets(const char* name, Values values) {
        Places places;
        if (GXPowerScript* power = Make(name)) {
            for (const std::any& target : power->GetTargets(values)) {
                const PZGameGridCell* cell = std::any_cast<PZGameGridCell*>(target);
                places.emplace_back(cell->gridColumn, cell->gridRow);
            }
        }
        return places;
    }
    // Fills the slots most scripts read: a count or width in the first value, a height in the
    // second and, as the second raw minimum, a colour or kind. Slots are counted from 0, while the
    // comments about trigger values count from 1, so trigger value 4 is vals[3]. Leaving out min1
    // stores an empty any, which is not the same as passing an empty text.
    static Values Vals(int v0, int v1 = 0, std::any min1 = {}) {
        Values values;
        values.vals[0] = v0;
        values.vals[1] = v1;
        values.minVals[1] = std::move(min1);
        return values;
    }
    // Works on its own copy and orders by column, then by row, so (1, 1) comes before (2, 0). It
    // makes lists comparable when the draw order is not part of what a test promises.
    static Places Sorted(Places places) {
        std::sort(places.begin(), places.end());
        return places;
    }
    // A pick's update callback on a board whose one block, at A1, goes: nothing while a block is
    // left or one is being destroyed, a reshuffle once the board is empty and settled.
    void ExpectOnlyAnEmptySettledBoardReshuffles(const std::function<void()>& update) {
        update();
        EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Play) << "one block left: nothing";
        // Sets up the state in the middle of a destruction: the block is flagged, the driver's
        // counter is raised and only then is the block taken off. The board is now empty while one
        // destruction is still counted. Without the raised counter the board would count as
        // settled, and the second check could not tell an empty board from an empty and settled
        // one.
        board->GetGridCell(0, 0)->block->isBeingDestroyed = true;
        driver->IncrementDestroyBlockCount();
        board->RemoveBlock(board->GetGridCell(0, 0)->block.Get());
        update();
        EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Play) << "still destroying: nothing";
        driver->DecrementDestroyBlockCount();
        update();
        // Either sign is accepted, because the reshuffle may still be flagged as running or may
        // already have moved the driver out of Play by the time the update returns.
        EXPECT_TRUE(driver->reshuffling || driver->GetPuzzleState() != PZGame::PuzzleState::Play) << "empty and settled";
    }
    // A cell that does not exist and a cell without a block both read as None, so callers can scan
    // a board with gaps without checking first.
    GemType At(int col, int row) const {
        const PZGameGridCell* cell = board->GetGridCell(col, row);
        return cell && cell->block ? cell->block->gemType : GemType::None;
    }
    // Joins the kinds of one row into a text for whole-row comparison. It tells kinds apart, not
    // blocks: two rows with the same colours in the same order give equal texts. Layout further
    // down compares the blocks themselves.
    std::string Row(int row) const {
        std::string text;
        for (int col = 0; col < board->gridWidth; ++col) {
            text += Engine::EnumToString(At(col, row)) + " ";
        }
        return text;
    }
};

TEST_F(BoardScripts, RandomDrawsNeverRepeatAndStayOnTheBoard) {
    Board("RGBY/GBYR/BYRG");
    struct Case {
        const char* script;
        Values values;
        std::size_t count;
    };
    // The board is 4 wide and 3 high, holds each of its four colours three times and has no power
    // piece. That gives the counts: 9 rows are cut to 3, so 3 x 4 = 12 cells; 2 columns give 2 x 3
    // = 6; a 2 x 2 area gives 4; Red gives 3 although 9 are asked for; power pieces give 0.
    const Case cases[] = {
        {"DamageGemsRandom", Vals(99), 12},           // more than the candidates: each once
        {"DamageGemsRandom", Vals(0), 0},             // a count of 0 draws nothing
        {"DamageGemsRandom", Vals(-2), 0},            // nor does a negative one
        {"DamageGemsByColor", Vals(9, 0, std::string("Red")), 3},
        {"DamageGemsByColor", Vals(99, 0, std::string()), 12},  // no filter: every block
        {"DamageRowRandom", Vals(9), 12},             // every row once
        {"DamageColumnRandom", Vals(2), 6},
        {"DamageAreaRandom", Vals(2, 2), 4},
        {"DamageAreaRandom", Vals(9, 9), 12},          // larger than the board: only its part on it
        {"DamagePowerGemsRandom", Vals(5), 0},
    };
    for (const Case& c : cases) {
        // The sizes must hold for whatever is drawn, so each case runs with eight fixed seeds.
        // Seeding before the draw makes a failure repeatable from the seed in its message.
        for (int seed = 0; seed < 8; ++seed) {
            Engine::Random::InitState(seed);
            const Places places = Targets(c.script, c.values);
            EXPECT_EQ(places.size(), c.count) << c.script << " seed " << seed << ::testing::PrintToString(places);
            const std::set<std::pair<int, int>> distinct(places.begin(), places.end());
            EXPECT_EQ(distinct.size(), places.size())
                << c.script << ": a cell twice";
        }
    }
}

TEST_F(BoardScripts, WhileAPickIsAwaitedOnlyAnEmptySettledBoardIsReshuffled) {
    Board("R.../..../....");
    // This local pointer hides the fixture member of the same name, which still owns the script.
    // UpdateCallback is called directly, without a trigger, so the rule is tested apart from the
    // help and the host.
    auto* script = dynamic_cast<VRNTriggerScript*>(Make("DamageGemsChoose"));
    ASSERT_NE(script, nullptr);
    ExpectOnlyAnEmptySettledBoardReshuffles([script] { script->UpdateCallback(); });
}

TEST_F(BoardScripts, ADrawnLineWithoutTargetsStillUsesUpTheCount) {
    // Row 0 holds nothing to hit; drawing all rows but one sometimes draws it.
    Board("..../RGBY/GBYR");
    // Two of three rows are drawn. Rows 0 and 1, or 0 and 2, give 4 cells because row 0 is empty;
    // rows 1 and 2 give 8. Both sizes have to turn up over the seeds. If the script replaced an
    // empty row by another draw, 4 would be absent from the set.
    std::set<std::size_t> sizes;
    for (int seed = 0; seed < 24; ++seed) {
        Engine::Random::InitState(seed);
        sizes.insert(Targets("DamageRowRandom", Vals(2)).size());
    }
    EXPECT_EQ(sizes, (std::set<std::size_t>{4, 8}));
}

TEST_F(BoardScripts, DamageTargetsSkipsWhatIsNoLongerThereAndAlwaysDrops) {
    Board("RGBY/GBYR");
    PZGameGridCell* leaving = board->GetGridCell(1, 0);
    leaving->block->isBeingDestroyed = true;
    const int before = host.destroyedBlocks;
    // The targets travel as std::any, so a list can hold something that is no cell at all. These
    // four entries are a text, a good cell, a cell whose block is already going and the good cell
    // again; one of them leads to a hit. The repeat matters because hitting the same block twice
    // would count its destruction twice.
    DamageGemsGXPowerScript::DamageTargets({std::any(std::string("A1")), std::any(board->GetGridCell(0, 0)),
                                            std::any(leaving), std::any(board->GetGridCell(0, 0))});
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks);
    EXPECT_EQ(host.createdMatches.size(), 1u) << "one hit: the text, the leaving block and the repeat are skipped";
    // The hit only starts the destruction. The host's tally is read after the driver reports that
    // it is done, since it would still be unchanged right after the call.
    world.StepUntil([&] { return driver->IsDoneDestroyingBlocks(0, 0); });
    EXPECT_EQ(host.destroyedBlocks - before, 1);

    // An empty list still hands the board to its destroy-and-drop.
    driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
    // The state was put back to Play just before this. Otherwise the check below would pass on
    // what the first call had left behind.
    DamageGemsGXPowerScript::DamageTargets({});
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks);
}

// One tap on a choosing script: the first two trigger values, the tapped cell as column and row,
// and the number of cells that tap should select. The same number is expected as destroyed blocks
// after the confirm, which holds because the board in the test is full.
struct ChoiceCase {
    const char* script;
    int v0;
    int v1;
    std::pair<int, int> tap;
    std::size_t selected;
};

class BoardScriptChoice : public BoardScripts, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(BoardScriptChoice, PicksLinesAndAreasAndHoldTheCallerUntilTheBoardSettles) {
    const ChoiceCase& c = GetParam();
    Board("RGBY/GBYR/BYRG");
    GXPowerScript* power = Make(c.script);
    Values values = Vals(c.v0, c.v1);
    int done = 0;
    values.callback = [&done] { ++done; };
    // From here the use runs in stages. The trigger opens the help, the tap fills its selection,
    // DoConfirm starts the damage, and the done callback comes after the board has dropped and
    // settled. The checks between the stages pin down that order.
    power->TriggerWithCallback(values);
    EXPECT_EQ(done, 0) << "the caller waits for the choice";
    ASSERT_TRUE(GXProto::AbilityHelp::Instance()->IsShown());
    driver->OnGridCellClick(board->GetGridCell(c.tap.first, c.tap.second), 0);
    EXPECT_EQ(GXProto::AbilityHelp::Instance()->SelectedGridCells().size(), c.selected);
    const int before = host.destroyedBlocks;
    GXProto::AbilityHelp::Instance()->DoConfirm();
    EXPECT_FALSE(GXProto::AbilityHelp::Instance()->IsShown()) << "the user's help is hidden";
    EXPECT_EQ(done, 0) << "not before the board has settled";
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
    // Waiting on after the first callback gives a second, unwanted one the time to arrive. Without
    // the extra half second, the check for exactly one call would say little.
    world.StepSeconds(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(host.destroyedBlocks - before, int(c.selected));
}

// The picture is 4 wide and 3 high, so a column selects 3 cells, a row 4 and a 2 x 2 area 4. The
// last case allows two gems but taps one, which shows that a choice may be confirmed with fewer
// picks than its count allows.
INSTANTIATE_TEST_SUITE_P(
    Picks, BoardScriptChoice,
    ::testing::Values(ChoiceCase{"DamageColumnChoose", 1, 0, {2, 0}, 3},
                      ChoiceCase{"DamageRowChoose", 9, 0, {1, 1}, 4},   // the count is clamped to the rows
                      ChoiceCase{"DamageAreaChoose", 2, 2, {3, 2}, 4},  // one area, moved onto the board
                      ChoiceCase{"DamageGemsChoose", 2, 0, {0, 0}, 1}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.script); });

TEST_F(BoardScripts, AnEmptyConfirmStillDropsAndAPickCountBelowOneOpensNoChoice) {
    Board("RGBY/GBYR");
    GXPowerScript* power = Make("DamageGemsChoose");
    Values values = Vals(2);
    int done = 0;
    values.callback = [&done] { ++done; };
    power->TriggerWithCallback(values);
    // Confirms without a single tap. A damage choice with nothing selected still starts the
    // destroy-and-drop, and it is the drop's end that releases the caller; a script that returned
    // early here would leave the caller waiting.
    GXProto::AbilityHelp::Instance()->DoConfirm();
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks);
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));

    // Clears the first use away, both help and state, so that the two checks after the next
    // trigger speak for the second use alone.
    GXProto::AbilityHelp::Instance()->Hide();
    driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
    Values none = Vals(0);
    none.callback = [&done] { ++done; };
    Make("SwapColumnChoose")->TriggerWithCallback(none);
    EXPECT_FALSE(GXProto::AbilityHelp::Instance()->IsShown());
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks);
    // The counter goes on from the first use, where it reached 1, so the second release shows as a
    // value above 1.
    ASSERT_TRUE(world.StepUntil([&] { return done > 1; })) << "the caller is still released once";
}

// The basketball pick and the level's choose-and-destroy power alike.
class BoardScriptComputerPick : public BoardScripts, public ::testing::WithParamInterface<const char*> {};

// The same choice made by the other side. The ability state belongs to an opponent, which sends
// the question to the host instead of waiting for taps. The host answers inside the trigger call,
// so the picks, the confirm and the hits have all happened when TriggerWithCallback returns and no
// world step is needed.
TEST_P(BoardScriptComputerPick, TheComputerPicksThroughItsHostAndKeepsTheHelpShown) {
    Board("RGBY/GBYR");
    PlayerState opponent;
    opponent.Init(OrvCore::PlayerType::Opponent(), nullptr);
    auto ability = AbilityState::Create(&opponent, nullptr, false);
    host.picks = {board->GetGridCell(0, 0), board->GetGridCell(3, 1)};
    GXPowerScript* power = Make(GetParam());
    Values values = Vals(2);
    values.abilityState = ability.get();
    power->TriggerWithCallback(values);
    EXPECT_EQ(host.asked, 1);
    EXPECT_EQ(host.createdMatches.size(), 2u) << "the computer's two cells were hit";
    EXPECT_TRUE(GXProto::AbilityHelp::Instance()->IsShown()) << "the opponent's help is not hidden";
    EXPECT_TRUE(GXProto::AbilityHelp::Instance()->SelectedGridCells().empty()) << "cleared after the confirm";
    // The help still shows the opponent's power, but its confirm was spent on the computer's choice.
    EXPECT_FALSE(GXProto::AbilityHelp::Instance()->HasConfirm());
    GXProto::AbilityHelp::Instance()->DoConfirm();
    EXPECT_EQ(host.createdMatches.size(), 2u) << "no second use from the button";
}

INSTANTIATE_TEST_SUITE_P(Scripts, BoardScriptComputerPick, ::testing::Values("DamageGemsChoose", "ChooseAndDestroyGems"));

// The level's choose-and-destroy power reshuffles a board emptied while the player picks, once
// nothing is being destroyed.
TEST_F(BoardScripts, ChooseAndDestroyReshufflesABoardLeftWithoutBlocksWhileThePlayerPicks) {
    // A single block at A1 is what the shared helper expects, since it removes that block itself
    // to empty the board.
    Board("R.../....");
    Values values = Vals(1);
    Make("ChooseAndDestroyGems")->TriggerWithCallback(values);
    // The driver holds an update callback for as long as the choice is waiting for its first pick.
    // The test calls it by hand instead of stepping the world, so each of the helper's three
    // situations is met by exactly one update.
    ASSERT_TRUE(driver->selectGridCellUpdateCallback);
    ExpectOnlyAnEmptySettledBoardReshuffles(driver->selectGridCellUpdateCallback);
}

class BoardScriptChoiceRefill : public BoardScripts, public ::testing::WithParamInterface<const char*> {};

// While the side has not picked yet, a board left empty and settled is reshuffled so the choice can
// go on; the first pick disarms that.
TEST_P(BoardScriptChoiceRefill, AnEmptyBoardIsReshuffledOnlyUntilTheFirstPick) {
    Board("R.../....");
    // One set of values has to suit six scripts. The two ones serve as a count or as a 1 x 1 area,
    // Red at the second minimum as a colour, and Green at the third minimum as the colour the area
    // script converts to.
    Values values = Vals(1, 1, std::string("Red"));
    values.minVals[2] = std::string("Green");
    Make(GetParam())->TriggerWithCallback(values);
    ASSERT_TRUE(driver->selectGridCellUpdateCallback);
    // Copied before the click, because the first pick clears the driver's callback. The copy stays
    // callable, so the test can show both that the driver has dropped the callback and that the
    // callback itself does what it should.
    const std::function<void()> update = driver->selectGridCellUpdateCallback;
    driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
    EXPECT_FALSE(driver->selectGridCellUpdateCallback) << "re-armed without the update";
    ExpectOnlyAnEmptySettledBoardReshuffles(update);
}

INSTANTIATE_TEST_SUITE_P(Members, BoardScriptChoiceRefill,
                         ::testing::Values("ChooseAndDestroyGems", "ConvertGemsChoose",
                                           "ConvertGemsToPowerGemsChoose",
                                           "ConvertGemsToPowerGemsByColorChoose", "ChooseAndConvertGems",
                                           "ConvertAreaChoose"));

TEST_F(BoardScripts, AComputerSideNobodyPicksForEndsItsChoiceEmpty) {
    Board("RGBY/GBYR/BYRG");
    CollapseTest::Recorder plain;
    driver->SetHostHandler(&plain);
    PlayerState opponent;
    opponent.Init(OrvCore::PlayerType::Opponent(), nullptr);
    auto ability = AbilityState::Create(&opponent, nullptr, false);
    // The first pass has a host that does not offer picks, the second has no host at all. In both
    // the choice must end as an empty one and release the caller once, or a computer turn would
    // hang here. The last pass also leaves the driver without a pointer to the local host, which
    // goes out of scope with the test.
    for (bool withHost : {true, false}) {
        driver->SetHostHandler(withHost ? &plain : nullptr);
        driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
        Values values = Vals(2);
        values.abilityState = ability.get();
        int done = 0;
        values.callback = [&done] { ++done; };
        Make("ShuffleColumnChoose")->TriggerWithCallback(values);
        EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Play) << "nothing picked: no shuffle";
        ASSERT_TRUE(world.StepUntil([&] { return done > 0; })) << (withHost ? "a host that does not pick" : "no host");
        world.StepSeconds(0.2f);
        EXPECT_EQ(done, 1);
    }
}

// The band of lines takes its colour gems and obstacles as they stand, and a line text without a
// count is one line.
TEST_F(BoardScripts, ABandOfLinesTakesItsGemsAndObstaclesWhateverTheyAllow) {
    // The picture has gaps at (1, 0) and (2, 1), which the two obstacles fill. All nine cells then
    // hold a target, so a band's size is simply its number of lines times 3.
    Board("R.B/GG./BYR");
    auto* refusing = CollapseTest::PlaceObstacle(board, 1, 0, 1);
    ASSERT_NE(refusing, nullptr);
    refusing->gemType = GemType::Obstacle;
    refusing->destroyedByAbilities = false;
    ASSERT_NE(CollapseTest::PlaceObstacle(board, 2, 1, 1), nullptr);
    board->GetGridCell(2, 1)->block->gemType = GemType::Obstacle;
    // Both settings go in as raw texts: the lines in the first minimum, the number of blocks in
    // the second. Asking for 9, the whole board, makes the result as large as the band itself.
    const auto band = [&](std::any line, std::any count) {
        Values values;
        values.minVals[0] = std::move(line);
        values.minVals[1] = std::move(count);
        return Targets("DamageRandomGemsFromLine", values);
    };
    struct Case {
        const char* line;
        std::size_t count;
    };
    // Two lines give 2 x 3 = 6 cells, a text without a number gives one line of 3, and 9 lines are
    // cut to the 3 there are, so 9 cells. An explicit 0 gives none. A direction that is neither of
    // the two known words still gives one line of 3.
    const Case cases[] = {{"Horizontal:2", 6}, {"Horizontal", 3},   {"Vertical", 3},
                          {"Vertical:9", 9},   {"Horizontal:0", 0}, {"Diagonal:1", 3}};
    for (const Case& c : cases) {
        for (int seed = 0; seed < 6; ++seed) {
            Engine::Random::InitState(seed);
            EXPECT_EQ(band(std::string(c.line), std::string("9")).size(), c.count) << c.line << " seed " << seed;
        }
    }
    // No destruction test: the obstacle that refuses abilities is still among the band's cells.
    const Places rows = band(std::string("Horizontal:3"), std::string("9"));
    // Three horizontal lines cover the board, so the refusing obstacle at (1, 0) cannot be left
    // out by chance. If it is absent, a filter removed it.
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::make_pair(1, 0)), rows.end());
    EXPECT_EQ(band(std::string("Horizontal:3"), std::string("x")).size(), 0u) << "a count that is no number";
}

// The colour scripts take what a colour match could destroy: an item block is no such target.
TEST_F(BoardScripts, TheLevelsColourDamageSparesWhatAColourMatchCannotDestroy) {
    Board("..R");
    // Both items get the kind Loot, so a filter by that kind would match them. The empty result
    // for Loot therefore comes from what the item block is and not from a colour that failed to
    // match. The Red query after it shows that the script does find ordinary gems on this board.
    for (int col : {0, 1}) {
        auto* item = CollapseTest::PlaceObstacle<GXProto::GXGameBlockItem>(board, col, 0, 1);
        ASSERT_NE(item, nullptr);
        item->gemType = GemType::Loot;
    }
    Values loot;
    loot.vals[0] = 9;
    loot.minVals[1] = std::string("Loot");
    EXPECT_TRUE(Targets("DamageColorGems", loot).empty());
    loot.minVals[1] = std::string("Red");
    EXPECT_EQ(Targets("DamageColorGems", loot), (Places{{2, 0}}));
}

// Setting off the board's power pieces takes those an ability may destroy: a caged one stays.
TEST_F(BoardScripts, TriggerPowerGemsLeavesAPieceItsCellProtects) {
    CollapseTest::RegisterObstacleTemplates();
    Board("v.h/.a./...");
    // The picture has pieces at (0, 0), (2, 0) and (1, 1), and the cage goes onto the first of
    // them. The next check makes sure the piece survived the change of tile; without it, the
    // shorter target list could mean that the piece was gone.
    ASSERT_NE(CollapseTest::MakeTile<PZGameGridCell>(board, 0, 0, "Cage"), nullptr);
    ASSERT_NE(board->GetGridCell(0, 0)->block, nullptr);
    EXPECT_EQ(Sorted(Targets("TriggerPowerGems", Vals(-1))), (Places{{1, 1}, {2, 0}}));
    EXPECT_EQ(Targets("TriggerPowerGems", Vals(1)).size(), 1u);
    EXPECT_TRUE(Targets("TriggerPowerGems", Vals(0)).empty());
}

// Setting off the power pieces: count of them drawn at random, all for a negative count, none for
// 0; the sequence destroys them, drops the board and ends the use, with no piece left too.
TEST_F(BoardScripts, TriggerPowerGemsHitsItsCountOfPiecesAndEndsTheUse) {
    Board("vhvhv/RGBYP");
    std::set<std::pair<int, int>> seen;
    // Each draw takes 2 of the 5 pieces in row 0. A script that took the same two every time would
    // leave the set at 2 places, so more than 2 after 30 draws shows that the choice varies. The
    // row check keeps the gems of row 1 out.
    for (int draw = 0; draw < 30; ++draw) {
        const Places two = Targets("TriggerPowerGems", Vals(2));
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0], two[1]);
        for (const auto& place : two) {
            EXPECT_EQ(place.second, 0) << "only the pieces";
            seen.insert(place);
        }
    }
    EXPECT_GT(seen.size(), 2u) << "the two are drawn at random";
    EXPECT_EQ(Targets("TriggerPowerGems", Vals(-1)).size(), 5u);
    EXPECT_TRUE(Targets("TriggerPowerGems", Vals(0)).empty());
    // The first use sets off the pieces of the picture. The second starts from a board without one
    // and must still run to its end and call back, since a caller cannot know in advance whether a
    // piece is left.
    for (int use = 0; use < 2; ++use) {
        int done = 0;
        Values all = Vals(-1);
        all.callback = [&done] { ++done; };
        Make("TriggerPowerGems")->TriggerWithCallback(all);
        ASSERT_TRUE(world.StepUntil([&] { return done > 0; })) << "use " << use;
        EXPECT_FALSE(board->ContainsPowerGem());
        EXPECT_EQ(done, 1);
    }
}

// Setting off the power pieces is worth it only while the board holds one; the other powers
// always have something to act on.
TEST_F(BoardScripts, TriggerPowerGemsIsWorthUsingOnlyWithAPieceOnTheBoard) {
    Board("RGB/GBR");
    // Says no on a board of plain gems and yes once a block has become a piece. Changing the
    // block's kind in place is enough, so the answer is worked out from the board at the moment of
    // asking.
    EXPECT_FALSE(Make("TriggerPowerGems")->ShouldUse());
    EXPECT_TRUE(Make("DamageColumns")->ShouldUse());
    board->GetGridCell(1, 0)->block->gemType = GemType::Power_ClearVertical;
    EXPECT_TRUE(Make("TriggerPowerGems")->ShouldUse());
}

// The colour clears leave the using ability's own cost colour alone, a power's or any other row's.
TEST_F(BoardScripts, ColourClearsSpareTheCostColourOfAnyAbility) {
    LevelBoard("BBRG/BYBP");
    const Engine::Json::Value json = Engine::Json::Parse(R"({"PowerID": "P", "ChargeGemType": "Blue", "Cost": 4})");
    // The ability item is given the address of this row, so the row has to outlive the ability.
    // Declaring it first ensures that, as locals are destroyed in reverse order.
    GXProto::PowerData row;
    row.Populate(&json.as_object());
    PlayerState player;
    player.Init(OrvCore::PlayerType::User(), nullptr);
    auto ability = AbilityState::Create(&player, std::make_shared<AbilityItem>(&row, false, false), false);
    // The ability's cost colour is Blue, and the picture has blues at (0, 0), (1, 0), (0, 1) and
    // (2, 1). The other four of the eight cells are the expected result. The count of 9 is larger
    // than that, so a blue that was not spared would show up as an extra place.
    for (const char* script : {"ConvertToColorClear", "ConvertGemsOrColorClear"}) {
        Values values = Vals(9);
        values.minVals[0] = std::string("Power_ClearVertical:9");
        values.abilityState = ability.get();
        EXPECT_EQ(Sorted(Targets(script, values)), (Places{{1, 1}, {2, 0}, {3, 0}, {3, 1}})) << script;
    }
}

TEST_F(BoardScripts, SwapColumnRandomExchangesRowByRowAndOneColumnMovesNothing) {
    Board("RGB/BYK/KPW");
    // Spells a column from top to bottom as one text. The three columns of this picture differ
    // from each other, so a text identifies the column it came from after a swap.
    const auto column = [&](int col) { return Engine::EnumToString(At(col, 0)) + Engine::EnumToString(At(col, 1)) + Engine::EnumToString(At(col, 2)); };
    const std::vector<std::string> before = {column(0), column(1), column(2)};
    Values two = Vals(2);
    Make("SwapColumnRandom")->TriggerWithCallback(two);
    // The two columns are drawn at random, so the test finds out which ones changed instead of
    // assuming them. With two columns swapped, exactly two differ, and each must read as the other
    // did before.
    std::vector<int> moved;
    for (int col = 0; col < 3; ++col) {
        if (column(col) != before[std::size_t(col)]) {
            moved.push_back(col);
        }
    }
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(column(moved[0]), before[std::size_t(moved[1])]) << "whole columns, row by row";
    EXPECT_EQ(column(moved[1]), before[std::size_t(moved[0])]);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks);
    EXPECT_EQ(host.Count("power shuffle SwapColumnRandom lines=2"), 1);

    driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
    // Taken again after the first swap, because the board no longer looks like its picture. A
    // single drawn column has no partner, so this layout has to remain.
    const std::vector<std::string> now = {column(0), column(1), column(2)};
    Values one = Vals(1);
    Make("SwapColumnRandom")->TriggerWithCallback(one);
    EXPECT_EQ((std::vector<std::string>{column(0), column(1), column(2)}), now) << "one column has nowhere to go";
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks) << "the state is set all the same";
}

TEST_F(BoardScripts, AnAreaShuffleHandsTheBoardItsBlocksAndOneBlockStaysPut) {
    Board("RGBY/GBYR/BYRG");
    Values one = Vals(1, 1);
    // Remembers the blocks themselves rather than their colours. Sorting both lists of pointers
    // removes the positions, so equal lists mean that the same blocks are still there and none was
    // replaced, even by one of the same colour.
    std::vector<const GXProto::PZGameBlock*> before;
    for (const auto& ref : board->gridCells) {
        before.push_back(ref->block.Get());
    }
    Make("ShuffleAreaRandom")->TriggerWithCallback(one);
    EXPECT_EQ(host.Count("power shuffle ShuffleAreaRandom blocks=1"), 1);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks);
    std::vector<const GXProto::PZGameBlock*> after;
    for (const auto& ref : board->gridCells) {
        after.push_back(ref->block.Get());
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "a shuffle only moves blocks";

    driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
    Values area = Vals(2, 2);
    Make("ShuffleAreaRandom")->TriggerWithCallback(area);
    EXPECT_EQ(host.Count("power shuffle ShuffleAreaRandom blocks=4"), 1);
}

namespace {
// The board's blocks as a set: sorted by address and without the empty cells. Equal results before
// and after mean that no block was added, lost or replaced, wherever the blocks now lie.
std::vector<const GXProto::PZGameBlock*> SortedBlocks(const GXProto::PZGameBoard* board) {
    std::vector<const GXProto::PZGameBlock*> blocks;
    for (const auto& ref : board->gridCells) {
        if (ref && ref->block) {
            blocks.push_back(ref->block.Get());
        }
    }
    std::sort(blocks.begin(), blocks.end());
    return blocks;
}
// The board's blocks by place, with null for an empty cell. Two layouts are equal only if the same
// block lies in each cell, so a swap of two gems of one colour shows here although Row would not
// notice it.
std::vector<const GXProto::PZGameBlock*> Layout(const GXProto::PZGameBoard* board) {
    std::vector<const GXProto::PZGameBlock*> blocks;
    for (const auto& ref : board->gridCells) {
        blocks.push_back(ref && ref->block ? ref->block.Get() : nullptr);
    }
    return blocks;
}
} // namespace

// Like ChoiceCase, but with several taps and with the journey line that tells which operation
// reached the board and how much it was handed.
struct ShuffleChoiceCase {
    const char* script;
    int v0;
    int v1;
    Places taps;
    std::size_t selected;
    const char* line; // the journey line of the board's shuffle or swap
};

class BoardShuffleChoice : public BoardScripts, public ::testing::WithParamInterface<ShuffleChoiceCase> {};

// The side picks, confirms, the board gets the picked blocks or lines, and the caller goes on only
// once the board has settled.
TEST_P(BoardShuffleChoice, PickedCellsAreShuffledOrSwappedOnConfirm) {
    const ShuffleChoiceCase& c = GetParam();
    Board("RGBY/GBYR/BYRG");
    // Snapshots from before the choice opens. The block list serves all five scripts; the column
    // and row copies are for the two swaps, whose result can be foretold.
    const auto blocks = SortedBlocks(board);
    const auto column = [&](int col) { return std::vector<GemType>{At(col, 0), At(col, 1), At(col, 2)}; };
    const auto row = [&](int r) { return Row(r); };
    const std::vector<std::vector<GemType>> columnsBefore = {column(0), column(1), column(2), column(3)};
    const std::vector<std::string> rowsBefore = {row(0), row(1), row(2)};
    GXPowerScript* power = Make(c.script);
    Values values = Vals(c.v0, c.v1);
    int done = 0;
    values.callback = [&done] { ++done; };
    power->TriggerWithCallback(values);
    ASSERT_TRUE(GXProto::AbilityHelp::Instance()->IsShown());
    for (const auto& [col, r] : c.taps) {
        driver->OnGridCellClick(board->GetGridCell(col, r), 0);
    }
    ASSERT_EQ(GXProto::AbilityHelp::Instance()->SelectedGridCells().size(), c.selected);
    EXPECT_EQ(host.Count("power shuffle"), 0) << "nothing before the confirm";
    GXProto::AbilityHelp::Instance()->DoConfirm();
    EXPECT_FALSE(GXProto::AbilityHelp::Instance()->IsShown());
    EXPECT_EQ(host.Count(c.line), 1) << c.line;
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks);
    EXPECT_EQ(SortedBlocks(board), blocks) << "a shuffle only moves blocks";
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
    EXPECT_EQ(host.destroyedBlocks, 0) << "nothing is destroyed";

    const std::string script = c.script;
    // A shuffle's outcome is random, so its checks are the unchanged set of blocks and the journey
    // line. A swap has one right answer: the two picked lines trade places and a line that was not
    // picked stays. Nothing has been destroyed, so the drop had no gap to close, and the settled
    // board still shows the swap.
    if (script == "SwapColumnChoose") {
        const std::vector<std::vector<GemType>> now = {column(0), column(1), column(2), column(3)};
        EXPECT_EQ(now[0], columnsBefore[3]) << "the picked columns change places, row by row";
        EXPECT_EQ(now[3], columnsBefore[0]);
        EXPECT_EQ(now[1], columnsBefore[1]);
    } else if (script == "SwapRowChoose") {
        EXPECT_EQ(row(0), rowsBefore[2]);
        EXPECT_EQ(row(2), rowsBefore[0]);
        EXPECT_EQ(row(1), rowsBefore[1]);
    }
}

// The number of selected cells follows from the 4 x 3 picture: one column is 3 cells, one row 4,
// two columns 6 and two rows 8. The journey line counts lines for the line scripts and blocks for
// the area script.
INSTANTIATE_TEST_SUITE_P(
    Picks, BoardShuffleChoice,
    ::testing::Values(
        // The 3 x 3 area at the bottom-right tap is moved onto the board: columns 1-3, rows 0-2.
        ShuffleChoiceCase{"ShuffleAreaChoose", 3, 3, {{3, 2}}, 9, "power shuffle ShuffleAreaChoose blocks=9"},
        // A picked column names its line once, whatever number of its cells was selected.
        ShuffleChoiceCase{
            "ShuffleColumnChoose", 1, 0, {{2, 0}}, 3, "power shuffle ShuffleColumnChoose lines=1"},
        ShuffleChoiceCase{"ShuffleRowChoose", 1, 0, {{1, 1}}, 4, "power shuffle ShuffleRowChoose lines=1"},
        ShuffleChoiceCase{
            "SwapColumnChoose", 2, 0, {{0, 0}, {3, 1}}, 6, "power shuffle SwapColumnChoose lines=2"},
        ShuffleChoiceCase{"SwapRowChoose", 2, 0, {{0, 0}, {2, 2}}, 8, "power shuffle SwapRowChoose lines=2"}),
    [](const ::testing::TestParamInfo<ShuffleChoiceCase>& info) { return std::string(info.param.script); });

TEST_F(BoardScripts, AChosenAreaIsClearedByASecondTapAndOneSwappedColumnMovesNothing) {
    Board("RGBY/GBYR/BYRG");
    Values area = Vals(3, 3);
    Make("ShuffleAreaChoose")->TriggerWithCallback(area);
    driver->OnGridCellClick(board->GetGridCell(3, 2), 0);
    ASSERT_EQ(GXProto::AbilityHelp::Instance()->SelectedGridCells().size(), 9u);
    driver->OnGridCellClick(board->GetGridCell(3, 2), 0);
    EXPECT_TRUE(GXProto::AbilityHelp::Instance()->SelectedGridCells().empty())
        << "a second tap clears the area";
    // Confirms the cleared selection. A shuffle with nothing picked leaves the driver in Play,
    // unlike a damage choice, which starts the drop even with an empty selection. Code that waits
    // for the drop must not treat the two alike.
    GXProto::AbilityHelp::Instance()->DoConfirm();
    EXPECT_EQ(host.Count("power shuffle"), 0) << "an empty pick shuffles nothing";
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Play) << "and hands the board nothing";

    const auto layout = Layout(board);
    Values one = Vals(1);
    Make("SwapColumnChoose")->TriggerWithCallback(one);
    driver->OnGridCellClick(board->GetGridCell(1, 2), 0);
    GXProto::AbilityHelp::Instance()->DoConfirm();
    EXPECT_EQ(host.Count("power shuffle SwapColumnChoose lines=1"), 1);
    EXPECT_EQ(Layout(board), layout) << "one column has nowhere to go";
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks)
        << "the state is set all the same";
}

TEST_F(BoardScripts, ShuffleBoardMixesEveryBlockAndAlwaysHandsTheBoardOn) {
    Board("RGBYP/GBYPR/BYPRG/YPRGB");
    const auto blocks = SortedBlocks(board);
    const auto layout = Layout(board);
    // Both passes compare with the layout of the picture, not with that of the pass before. The
    // driver is put back to Play each time, so the state check cannot pass on an earlier shuffle.
    for (Values values : {Vals(0, 0), Vals(2, 2)}) { // the area values play no part
        driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
        Make("ShuffleBoard")->TriggerWithCallback(values);
        EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks);
        EXPECT_EQ(SortedBlocks(board), blocks);
        EXPECT_NE(Layout(board), layout) << "the whole board is mixed";
    }
    // Counts the cells that hold another block than at the start. There are 20 cells, so more than
    // 10 must have changed. The 2 x 2 area named by the last values could account for 4 at most,
    // which is how the check tells a board-wide shuffle from an area shuffle.
    std::size_t moved = 0;
    const auto now = Layout(board);
    for (std::size_t i = 0; i < now.size(); ++i) {
        moved += now[i] != layout[i] ? 1 : 0;
    }
    EXPECT_GT(moved, now.size() / 2) << "not one area but the board";
}

TEST_F(BoardScripts, ShuffleBoardHandsOnABoardWithNothingToMove) {
    Board("...../.....");
    Values values = Vals(0, 0);
    Make("ShuffleBoard")->TriggerWithCallback(values);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks) << "even with nothing to move";
}

TEST_F(BoardScripts, ARandomAreaLiesOnTheBoardAndTakesWhateverBlocksItCovers) {
    Board("RGBYPWK/GBYPWKR/BYPWKRG/YPWKRGB/PWKRGBY/WKRGBYP/KRGBYPW");
    // On the 7 x 7 board a 3 x 2 area can start at columns 0 to 4 and rows 0 to 5. The sets
    // collect the corners that were drawn, and both must be filled completely. A draw that stopped
    // one short of the edge would leave out column 4 or row 5.
    std::set<int> lefts, tops;
    for (int seed = 0; seed < 60; ++seed) {
        Engine::Random::InitState(seed);
        const Places got = Targets("ShuffleAreaRandom", Vals(3, 2));
        ASSERT_EQ(got.size(), 6u);
        const auto [left, top] = got.front();
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The cells run along the rows, starting from the top-left corner. For i = 4 in a
            // 3-wide area, the offsets are 4 % 3 = 1 column and 4 / 3 = 1 row.
            EXPECT_EQ(got[i], std::make_pair(left + int(i % 3), top + int(i / 3))) << "reading order";
        }
        lefts.insert(left);
        tops.insert(top);
    }
    EXPECT_EQ(lefts, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(tops, (std::set<int>{0, 1, 2, 3, 4, 5}));
    // An area as large as the board has one possible place, so its corner must be (0, 0) and its
    // size 49. A width of 0 or a negative height gives no cells.
    const Places whole = Targets("ShuffleAreaRandom", Vals(7, 7));
    ASSERT_EQ(whole.size(), 49u);
    EXPECT_EQ(whole.front(), std::make_pair(0, 0));
    EXPECT_TRUE(Targets("ShuffleAreaRandom", Vals(0, 2)).empty());
    EXPECT_TRUE(Targets("ShuffleAreaRandom", Vals(3, -1)).empty());
}

TEST_F(BoardScripts, ObstaclesAndPowerPiecesAreShuffledLikeGems) {
    // An empty cell is no target.
    Board("RGB./GBYR/BY.G");
    ASSERT_NE(CollapseTest::PlaceObstacle(board, 3, 0, 1), nullptr);
    board->GetGridCell(1, 1)->block->gemType = GemType::Power_ClearVertical;
    // A 4 x 3 area covers the whole board, so nothing is left to chance. Of the 12 cells, two are
    // empty in the picture and an obstacle fills one of them, which leaves 11 blocks. That number
    // includes the obstacle and the power piece.
    Values all = Vals(4, 3);
    Make("ShuffleAreaRandom")->TriggerWithCallback(all);
    EXPECT_EQ(host.Count("power shuffle ShuffleAreaRandom blocks=11"), 1);
}

TEST_F(BoardScripts, ARandomLineShuffleKeepsEachBlockInItsLineAndDestroysNothing) {
    Board("RGBY/G.YR/BYRG");
    for (int seed = 0; seed < 8; ++seed) {
        Engine::Random::InitState(seed);
        const Places got = Targets("ShuffleColumnRandom", Vals(1));
        ASSERT_FALSE(got.empty());
        const int col = got.front().first;
        // Worked out from the board, not fixed in advance, because any column may be drawn.
        // Columns 0, 2 and 3 give three places; column 1 has a gap in row 1 and gives two.
        Places expected;
        for (int r = 0; r < 3; ++r) {
            if (At(col, r) != GemType::None) {
                expected.emplace_back(col, r);
            }
        }
        EXPECT_EQ(got, expected) << "the blocks of one column, top to bottom";
        const Places rows = Targets("ShuffleRowRandom", Vals(2));
        std::set<int> drawn;
        for (const auto& place : rows) {
            drawn.insert(place.second);
        }
        EXPECT_EQ(drawn.size(), 2u) << "two rows, no repeat";
    }
    const auto blocks = SortedBlocks(board);
    // Remembers the column in which each block started, by the block's address, because colours
    // repeat within the board and could not show whether a block had changed columns.
    std::map<const GXProto::PZGameBlock*, int> columnOf;
    for (const auto& ref : board->gridCells) {
        if (ref->block) {
            columnOf[ref->block.Get()] = ref->gridColumn;
        }
    }
    Values one = Vals(1);
    Make("ShuffleColumnRandom")->TriggerWithCallback(one);
    EXPECT_EQ(host.Count("power shuffle ShuffleColumnRandom lines=1"), 1);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks);
    EXPECT_EQ(SortedBlocks(board), blocks);
    EXPECT_EQ(host.destroyedBlocks, 0) << "its damage base never runs";
    EXPECT_TRUE(host.createdMatches.empty());
    int stayed = 0;
    for (const auto& ref : board->gridCells) {
        if (ref->block) {
            stayed += columnOf[ref->block.Get()] == ref->gridColumn ? 1 : 0;
        }
    }
    // The board has 11 blocks, so at least 9 must still be in their own column. The margin of two
    // allows for one exchange of a pair across columns.
    EXPECT_GE(stayed, int(blocks.size()) - 2) << "blocks stay in their column (a potential match aside)";

    // Every row: one cycle, so each row's blocks land in another row.
    driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
    const std::vector<std::string> before = {Row(0), Row(1), Row(2)};
    Values rows = Vals(3);
    Make("SwapRowRandom")->TriggerWithCallback(rows);
    EXPECT_EQ(host.Count("power shuffle SwapRowRandom lines=3"), 1);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks);
    const std::vector<std::string> after = {Row(0), Row(1), Row(2)};
    // With all three rows drawn, no row may stay where it was, and each must read exactly like one
    // of the former rows. The second check rules out a result in which single blocks were mixed
    // between rows.
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_NE(after[r], before[r]) << "row " << r << " moved";
        EXPECT_NE(std::find(before.begin(), before.end(), after[r]), before.end()) << "whole rows";
    }
}

TEST_F(BoardScripts, ABlockListShuffleOfNothingChangesNothing) {
    Board("..../....");
    Values values = Vals(2, 2);
    // No block can be found for the area, so the script leaves the driver in Play and writes no
    // line. ShuffleBoard on an equally empty board does move the driver on, so the two behave
    // differently for the same lack of blocks.
    Make("ShuffleAreaRandom")->TriggerWithCallback(values);
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::Play) << "no block: no shuffle and no state change";
    EXPECT_EQ(host.Count("power shuffle"), 0);
}

TEST_F(BoardScripts, AChosenAreaIsConvertedAsOnePickAndTheCallerWaits) {
    LevelBoard("RGBY/GBYR/BYRG");
    // Here the first two values are the width and height, and the third raw minimum names the
    // colour to convert to. Any 3 x 2 area of this picture already holds a green gem, yet the line
    // expected below reports six converted, so a gem that has the wanted colour is still counted.
    Values values = Vals(3, 2);
    values.minVals[2] = std::string("Green");
    int done = 0;
    values.callback = [&done] { ++done; };
    Make("ConvertAreaChoose")->TriggerWithCallback(values);
    driver->OnGridCellClick(board->GetGridCell(1, 1), 0);
    EXPECT_EQ(GXProto::AbilityHelp::Instance()->SelectedGridCells().size(), 6u) << "one pick takes the whole area";
    GXProto::AbilityHelp::Instance()->DoConfirm();
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
    EXPECT_EQ(host.Count("power convert Green:6 converted=6"), 1) << "the count is width x height";
    world.StepSeconds(0.5f);
    EXPECT_EQ(done, 1);
}

TEST_F(BoardScripts, ChooseAndConvertDropsAtOnceAndNamesTheObstacle) {
    GXProto::RegisterObstacleTemplates(68, 68);
    auto* sprites = Engine::GameObject::Create("Sprites")->AddComponent<GXProto::SharedSpritesHolderGX>();
    GXProto::FillObstacleTables(*sprites);
    auto* effects = Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
    // The pause between two conversions stretches the work over time. That makes it visible that
    // the driver starts its drop right at the confirm while the blocks are still waiting to be
    // converted.
    effects->BetweenConvertGemsDelay = {0.3f, 0.3f};
    Board("RGBY/GBYR/BYRG");
    // The second minimum says that the picks become an obstacle, and the second maximum says which
    // one. The journey line joins the two as Obstacle.CharacterGem_Stuck. The text in the third
    // minimum has an empty entry and a single letter in it, and the use still has to finish
    // normally.
    Values values = Vals(2, 0, std::string("Obstacle"));
    values.maxVals[1] = std::string("CharacterGem_Stuck");
    values.minVals[2] = std::string("Red,,x");
    int done = 0;
    values.callback = [&done] { ++done; };
    Make("ChooseAndConvertGems")->TriggerWithCallback(values);
    driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
    driver->OnGridCellClick(board->GetGridCell(1, 0), 0);
    GXProto::AbilityHelp::Instance()->DoConfirm();
    EXPECT_EQ(driver->GetPuzzleState(), PZGame::PuzzleState::DestroyBlocks) << "the drop does not wait for the conversion";
    ASSERT_TRUE(world.StepUntil([&] { return host.Count("power convert ") > 0; }));
    EXPECT_EQ(host.Count("power convert Obstacle.CharacterGem_Stuck:2 converted=2"), 1);
    for (int col = 0; col < 2; ++col) {
        const auto* obstacle = dynamic_cast<const GXProto::PZGameBlockObstacle*>(board->GetGridCell(col, 0)->block.Get());
        ASSERT_NE(obstacle, nullptr) << col;
        EXPECT_EQ(obstacle->GetObstacleType(), ObstacleType::CharacterGem_Stuck);
    }
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
}

// What the picked blocks are (kind and multiplier counter) when the conversion reports, followed
// wherever the board's drop has moved them, and how many stuck obstacles the board holds then.
struct AtTheReport {
    using Held = std::vector<std::pair<GemType, int>>;
    Held held;
    int stuck = 0;
    Engine::SubscriptionToken token = 0;
    // Must be built before the script is triggered. It takes references to the blocks now in the
    // given cells, because by the time of the report the drop may have put other blocks there. The
    // subscription captures this object's address, so a report has to stay where it was
    // constructed.
    AtTheReport(const std::vector<PZGameGridCell*>& cells, const GXProto::PZGameBoard* board) {
        std::vector<Engine::Ref<GXProto::PZGameBlock>> blocks;
        for (const PZGameGridCell* cell : cells) {
            blocks.emplace_back(cell->block.Get());
        }
        token = Engine::Journey::lineLogged().Subscribe([this, blocks, board](const std::string& line) {
            // Reacts to the conversion's own line and passes over the rest of the journey. Each
            // such line appends to the results, so a second conversion during the object's life
            // would make the list longer than the list of picks and fail the comparison.
            if (line.rfind("power convert ", 0) != 0) {
                return;
            }
            // Reads the blocks at the moment the line is logged. Later the drop and its matches
            // could already have changed or removed them. A block that no longer exists is
            // recorded as None with counter 0.
            for (const auto& ref : blocks) {
                const GXProto::PZGameBlock* block = ref.Get();
                held.emplace_back(block ? block->gemType : GemType::None, block ? block->Counter() : 0);
            }
            for (const auto& cell : board->gridCells) {
                const auto* obstacle = dynamic_cast<const GXProto::PZGameBlockObstacle*>(cell->block.Get());
                stuck += obstacle && obstacle->GetObstacleType() == ObstacleType::CharacterGem_Stuck ? 1 : 0;
            }
        });
    }
    // Ends the subscription with the object. Otherwise the next conversion line would write into a
    // list that has been destroyed.
    ~AtTheReport() { Engine::Journey::lineLogged().Unsubscribe(token); }
};

// Describes one use of a script that picks its own cells. The vals fill the slots from 0 upwards,
// while the two maps name their slot explicitly, so the key 4 is trigger value 5. When stuck is
// above 0, the kinds in becomes are not compared and the obstacles on the board are counted
// instead.
struct ConversionCase {
    const char* name;
    const char* script;
    const char* picture;
    std::vector<int> vals;
    std::map<int, std::any> mins;
    std::map<int, std::any> maxs;
    const char* line;             // the conversion's journey line
    bool drops;                   // the board's drop starts with the conversion
    std::vector<GemType> becomes; // what each picked block, in order, is when the conversion reports
    int counter;                  // each converted block's multiplier counter then
    int stuck = 0;                // stuck obstacles on the board then
};

class BoardScriptConversion : public BoardScripts, public ::testing::WithParamInterface<ConversionCase> {};

// The conversions that pick their own cells write their text, convert the picks one by one and end
// the use when the conversion calls back; the random and area ones start the board's drop at once.
TEST_P(BoardScriptConversion, ConvertsItsPicksAndEndsTheUseWhenTheRoutineCallsBack) {
    const ConversionCase& c = GetParam();
    GXProto::RegisterObstacleTemplates(68, 68);
    auto* sprites = Engine::GameObject::Create("Sprites")->AddComponent<GXProto::SharedSpritesHolderGX>();
    GXProto::FillObstacleTables(*sprites);
    LevelBoard(c.picture);
    Values values;
    for (std::size_t i = 0; i < c.vals.size(); ++i) {
        values.vals[i] = c.vals[i];
    }
    for (const auto& [at, value] : c.mins) {
        values.minVals[std::size_t(at)] = value;
    }
    for (const auto& [at, value] : c.maxs) {
        values.maxVals[std::size_t(at)] = value;
    }
    int done = 0;
    values.callback = [&done] { ++done; };
    GXPowerScript* power = Make(c.script);
    std::vector<PZGameGridCell*> picks;
    // The picks are read first so that the report can follow those very blocks. The trigger then
    // gets the same values and the same script object; the expected kinds come out right only if
    // it converts the blocks that were listed here.
    for (const std::any& target : power->GetTargets(values)) {
        picks.push_back(std::any_cast<PZGameGridCell*>(target));
    }
    AtTheReport report(picks, board);
    power->TriggerWithCallback(values);
    // Compared in both directions: a conversion listed as not dropping must leave the driver out
    // of DestroyBlocks at this point, just as the others must have entered it.
    EXPECT_EQ(driver->GetPuzzleState() == PZGame::PuzzleState::DestroyBlocks, c.drops);
    EXPECT_EQ(done, 0) << "the use lasts while the conversion runs";
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
    EXPECT_EQ(host.Count(c.line), 1) << ::testing::PrintToString(host.lines);
    AtTheReport::Held expected;
    for (GemType kind : c.becomes) {
        expected.emplace_back(kind, c.counter);
    }
    // ConvertGems: the entries take the picks in order, the first two red and the third blue. A
    // block replaced by an obstacle is counted among the obstacles instead.
    if (c.stuck == 0) {
        EXPECT_EQ(report.held, expected);
    }
    EXPECT_EQ(report.stuck, c.stuck);
}

// Two results worked out. In NextToTheSeeds the red gem is at (1, 0) and its neighbours are (0,
// 0), (2, 0) and (1, 1), so three turn blue. In the multiplier cases vals[4] is 3: with the
// numbers 1 and 5 as guards the counter becomes 3, and with the text 1 as minimum it stays at 1
// although the value is the same.
INSTANTIATE_TEST_SUITE_P(
    Members, BoardScriptConversion,
    ::testing::Values(
        // Three asked, two colour gems on the board: both and no more.
        ConversionCase{"RandomTakesOnlyWhatIsThere",
                       "ConvertGemsRandom",
                       "RvoG",
                       {3},
                       {{1, std::string("Blue")}},
                       {},
                       "power convert Blue:2 converted=2",
                       true,
                       {GemType::Blue, GemType::Blue},
                       1},
        ConversionCase{"ByColourFromTheMinimumToTheMaximum",
                       "ConvertGemsByColor",
                       "RRGR/BGGY",
                       {2},
                       {{1, std::string("Red")}},
                       {{1, std::string("Blue")}},
                       "power convert Blue:2 converted=2",
                       false,
                       {GemType::Blue, GemType::Blue},
                       1},
        ConversionCase{"ColourGemsIntoAnObstacleKind",
                       "ConvertColorGems",
                       "RGBY/GBYR",
                       {4},
                       {},
                       {{1, std::string("Obstacle")}, {2, std::string("CharacterGem_Stuck")}},
                       "power convert Obstacle.CharacterGem_Stuck:4 converted=4",
                       false,
                       {},
                       1,
                       4},
        // The multiplier is trigger value 5 only when its raw minimum and maximum are both numbers.
        ConversionCase{"ColourGemsWithTheirMultiplier",
                       "ConvertColorGems",
                       "RRRR",
                       {4, 0, 0, 0, 3},
                       {{1, std::string("Red")}, {4, 1}},
                       {{1, std::string("Blue")}, {4, 5}},
                       "power convert Blue:4 converted=4",
                       false,
                       {GemType::Blue, GemType::Blue, GemType::Blue, GemType::Blue},
                       3},
        ConversionCase{"ColourGemsWithATextGuardMultiplyByOne",
                       "ConvertColorGems",
                       "RRRR",
                       {4, 0, 0, 0, 3},
                       {{1, std::string("Red")}, {4, std::string("1")}},
                       {{1, std::string("Blue")}, {4, 5}},
                       "power convert Blue:4 converted=4",
                       false,
                       {GemType::Blue, GemType::Blue, GemType::Blue, GemType::Blue},
                       1},
        ConversionCase{"EntriesOfTheTextInOrder",
                       "ConvertGems",
                       "GGGY/YGGG",
                       {0},
                       {{0, std::string("Red:2,Blue:1")}},
                       {},
                       "power convert Red:2,Blue:1 converted=3",
                       false,
                       {GemType::Red, GemType::Red, GemType::Blue},
                       1},
        // The three colour gems next to the red one become blue.
        ConversionCase{"NextToTheSeeds",
                       "ConvertGemsNextTo",
                       "GRG./KGGB",
                       {0},
                       {{0, std::string("Blue:3")}, {1, std::string("Red")}},
                       {},
                       "power convert Blue:3 converted=3",
                       false,
                       {GemType::Blue, GemType::Blue, GemType::Blue},
                       1},
        ConversionCase{
            "ARandomArea",
            "ConvertAreaRandom",
            "RGBYPKWRG/GBYPKWRGR/BYPKWRGRG/YPKWRGRGB/PKWRGRGBY/KWRGRGBYP/WRGRGBYPK/RGRGBYPKW/GRGBYPKWR",
            {2, 1},
            {{2, std::string("Green")}},
            {},
            "power convert Green:2 converted=2",
            true,
            {GemType::Green, GemType::Green},
            1}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

// The second raw minimum plays two parts here. In the first two cases it is the colour that the
// picks turn into. In the third it is the colour that may be picked, and the second maximum says
// what the pick becomes.
struct ChosenConversionCase {
    const char* script;
    const char* from; // minVals[1]
    const char* to;   // maxVals[1]
    Places selected;
    const char* line;
    GemType first; // what A1's red gem becomes
};

class BoardScriptChosenConversion : public BoardScripts,
                                    public ::testing::WithParamInterface<ChosenConversionCase> {};

// Which blocks each chosen conversion lets the side pick, and what the picks become: colour gems
// only (never obstacles or power pieces), any block, or the blocks of the row's colour.
TEST_P(BoardScriptChosenConversion, AdmitsItsOwnBlocksAndConvertsThePicks) {
    const ChosenConversionCase& c = GetParam();
    LevelBoard("RvoB/GYGY");
    Values values = Vals(4, 0, std::string(c.from));
    values.maxVals[1] = std::string(c.to);
    int done = 0;
    values.callback = [&done] { ++done; };
    // Follows the red gem at A1, the one cell that all three scripts allow. It is set up before
    // the trigger, while that gem is still in its cell.
    AtTheReport report({board->GetGridCell(0, 0)}, board);
    Make(c.script)->TriggerWithCallback(values);
    // Taps the whole top row, which mixes colour gems with other pieces. The count of 4 leaves
    // room for all of them, so a cell absent from the selection was refused by the script and not
    // cut off by the limit. The selection is compared unsorted, so the order of the taps has to be
    // kept as well.
    for (int col = 0; col < 4; ++col) {
        driver->OnGridCellClick(board->GetGridCell(col, 0), 0);
    }
    Places selected;
    for (const PZGameGridCell* cell : GXProto::AbilityHelp::Instance()->SelectedGridCells()) {
        selected.emplace_back(cell->gridColumn, cell->gridRow);
    }
    EXPECT_EQ(selected, c.selected);
    GXProto::AbilityHelp::Instance()->DoConfirm();
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
    EXPECT_EQ(host.Count(c.line), 1) << ::testing::PrintToString(host.lines);
    ASSERT_EQ(report.held.size(), 1u);
    EXPECT_EQ(report.held[0].first, c.first);
}

// The journey line gives first the number that was asked for and then the number converted. With 4
// asked, two colour gems give converted=2 and the single red gives converted=1.
INSTANTIATE_TEST_SUITE_P(Members, BoardScriptChosenConversion,
                         ::testing::Values(ChosenConversionCase{"ConvertGemsChoose",
                                                                "Yellow",
                                                                "",
                                                                {{0, 0}, {3, 0}},
                                                                "power convert Yellow:4 converted=2",
                                                                GemType::Yellow},
                                           ChosenConversionCase{"ConvertGemsToPowerGemsChoose",
                                                                "Yellow",
                                                                "",
                                                                {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
                                                                "power convert Yellow:4 ",
                                                                GemType::Yellow},
                                           ChosenConversionCase{"ConvertGemsToPowerGemsByColorChoose",
                                                                "Red",
                                                                "Power_ClearArea",
                                                                {{0, 0}},
                                                                "power convert Power_ClearArea:4 converted=1",
                                                                GemType::Power_ClearArea}),
                         [](const ::testing::TestParamInfo<ChosenConversionCase>& info) {
                             return std::string(info.param.script);
                         });

// The two guards are kept as std::any because their type is the point of the test: the number 1
// and the text 1 must lead to different counters.
struct GuardCase {
    const char* name;
    std::any min;
    std::any max;
    int counter;
};

class BoardScriptChosenMultiplier : public BoardScripts, public ::testing::WithParamInterface<GuardCase> {};

// The multiplier of a chosen conversion is trigger value 4 only when its raw minimum and maximum
// are both numbers; a text, even a number's, gives 1.
TEST_P(BoardScriptChosenMultiplier, IsTriggerValue4OnlyWhenBothGuardsAreNumbers) {
    const GuardCase& c = GetParam();
    LevelBoard("RRGY/GYGY");
    Values values = Vals(2, 0, std::string("Blue"));
    // Slot 3 is trigger value 4, the multiplier under test. It stays at 3 in all cases and only
    // the guards change, so a counter of 1 shows that the guards made the script disregard it.
    values.vals[3] = 3;
    values.minVals[3] = c.min;
    values.maxVals[3] = c.max;
    int done = 0;
    values.callback = [&done] { ++done; };
    AtTheReport report({board->GetGridCell(0, 0), board->GetGridCell(1, 0)}, board);
    Make("ChooseAndConvertGems")->TriggerWithCallback(values);
    driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
    driver->OnGridCellClick(board->GetGridCell(1, 0), 0);
    GXProto::AbilityHelp::Instance()->DoConfirm();
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
    EXPECT_EQ(report.held, (AtTheReport::Held{{GemType::Blue, c.counter}, {GemType::Blue, c.counter}}));
}

INSTANTIATE_TEST_SUITE_P(Guards, BoardScriptChosenMultiplier,
                         ::testing::Values(GuardCase{"BothNumbers", 1, 5, 3},
                                           GuardCase{"NumbersAsTexts", std::string("1"), std::string("5"), 1},
                                           GuardCase{"OneText", 1, std::string("5"), 1}),
                         [](const ::testing::TestParamInfo<GuardCase>& info) {
                             return std::string(info.param.name);
                         });

// A second use of the same row that opens its choice while the first is still converting keeps
// its own done callback: the first use's end runs the first callback only.
TEST_F(BoardScripts, OverlappingChosenConversionsEachEndWithTheirOwnCallback) {
    auto* effects = Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
    // The pause keeps the first conversion busy long enough for the second choice to be opened
    // during it.
    effects->BetweenConvertGemsDelay = {0.3f, 0.3f};
    LevelBoard("RGBY/GBYR/BYRG");
    // One script object serves both uses. A second Make would destroy this object in the middle of
    // its first conversion, and the two uses could no longer overlap within one script.
    GXPowerScript* power = Make("ChooseAndConvertGems");
    int first = 0, second = 0;
    Values one = Vals(2, 0, std::string("Purple"));
    one.callback = [&first] { ++first; };
    power->TriggerWithCallback(one);
    driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
    driver->OnGridCellClick(board->GetGridCell(1, 0), 0);
    GXProto::AbilityHelp::Instance()->DoConfirm();
    // The first conversion is still under way when the second choice opens.
    Values two = Vals(1, 0, std::string("Purple"));
    two.callback = [&second] { ++second; };
    // This second trigger comes while the first callback is still owed. If the script kept a
    // single callback for the whole object, this would overwrite it, and the end of the first
    // conversion would then run the wrong one.
    power->TriggerWithCallback(two);
    ASSERT_TRUE(GXProto::AbilityHelp::Instance()->IsShown());
    ASSERT_TRUE(world.StepUntil([&] { return first > 0; }));
    world.StepSeconds(1.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "the second choice is still open";
    driver->OnGridCellClick(board->GetGridCell(2, 2), 0);
    GXProto::AbilityHelp::Instance()->DoConfirm();
    ASSERT_TRUE(world.StepUntil([&] { return second > 0; }));
    world.StepSeconds(0.5f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(BoardScripts, GatheringPullsTheDrawnGemsIntoOnePatch) {
    Board("RGBY/GBYB/BYGR");
    // Asks for three reds where the board has two, at (0, 0) and (3, 2). The script has to be
    // content with those. They start 3 + 2 = 5 steps apart and must end 1 step apart, which is
    // what side by side means in the check below.
    Values values = Vals(3, 0, std::string("Red"));
    int done = 0;
    values.callback = [&done] { ++done; };
    Make("GatherGems")->TriggerWithCallback(values);
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
    std::vector<std::pair<int, int>> reds;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (At(col, row) == GemType::Red) {
                reds.emplace_back(col, row);
            }
        }
    }
    ASSERT_EQ(reds.size(), 2u) << "both reds, nothing made or lost";
    EXPECT_EQ(std::abs(reds[0].first - reds[1].first) + std::abs(reds[0].second - reds[1].second), 1)
        << "side by side: " << ::testing::PrintToString(reds);
    world.StepSeconds(0.5f);
    EXPECT_EQ(done, 1);
}

TEST_F(BoardScripts, GatherWeightsAndOutcomesCallBackOnce) {
    Board("RGR/GRG/RGR");
    // Weight: squared distance from the centre (1.5, 1.5) + 10 x the group's size.
    EXPECT_FLOAT_EQ(GXGather::DistFromCenter(board->GetGridCell(1, 1)), 0.5f);
    EXPECT_FLOAT_EQ(GXGather::DistFromCenter(board->GetGridCell(0, 0)), 4.5f);
    // Each entry maps a cell to its group, and the weight uses the distance of the key cell. That
    // gives 4.5 + 2 x 10 = 24.5 for the first, 0.5 + 10 = 10.5 for the second and 0.5 + 30 = 30.5
    // for the third. The lightest comes first, so the group sizes come out as 1, 2, 3.
    GXGather::Connections connections = {{board->GetGridCell(0, 0), {board->GetGridCell(0, 0), board->GetGridCell(1, 0)}},
                                         {board->GetGridCell(1, 1), {board->GetGridCell(1, 1)}},
                                         {board->GetGridCell(2, 2), {board->GetGridCell(2, 2), board->GetGridCell(2, 1), board->GetGridCell(1, 2)}}};
    const auto sorted = GXGather::SortConnectionsDict(connections);
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].size(), 1u) << "10.5 before 24.5 and 30.5";
    EXPECT_EQ(sorted[1].size(), 2u);
    // Sorting also writes the weight to the key cell's sortValue, so it changes the cells and does
    // more than return a list.
    EXPECT_FLOAT_EQ(board->GetGridCell(2, 2)->sortValue, 0.5f + 30.0f);

    struct Case {
        const char* script;
        Values values;
    };
    const Case cases[] = {
        {"GatherGems", Vals(3, 0, std::string("Red"))},
        {"GatherGems", Vals(3, 0, std::string())},     // None: no target
        {"GatherGems", Vals(0, 0, std::string("Red"))}, // no count
        {"GatherGems_OLD", Vals(0)},
    };
    for (const Case& c : cases) {
        Values values = c.values;
        int done = 0;
        values.callback = [&done] { ++done; };
        Make(c.script)->TriggerWithCallback(values);
        // The result is not asserted here, as a use that ends inside its trigger has called back
        // already. The count after the extra wait covers both faults: 0 if the callback was lost
        // and 2 if it came twice.
        world.StepUntil([&] { return done > 0; });
        world.StepSeconds(0.5f);
        EXPECT_EQ(done, 1) << c.script;
    }
}

TEST_F(BoardScripts, GemsBecomeObstaclesOfAKindNamedByNameOrNumber) {
    std::string text;
    // The kind may arrive as a name, as a number in a text or as the enum value itself. A word
    // that is no name gives nullopt, while a number passes even without a matching kind. The text
    // handed in as second argument is an output the parser can write to.
    EXPECT_EQ(ConvertGemsToObstacles::ParseObstacle(std::any(std::string("CharacterGem_Stuck")), text),
              ObstacleType::CharacterGem_Stuck);
    EXPECT_EQ(ConvertGemsToObstacles::ParseObstacle(std::any(std::string("8")), text), ObstacleType::CharacterGem_Stuck);
    EXPECT_EQ(ConvertGemsToObstacles::ParseObstacle(std::any(ObstacleType::CharacterGem_Basic), text),
              ObstacleType::CharacterGem_Basic);
    EXPECT_EQ(ConvertGemsToObstacles::ParseObstacle(std::any(std::string("Stuck")), text), std::nullopt);
    EXPECT_EQ(ConvertGemsToObstacles::ParseObstacle(std::any(std::string("99")), text), ObstacleType(99))
        << "any number is a type; the template look-up rejects it";

    Board("RGBY/GBYR/BYRG");
    auto* sprites = Engine::GameObject::Create("Sprites")->AddComponent<GXProto::SharedSpritesHolderGX>();
    Engine::Resources::RegisterTemplate("Prefabs_GX/Battle/Blocks/Test_CharacterGem", [] {
        Engine::GameObject* root = Engine::GameObject::Create("Test_CharacterGem");
        root->AddComponent<GXProto::PZGameBlockObstacle>()->gemType = GemType::Obstacle;
        return root;
    });
    auto* obstacleTemplate =
        Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Test_CharacterGem")->GetComponent<GXProto::PZGameBlock>();
    // The first slot of the table is empty and the second holds the template just loaded. This
    // serves both halves of the test: None is reported below as having no prefab, while
    // CharacterGem_Basic finds its template.
    sprites->ObstaclePrefabs = {Engine::Ref<GXProto::PZGameBlock>(), Engine::Ref<GXProto::PZGameBlock>(obstacleTemplate)};
    auto* effects = Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
    effects->BetweenConvertGemsDelay = {0.5f, 0.5f};
    effects->AbilityGemDestroyDelay = 0.1f;

    struct Case {
        std::any kind;
        const char* logged;
    };
    // There are two ways to fail. Stuck and 3x do not parse as a kind at all; None, 99 and -1 do
    // parse but have no template in the table. Either way the reason is logged and the caller
    // released.
    const Case bad[] = {{std::any(std::string("Stuck")), "Stuck is not a valid obstacle"},
                        {std::any(std::string("None")), "missing obstacle prefab: None"},
                        {std::any(std::string("99")), "missing obstacle prefab: 99"},
                        {std::any(std::string("-1")), "missing obstacle prefab: Invalid"},
                        {std::any(std::string("3x")), "3x is not a valid obstacle"}};
    for (const Case& c : bad) {
        Engine::LogCapture log;
        Values values = Vals(2, 0, c.kind);
        int done = 0;
        values.callback = [&done] { ++done; };
        Make("ConvertGemsToObstacles")->TriggerWithCallback(values);
        // The world has not been stepped since the trigger, so the callback must have run inside
        // it. A caller of a misconfigured script is not kept waiting for a conversion that will
        // not start.
        EXPECT_EQ(done, 1) << c.logged << ": the caller goes on at once";
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }

    // Three gems are asked for, with the kind given as the enum value. The third trigger value is
    // the multiplier, where 0 is raised to a counter of 1, and the fourth is the decay rate that
    // the new obstacles must carry.
    Values values = Vals(3, 0, std::any(ObstacleType::CharacterGem_Basic));
    values.vals[2] = 0;
    values.vals[3] = 2;
    int done = 0;
    values.callback = [&done] { ++done; };
    Make("ConvertGemsToObstacles")->TriggerWithCallback(values);
    // 0.6 s, then 0.6 s, then only the gem delay for the third.
    world.StepSeconds(1.25f);
    const auto obstacleCount = [&] {
        int n = 0;
        for (const auto& ref : board->gridCells) {
            n += ref->block && ref->block->gemType == GemType::Obstacle ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(obstacleCount(), 2);
    // The conversions fall due at 0.6 s, at 1.2 s and, since the table has two pauses, at 1.3 s.
    // The clock stood at 1.25 s with two obstacles made; this step takes it to 1.35 s and past the
    // third.
    world.StepSeconds(0.1f);
    EXPECT_EQ(obstacleCount(), 3) << "past the delay table only the gem delay";
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
    int obstacles = 0;
    for (const auto& ref : board->gridCells) {
        const auto* obstacle = dynamic_cast<const GXProto::PZGameBlockObstacle*>(ref->block.Get());
        if (obstacle) {
            ++obstacles;
            EXPECT_EQ(obstacle->GetObstacleType(), ObstacleType::CharacterGem_Basic);
            EXPECT_EQ(obstacle->decayRate, 2);
            EXPECT_EQ(obstacle->Counter(), 1) << "a multiplier of at least 1";
        }
    }
    EXPECT_EQ(obstacles, 3);

    // A gem a match takes during the wait is left to the match.
    for (const auto& ref : board->gridCells) {
        if (ref->block && ref->block->gemType != GemType::Obstacle) {
            ref->block->isBeingDestroyed = true;
        }
    }
    // The three obstacles leave nine of the twelve cells, and the gems there were flagged before
    // this trigger. The request for nine therefore finds no gem it may convert, and it must still
    // call back.
    Values late = Vals(9, 0, std::any(ObstacleType::CharacterGem_Basic));
    done = 0;
    late.callback = [&done] { ++done; };
    Make("ConvertGemsToObstacles")->TriggerWithCallback(late);
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
    EXPECT_EQ(obstacleCount(), 3) << "no obstacle where a match is taking the gem";
}

TEST_F(BoardScripts, TheScenesObstacleTableHasATemplateForEachCharacterGem) {
    GXProto::RegisterObstacleTemplates(68, 68);
    auto* sprites = Engine::GameObject::Create("Sprites")->AddComponent<GXProto::SharedSpritesHolderGX>();
    GXProto::FillObstacleTables(*sprites);
    EXPECT_NE(sprites->GetObstaclePrefab(ObstacleType::None), nullptr) << "the crate stays first";
    for (ObstacleType type : {ObstacleType::CharacterGem_Basic, ObstacleType::CharacterGem_Stuck,
                              ObstacleType::CharacterGem_ChangePlayBar}) {
        const auto* gem = dynamic_cast<const GXProto::PZGameBlockObstacle*>(sprites->GetObstaclePrefab(type));
        ASSERT_NE(gem, nullptr) << Engine::EnumToString(type);
        EXPECT_EQ(gem->GetObstacleType(), type);
    }
    Board("RGBY/GBYR/BYRG");
    // The kind is given as the text 8, which stands for CharacterGem_Stuck. This runs the parsing
    // of numbers, the look-up in the filled table and the conversion together, where the earlier
    // test used a hand-made table.
    Values values = Vals(2, 0, std::string("8"));
    int done = 0;
    values.callback = [&done] { ++done; };
    Make("ConvertGemsToObstacles")->TriggerWithCallback(values);
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
    int stuck = 0;
    for (const auto& ref : board->gridCells) {
        const auto* obstacle = dynamic_cast<const GXProto::PZGameBlockObstacle*>(ref->block.Get());
        stuck += obstacle && obstacle->GetObstacleType() == ObstacleType::CharacterGem_Stuck ? 1 : 0;
    }
    EXPECT_EQ(stuck, 2);
}

// Goal-seeking damage on the level board (the picture's corner of it):
//   R R G B     pairs: the reds and the yellows of row 0/1, the blues of column 3;
//   G Y Y B     every other gem has no same-coloured neighbour (the edge counts as none).
//   B G R P
class GoalSeeking : public BoardScripts {
protected:
    using Goal = GXProto::GXGameGoal::GoalInfo;
    using GoalType = GXProto::GXGameGoal::GoalType;
    // A goal to clear pieces of one kind. The default count of -1 serves the tests as a goal that
    // is still open, while a count of 0 makes one that is already reached.
    static Goal Clear(GemType type, int count = -1) {
        Goal goal;
        goal.goalType = GoalType::ClearPieces;
        goal.gemType = type;
        goal.gemCount = count;
        return goal;
    }
    // Open goals of the other kinds: a score and a count of power pieces not reached yet.
    static Goal Of(GoalType type, int amount = 1000) {
        Goal goal;
        goal.goalType = type;
        goal.scoreType = GXProto::GXGameGoal::ScoreType::Score;
        goal.score = amount;
        goal.powerPieceType = GXProto::GXGameGoal::PowerPieceType::LineClear;
        goal.powerPieceCount = amount;
        return goal;
    }
    // Goals belong to GXGameBoard, so the board is built with LevelBoard and then cast back. The
    // returned pointer and the fixture's board are the same object, and goals set through it count
    // for scripts that run on that board.
    GXProto::GXGameBoard* Level(const std::string& picture = "RRGB/GYYB/BGRP") {
        LevelBoard(picture);
        auto* level = dynamic_cast<GXProto::GXGameBoard*>(board);
        level->useGoals = true;
        return level;
    }
    // Gives the cell a tile template of the given name.
    void Tile(int col, int row, const char* name) {
        // Only the object's name matters here: it is what a tile goal's tileName is compared with,
        // so an otherwise empty object is enough.
        board->GetGridCell(col, row)->gridCellPrefab = Engine::GameObject::Create(name);
    }
};

// The result is tier 1 drawn first, then tier 2, then tier 3, each without repeats and each
// emptied before the next is touched.
TEST_F(GoalSeeking, DamagePrioritizedTakesGoalPiecesThenLoneGemsThenTheRest) {
    // The two lists split the twelve cells into gems without a neighbour of their colour and gems
    // with one. For example, the green at (2, 0) has red, blue and yellow around it and is alone,
    // while the yellows at (1, 1) and (2, 1) touch each other.
    const Places lone = {{2, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}};
    const Places paired = {{0, 0}, {1, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}};
    struct Case {
        const char* name;
        std::vector<Goal> goals;
        const char* tile;            // the tile name at (1, 1), if any
        std::pair<int, int> flagged; // incrementDestroyedTallyForInvincibleBlock, (-1,-1) none
        int count;
        std::vector<Places> tiers;
        const char* error; // logged, or nullptr for none
    };
    Goal jelly = Of(GoalType::ClearTiles);
    jelly.tileName = std::string("Jelly");
    jelly.tileCount = 5;
    const Places reds = {{0, 0}, {1, 0}, {2, 2}};
    // In the case with every tier the sizes are 4 + 6 + 3 = 13, one more than the board has cells,
    // because (2, 2) is listed in two tiers. The third tier has three places instead of six, since
    // (0, 0), (1, 0) and (1, 1) already belong to the first. The flagged case loses just (3, 0)
    // from its third tier.
    const Case cases[] = {
        {"red goal and tile goal, count within tier 1",
         {Clear(GemType::Red), jelly},
         "Jelly",
         {-1, -1},
         3,
         {{{0, 0}, {1, 0}, {2, 2}, {1, 1}}, {}, {}},
         nullptr},
        // (2, 2) is a lone red: in tiers 1 and 2 both, so it may be hit twice.
        {"every tier",
         {Clear(GemType::Red), jelly},
         "Jelly",
         {-1, -1},
         99,
         {{{0, 0}, {1, 0}, {2, 2}, {1, 1}}, lone, {{3, 0}, {2, 1}, {3, 1}}},
         nullptr},
        {"tile goal on a tile the board lacks", {jelly}, nullptr, {-1, -1}, 7, {{}, lone, paired}, nullptr},
        {"score goal only",
         {Of(GoalType::ScorePoints)},
         nullptr,
         {-1, -1},
         7,
         {{}, lone, paired},
         "Need to add logic for [ScorePoints]"},
        {"power-piece goal",
         {Of(GoalType::UsePowerPieces)},
         nullptr,
         {-1, -1},
         0,
         {{}, {}, {}},
         "Need to add logic for [UsePowerPieces]"},
        {"a flagged block is never in tier 3",
         {Of(GoalType::ScorePoints)},
         nullptr,
         {3, 0},
         99,
         {{}, lone, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}}},
         "Need to add logic for [ScorePoints]"},
        {"but still in tier 1", {Clear(GemType::Red)}, nullptr, {1, 0}, 3, {reds, {}, {}}, nullptr},
        // Green and the score are reached: both goals are skipped, without an error.
        {"completed goals are skipped",
         {Clear(GemType::Green, 0), Of(GoalType::ScorePoints, 0)},
         nullptr,
         {-1, -1},
         6,
         {{}, lone, {}},
         nullptr},
        // A tile goal with no tile name asks for nothing and is no missing logic.
        {"tile goal without a name",
         {Of(GoalType::ClearTiles)},
         nullptr,
         {-1, -1},
         6,
         {{}, lone, {}},
         nullptr},
        {"count 0", {Clear(GemType::Red)}, nullptr, {-1, -1}, 0, {{}, {}, {}}, nullptr},
    };
    GXProto::GXGameBoard* level = Level();
    for (const Case& c : cases) {
        level->goals = c.goals;
        // The board is shared by the cases, so the tile templates and flags of the previous one
        // are cleared first. A leftover Jelly tile at (1, 1) would otherwise add a goal piece to
        // the next case that has a tile goal.
        for (const auto& ref : board->gridCells) {
            ref->gridCellPrefab = Engine::Ref<Engine::GameObject>();
            if (ref->block) {
                ref->block->incrementDestroyedTallyForInvincibleBlock = false;
            }
        }
        if (c.tile) {
            Tile(1, 1, c.tile);
        }
        if (c.flagged.first >= 0) {
            board->GetGridCell(c.flagged.first, c.flagged.second)
                ->block->incrementDestroyedTallyForInvincibleBlock = true;
        }
        for (int seed = 0; seed < 4; ++seed) {
            Engine::Random::InitState(seed);
            Engine::LogCapture log;
            const Places got = Targets("DamagePrioritized", Vals(c.count));
            // Walks through the result tier by tier: at is the start of the current tier and left
            // is what remains of the count. With a count of 7 and tiers of 0, 6 and 6 places, it
            // expects 0, then 6, then 1. Inside its part a tier may come in any order, but a place
            // from a later tier may not appear early.
            std::size_t at = 0;
            int left = c.count;
            for (const Places& tier : c.tiers) {
                const std::size_t n = std::size_t(std::clamp(left, 0, int(tier.size())));
                // Stops before the slice below could read past the end of a result that came out
                // too short.
                ASSERT_LE(at + n, got.size()) << c.name << ::testing::PrintToString(got);
                const Places part(got.begin() + long(at), got.begin() + long(at + n));
                const std::set<std::pair<int, int>> distinct(part.begin(), part.end());
                EXPECT_EQ(distinct.size(), n) << c.name << ": a repeat within a tier";
                for (const auto& place : part) {
                    EXPECT_NE(std::find(tier.begin(), tier.end(), place), tier.end())
                        << c.name << ": " << ::testing::PrintToString(place) << " out of its tier";
                }
                at += n;
                left -= int(n);
            }
            // After all tiers, nothing may be left over, so a script that returned more cells than
            // the tiers allow fails here.
            EXPECT_EQ(got.size(), at) << c.name << ::testing::PrintToString(got);
            // The power-piece case expects its message although its count is 0, so the goals are
            // looked at even when no target is wanted. The other branch makes sure that goals
            // which are reached or have no tile name do not log it.
            if (c.error) {
                EXPECT_TRUE(log.Contains(c.error)) << c.name;
            } else {
                EXPECT_FALSE(log.Contains("Need to add logic")) << c.name;
            }
        }
    }
}

TEST_F(GoalSeeking, AnObstacleAGoalAsksForIsAGoalPiece) {
    Level("RRGB/GYY./BGRP");
    auto* obstacle = CollapseTest::PlaceObstacle(board, 3, 1, 1);
    ASSERT_NE(obstacle, nullptr);
    obstacle->obstacleType = ObstacleType::CharacterGem_Basic;
    Goal goal = Clear(GemType::Obstacle);
    goal.obstacleType = ObstacleType::CharacterGem_Basic;
    dynamic_cast<GXProto::GXGameBoard*>(board)->goals = {goal};
    // With a count of 1 and a single goal piece on the board, the result is certain in spite of
    // the random draw. After the type is changed, the obstacle no longer matches the goal and
    // turns up once among all twelve blocks.
    EXPECT_EQ(Targets("DamagePrioritized", Vals(1)), (Places{{3, 1}}));
    // Of another type it is only one of the rest.
    obstacle->obstacleType = ObstacleType::CharacterGem_Stuck;
    const Places all = Targets("DamagePrioritized", Vals(99));
    EXPECT_EQ(std::count(all.begin(), all.end(), std::make_pair(3, 1)), 1);
    EXPECT_EQ(all.size(), 12u) << "every block once: no goal piece";
}

TEST_F(GoalSeeking, DamageObjectivesFallsBackToObstaclesThenColourGems) {
    // One red the goal asks for, two obstacles in the gaps, nine other colour gems.
    const Places obstacles = {{0, 1}, {3, 1}};
    struct Case {
        int count;
        std::size_t size;
        Places head;           // the result starts with these, in this order
        Places headSet;        // ... then these, in any order
        bool restAreObstacles; // ... then drawn obstacles, else drawn colour gems
    };
    // The order depends on how much is needed. If the count ends within the obstacles, they are
    // drawn at random, so for 2 either may follow the red and for 3 both may come in any order. If
    // colour gems are needed as well, the obstacles come in board order first: for 5 that is one
    // red, two obstacles and two drawn gems.
    const Case cases[] = {
        {1, 1, {{0, 0}}, {}, false}, // enough objectives: only they are drawn
        {0, 0, {}, {}, false},       // nothing
        {-1, 0, {}, {}, false},
        {2, 2, {{0, 0}}, {}, true},                  // the objective, then one obstacle drawn
        {3, 3, {{0, 0}}, obstacles, false},          // the objective and both obstacles
        {5, 5, {{0, 0}, {0, 1}, {3, 1}}, {}, false}, // ... in board order, then two colour gems
        {99, 12, {{0, 0}, {0, 1}, {3, 1}}, {}, false},
    };
    Level("RGBY/.GB./BYGP")->goals = {Clear(GemType::Red)};
    ASSERT_NE(CollapseTest::PlaceObstacle(board, 0, 1, 1), nullptr);
    ASSERT_NE(CollapseTest::PlaceObstacle(board, 3, 1, 1), nullptr);
    for (const Case& c : cases) {
        for (int seed = 0; seed < 4; ++seed) {
            Engine::Random::InitState(seed);
            const Places got = Targets("DamageObjectives", Vals(c.count));
            ASSERT_EQ(got.size(), c.size) << c.count << ::testing::PrintToString(got);
            EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), got.begin()))
                << c.count << ::testing::PrintToString(got);
            // The index where the drawn part of the result begins. For count 3 it is min(3, 1 + 2)
            // = 3, so nothing remains to be checked; for count 2 it is 1, and the second cell must
            // be an obstacle; for count 5 it is 3, and the last two must be colour gems.
            const std::size_t fixed = std::min(got.size(), c.head.size() + c.headSet.size());
            EXPECT_EQ(Sorted(Places(got.begin() + long(c.head.size()), got.begin() + long(fixed))),
                      Sorted(c.headSet))
                << c.count;
            const std::set<std::pair<int, int>> distinct(got.begin(), got.end());
            EXPECT_EQ(distinct.size(), got.size()) << c.count << ": a cell twice";
            for (std::size_t i = fixed; i < got.size(); ++i) {
                const bool isObstacle =
                    std::find(obstacles.begin(), obstacles.end(), got[i]) != obstacles.end();
                EXPECT_EQ(isObstacle, c.restAreObstacles) << c.count << ::testing::PrintToString(got);
                EXPECT_EQ(GXProto::GemTypeExtension::IsColoredGem(At(got[i].first, got[i].second)),
                          !c.restAreObstacles);
            }
        }
    }

    // Nothing to hit: the board still drops and the caller is released after it.
    Values none = Vals(0);
    int done = 0;
    none.callback = [&done] { ++done; };
    Make("DamageObjectives")->TriggerWithCallback(none);
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
    world.StepSeconds(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(host.destroyedBlocks, 0);
}

// One setting of the multiplier script. The maximum is a fixed number in the test, so the type of
// the guard alone decides whether the amount is used.
struct MultiplierCase {
    const char* name;
    std::any guard;     // the raw minimum of trigger value 5
    int amount;         // trigger value 3
    int counter;        // the counter of the three raised reds (each piece starts at 1)
};

class BoardScriptMultiplier : public BoardScripts, public ::testing::WithParamInterface<MultiplierCase> {};

TEST_P(BoardScriptMultiplier, IsAddedToRandomBlocksOfAType) {
    const MultiplierCase& c = GetParam();
    Board("RRRR/GBYG/YGBY");
    // Three reds are asked for and the board has four, so one must be left at its starting counter
    // of 1.
    Values values = Vals(3, 0, std::string("Red"));
    values.vals[2] = c.amount;
    values.minVals[4] = c.guard;
    values.maxVals[4] = 5;
    int done = 0;
    values.callback = [&done] { ++done; };
    Make("AddMultiplierToGems")->TriggerWithCallback(values);
    ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
    int raised = 0;
    for (int col = 0; col < 4; ++col) {
        raised += board->GetGridCell(col, 0)->block->Counter() == c.counter ? 1 : 0;
    }
    // With an amount of 0 the expected counter is the starting value, which all four reds have. In
    // the other cases three reds match and the untouched one does not: an amount of 2 gives 1 + 2
    // = 3, and a text guard gives 1 + 1 = 2.
    EXPECT_EQ(raised, c.amount == 0 ? 4 : 3);
    EXPECT_EQ(board->GetGridCell(1, 1)->block->Counter(), 1) << "other colours keep their starting counter";
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, BoardScriptMultiplier,
    ::testing::Values(MultiplierCase{"ByTriggerValue3", 1, 2, 3},
                      MultiplierCase{"TextGuardGivesOne", std::string("x"), 2, 2},
                      MultiplierCase{"ANumbersTextIsATextAndGivesOne", std::string("1"), 2, 2},
                      MultiplierCase{"ZeroChangesNothing", 1, 0, 1}),
    [](const ::testing::TestParamInfo<MultiplierCase>& info) { return std::string(info.param.name); });

TEST_F(BoardScripts, EveryScriptIsRegisteredUnderItsOwnName) {
    std::vector<std::string> names;
    // A second registration after the one in SetUp, this time collecting the names. A name listed
    // twice would make the set smaller than the list, which is how a double entry is noticed.
    GXPowerScripts::RegisterAll(&names);
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size()) << "a name registered twice";
    for (const char* name :
         {"ConvertGemsChoose", "ConvertGemsToPowerGemsChoose", "ConvertGemsToPowerGemsByColorChoose", "ChooseAndConvertGems",
          "ConvertAreaChoose", "AddMultiplierToGems", "RefillGemBoard", "DamageGemsChoose", "DamageRowChoose",
          "DamageColumnChoose", "DamageAreaChoose", "DamageGemsByColorChoose", "DamagePowerGemsChoose",
          "DamageCharacterGemsChoose", "DamageGemsRandom", "DamagePowerGemsRandom", "DamageCharacterGemsRandom",
          "DamageGemsByColor", "DamageRowRandom", "DamageColumnRandom", "DamageAreaRandom", "ShuffleAreaChoose",
          "ShuffleAreaRandom", "ShuffleBoard", "ShuffleColumnChoose", "ShuffleRowChoose", "ShuffleColumnRandom",
          "ShuffleRowRandom", "SwapColumnChoose", "SwapRowChoose", "SwapColumnRandom", "SwapRowRandom", "GatherGems",
          "GatherGems_OLD", "ConvertGemsToObstacles", "FillAbilityByColor", "GemDamageByColor"}) {
        EXPECT_TRUE(unique.count(name)) << name;
        // Creates each script as well, because a registered name proves little on its own: the
        // factory must give an object, and it has to be a GXPowerScript for Make and the level
        // code to use it.
        EXPECT_NE(dynamic_cast<GXPowerScript*>(AbilityTriggerScriptRegistry::Create(name).get()), nullptr) << name;
    }
    ClassicScripts::RegisterAll();
    // The two families of scripts must keep separate names. A name in both would leave it open
    // which script a row with that name gets.
    for (const std::string& classic : ClassicScripts::Names()) {
        EXPECT_FALSE(unique.count(classic)) << classic << " is the classic board's";
    }
}

} // namespace
