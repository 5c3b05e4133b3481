// The board's tallies of what went, its goals measured against them, the score, and the damage a
// cell's tile takes by its three roads.
#include <gtest/gtest.h>

#include <new>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ObstacleKit.h"
#include "PlayKit.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "collapse/levelgame/GXGame.h"
#include "core/data/TileDataManager.h"
#include "engine/objects/Resources.h"
#include "engine/util/Log.h"

namespace {

using GXProto::GemType;
using GXProto::GXGameBoard;
using GXProto::GXGameGoal;
using GXProto::PZGame;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using None = GXProto::ObstacleType;
constexpr auto kNone = GXProto::ObstacleType::None;

// Makes a block that sits in no cell, so a test can report the destruction of a kind the picture
// lacks, as often as it likes, and leave the board's own blocks alone.
PZGameBlock* LooseBlock(GemType type, int points = 10) {
    PZGameBlock* b = Engine::GameObject::Create("Loose")->AddComponent<PZGameBlock>();
    b->gemType = type;
    b->Points = points;
    return b;
}

TEST(BoardTallies, DestroyedBlocksCountByTypeTurnAndQuietness) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RBG/GYP/BPY");
    CollapseTest::Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    // Reset empties the tallies and drops the previous turn's map, so the counts below start from
    // nothing.
    board->Reset();
    EXPECT_TRUE(board->GetGridCell(0, 0)->block->DestroyBlock(nullptr, 0, nullptr, PZGameBlock::DestroyType::ColorMatch, false));
    struct Case {
        GemType type;
        int count;
    };
    // GemType::None asks for blocks of whatever type, so the one red destroyed shows up under Red
    // and under None, but not under Rainbow or Blue.
    for (const Case& c : {Case{GemType::Red, 1}, Case{GemType::None, 1}, Case{GemType::Rainbow, 0}, Case{GemType::Blue, 0}}) {
        EXPECT_EQ(board->GetDestroyedBlockCount(c.type, kNone), c.count) << int(c.type);
    }
    EXPECT_FALSE(board->GetGridCell(0, 0)->block) << "the cell is cleared";
    // Nine blocks less the red. No frame has been stepped, so nothing has refilled the cell.
    EXPECT_EQ(board->GetBlockCount(), 8);
    // Quiet destructions count only while the host forces quiet play.
    board->GetGridCell(1, 0)->block->DestroyBlock(nullptr, 0, nullptr, PZGameBlock::DestroyType::ColorMatch, true);
    EXPECT_EQ(board->GetDestroyedBlockCount(GemType::Blue, kNone), 0);
    driver->ForceSilent = true;
    // The same quiet call as for the blue, now with ForceSilent set, which is what lets the green
    // into the tally.
    board->GetGridCell(2, 0)->block->DestroyBlock(nullptr, 0, nullptr, PZGameBlock::DestroyType::ColorMatch, true);
    EXPECT_EQ(board->GetDestroyedBlockCount(GemType::Green, kNone), 1);
    // The turn's maps: the previous turn is none until a turn starts.
    EXPECT_EQ(board->GetDestroyedBlockCountPrevTurn(GemType::None, kNone), 0);
    // The red and the green make 2; the quiet blue is not among them.
    EXPECT_EQ(board->GetDestroyedBlockCountThisTurn(GemType::None, kNone), 2);
    // Starting a turn hands the current map on as the previous turn's and begins an empty one.
    board->OnBeginTurn();
    EXPECT_EQ(board->GetDestroyedBlockCountPrevTurn(GemType::None, kNone), 2);
    EXPECT_EQ(board->GetDestroyedBlockCountThisTurn(GemType::None, kNone), 0);
    // A combination counts once a turn.
    board->AddPowerCombo("bomb+rocket");
    board->AddPowerCombo("bomb+rocket");
    EXPECT_EQ(board->powerCombosTally["bomb+rocket"], 1);
    board->OnMatchMade();
    board->AddPowerCombo("bomb+rocket");
    EXPECT_EQ(board->powerCombosTally["bomb+rocket"], 1) << "a match move keeps the turn's combinations";
    // The new turn forgets which combinations were seen but keeps their tally, so the next call
    // raises it from 1 to 2.
    board->OnBeginTurn();
    board->AddPowerCombo("bomb+rocket");
    EXPECT_EQ(board->powerCombosTally["bomb+rocket"], 2);
    board->Reset();
    EXPECT_EQ(board->GetDestroyedBlockCount(GemType::None, kNone), 0);
    EXPECT_FALSE(board->destroyedColorTallyPrevTurn.has_value());
}

// A block that breaks when a turn begins, as a cell's begin-turn hook may destroy one.
class BreaksAtTurnStart : public PZGameBlock {
public:
    // The last argument is false, so the destruction is a loud one and is tallied without
    // ForceSilent.
    void OnBeginTurn() override { DestroyBlock(nullptr, 0, nullptr, DestroyType::ColorMatch, false); }
};

TEST(BoardTallies, ABlockBrokenByABeginTurnHookCountsForTheTurnThatEnded) {
    Engine::Testing::World world;
    // The dot leaves column 1 of row 2 empty, which makes room for the block placed below.
    PZGameBoard* board = CollapseTest::BoardFromPicture("RBG/GYP/B.Y");
    CollapseTest::Recorder host;
    CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    board->Reset();
    auto* breaking = CollapseTest::PlaceObstacle<BreaksAtTurnStart>(board, 1, 2, 1);
    ASSERT_NE(breaking, nullptr);
    breaking->gemType = GemType::Red;
    board->forcePinGemType = GemType::Red;
    board->OnEndTurn(false);
    EXPECT_EQ(board->forcePinGemType, GemType::None) << "the pin type lasts one turn";
    // The cells' hooks have to run before the turn's map is handed on. In the other order the
    // break would be counted as 0 for the previous turn and 1 for the new one.
    board->OnBeginTurn();
    EXPECT_EQ(board->GetDestroyedBlockCountPrevTurn(GemType::None, kNone), 1);
    EXPECT_EQ(board->GetDestroyedBlockCountThisTurn(GemType::None, kNone), 0);
}

TEST(BoardTallies, FindsCountsAndSorts) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RRB/GYP/BPY");
    EXPECT_EQ(board->GetBlockCount("Block_Red"), 2);
    // In a name pattern ? stands for one character and * for a run of them, so "Block_?ed" finds
    // the two reds and "Block_*" all nine blocks.
    EXPECT_EQ(board->GetBlockCount("Block_?ed"), 2);
    EXPECT_EQ(board->GetBlockCount("Block_*"), 9);
    EXPECT_EQ(board->GetBlockCount("block_red"), 0) << "names are case-sensitive";
    EXPECT_EQ(board->FindBlocks(GemType::Blue, kNone).size(), 2u);
    // With no type and no obstacle kind given there is nothing to filter by, so the first block of
    // the board's list is the answer.
    EXPECT_EQ(board->FindBlock(GemType::None, kNone), board->blocks.front().Get());
    EXPECT_EQ(board->FindBlock(GemType::Power_ClearLine, kNone), nullptr);
    EXPECT_EQ(board->GetBlockCount(GemType::Purple, PZGameBlock::BlockColorMatchType::MatchAll, false, -1, kNone, false), 2);
    // A null first argument finds nothing, unlike GemType::None, which accepts the first block.
    EXPECT_EQ(board->FindBlock(nullptr, {}), nullptr);

    PZGameBoard* wide = CollapseTest::BoardFromPicture(".........");
    // The size is set by hand because the centre is worked out from it. The cells made below are
    // loose ones that carry just a column and a row.
    wide->gridWidth = wide->gridHeight = 9;
    std::vector<GXProto::PZGameGridCell*> cells;
    std::vector<std::unique_ptr<Engine::GameObject>> keep;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            auto* cell = Engine::GameObject::Create("C")->AddComponent<GXProto::PZGameGridCell>();
            cell->gridColumn = c;
            cell->gridRow = r;
            cells.push_back(cell);
        }
    }
    wide->SortGridCellsByDistanceFromCenter(cells);
    // The centre of a 9 by 9 board is taken as 4.5, so columns and rows 4 and 5 are both half a
    // cell away and four cells tie for first place. Their order among themselves is left open,
    // which is why the checks use ranges.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(cells[std::size_t(i)]->sortValue, 0.5f);
        EXPECT_TRUE(cells[std::size_t(i)]->gridColumn >= 4 && cells[std::size_t(i)]->gridColumn <= 5);
        EXPECT_TRUE(cells[std::size_t(i)]->gridRow >= 4 && cells[std::size_t(i)]->gridRow <= 5);
    }
    std::vector<GXProto::PZGameGridCell*> none;
    // An empty list has to come back untouched even when there is no cell to measure from.
    wide->SortGridCellsByDistance(none, nullptr);
    EXPECT_TRUE(none.empty());
}

TEST(BoardTallies, QueriesOverCellsModifiersAndTheSpawnersColours) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RRB/GYP/BPY");
    EXPECT_EQ(board->FindVisibleBlocks("Block_Red").size(), 2u);
    // Hiding the cell hides the block in it from this query, although the block itself was not
    // changed.
    board->GetGridCell(0, 0)->gameObject()->SetActive(false);
    EXPECT_EQ(board->FindVisibleBlocks("Block_Red").size(), 1u) << "a hidden cell lists nothing";
    EXPECT_TRUE(board->HasGemColorOnBoard(GemType::Green));
    EXPECT_FALSE(board->HasGemColorOnBoard(GemType::White));
    EXPECT_FALSE(board->ContainsPowerGem());
    // The yellow is retyped where it stands; the query goes by the gem type, so that is enough for
    // it to find a power gem.
    board->GetGridCell(2, 2)->block->gemType = GemType::Power_ClearArea;
    EXPECT_TRUE(board->ContainsPowerGem());

    PZGameBlock* multiplied = board->GetGridCell(0, 1)->block.Get();
    PZGameBlock* counted = board->GetGridCell(1, 1)->block.Get();
    multiplied->SetGemModifierProperty(GemModifier::Multiplier);
    multiplied->_SetCounter(3, true);
    counted->SetGemModifierProperty(GemModifier::Countdown);
    counted->_SetCounter(3, true);
    // GemModifier::None takes blocks with a modifier of either kind, so the multiplier and the
    // countdown make 2; the unmodified blocks are not counted.
    EXPECT_EQ(board->GetModifiedGemCount(GemModifier::None, -1), 2);
    EXPECT_EQ(board->GetModifiedGems(GemModifier::Countdown, -1), (std::vector<PZGameBlock*>{counted}));
    EXPECT_TRUE(board->HasGemModifierOnBoard(GemModifier::Multiplier, 0));
    EXPECT_FALSE(board->HasGemModifierOnBoard(GemModifier::Trap, 0));
    // Counters go down by the count but never below the modifier's least.
    board->AddToGemCounter(0, GemModifier::Multiplier, -5, false);
    board->AddToGemCounter(0, GemModifier::Countdown, -5, false);
    EXPECT_EQ(multiplied->Counter(), 2);
    EXPECT_EQ(counted->Counter(), 1);

    // Blocks sort by their own cells.
    std::vector<PZGameBlock*> list = {board->GetGridCell(2, 2)->block.Get(), counted, board->GetGridCell(0, 1)->block.Get()};
    board->SortBlocksTopLeftToBottomRight(list);
    EXPECT_EQ(list, (std::vector<PZGameBlock*>{multiplied, counted, board->GetGridCell(2, 2)->block.Get()}));

    // A power may aim at a line whose cells or blocks take its hit.
    using DT = PZGameBlock::DestroyType;
    EXPECT_TRUE(board->CanColumnBeDestroyed(0, DT::VerticalClear));
    EXPECT_FALSE(board->CanColumnBeDestroyed(5, DT::VerticalClear)) << "no such column";
    EXPECT_TRUE(board->DoesRowContainDestroyableGC(2, DT::HorizontalClear));
    // Column 2 loses its three blocks and has no tiles either, so nothing in it is left to take a
    // hit; column 1 is untouched and still qualifies.
    for (int r = 0; r < 3; ++r) {
        board->ClearGridCell(board->GetGridCell(2, r), true);
    }
    EXPECT_FALSE(board->DoesColumnContainDestroyableGC(2, DT::VerticalClear)) << "its blocks are gone";
    EXPECT_TRUE(board->DoesColumnContainDestroyableGC(1, DT::VerticalClear));

    // The colours in order of first appearance over the columns; the built-in list stands for a
    // spawner without entries that can be drawn.
    using Spawn = GXProto::PZGameBlockSpawner::SpawnInfo;
    // Builds a spawn entry for a gem type. A weight of 0 makes an entry that is listed but cannot
    // be drawn.
    const auto entry = [](GemType t, int weight) {
        Spawn info;
        info.blockPrefab = GXProto::PZGameBlockSpawner::FindBlockPrefabByGemType(t);
        info.weight = weight;
        return info;
    };
    board->spawners[0]->spawnList = std::vector<Spawn>{entry(GemType::Red, 1), entry(GemType::Blue, 2)};
    board->spawners[1]->spawnList =
        std::vector<Spawn>{entry(GemType::Blue, 1), entry(GemType::Green, 1), entry(GemType::Power_ClearArea, 1),
                           entry(GemType::Yellow, 0)};
    board->spawners[2]->spawnList = std::vector<Spawn>{entry(GemType::Red, 1)};
    // Column 0 gives red and blue. Column 1 adds green: its blue is known already, the area piece
    // is no colour and the yellow has weight 0. The red of column 2 is known too.
    EXPECT_EQ(board->GetUsedColorGemTypes(), (std::vector<GemType>{GemType::Red, GemType::Blue, GemType::Green}));
    EXPECT_EQ(board->spawners[1]->GetUsedColoredGemTypes(), (std::vector<GemType>{GemType::Blue, GemType::Green}));
    // The one entry has weight 0, so nothing can be drawn from this list and the five built-in
    // colours take its place. Purple and yellow are new to the board and go to the end of its
    // list; white appears in neither.
    board->spawners[2]->spawnList = std::vector<Spawn>{entry(GemType::White, 0)};
    EXPECT_EQ(board->spawners[2]->GetUsedColoredGemTypes(),
              (std::vector<GemType>{GemType::Purple, GemType::Yellow, GemType::Red, GemType::Blue, GemType::Green}));
    EXPECT_EQ(board->GetUsedColorGemTypes(), (std::vector<GemType>{GemType::Red, GemType::Blue, GemType::Green,
                                                                   GemType::Purple, GemType::Yellow}));
}

// Sets the type alone; the caller fills in the fields that this type of goal reads.
GXGameGoal::GoalInfo Goal(GXGameGoal::GoalType type) {
    GXGameGoal::GoalInfo g;
    g.goalType = type;
    return g;
}

TEST(LevelGoals, EachGoalTypeIsMeasuredAgainstTheBoard) {
    Engine::Testing::World world;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
    // Twelve reds, two vertical and one horizontal line piece go straight into the tally, while
    // the nine blocks on the board stay where they are. Goals with a count read the former, goals
    // with a count of -1 the latter.
    for (int i = 0; i < 12; ++i) {
        board->AddBlockTally(LooseBlock(GemType::Red), PZGameBlock::DestroyType::ColorMatch);
    }
    for (GemType t : {GemType::Power_ClearVertical, GemType::Power_ClearVertical, GemType::Power_ClearHorizontal}) {
        board->AddBlockTally(LooseBlock(t), PZGameBlock::DestroyType::PowerGem);
    }
    using T = GXGameGoal::GoalType;
    struct Case {
        const char* name;
        GXGameGoal::GoalInfo goal;
        bool complete;
        int target, remaining;
    };
    // A count of 0 or more asks for that many destroyed pieces; -1 asks that none of the type be
    // left standing.
    auto clear = [](GemType type, int count) {
        GXGameGoal::GoalInfo g = Goal(T::ClearPieces);
        g.gemType = type;
        g.gemCount = count;
        return g;
    };
    // LineClear takes both directions together, so the two vertical and one horizontal pieces
    // above meet a count of 3.
    auto power = [](GXGameGoal::PowerPieceType type, int count) {
        GXGameGoal::GoalInfo g = Goal(T::UsePowerPieces);
        g.powerPieceType = type;
        g.powerPieceCount = count;
        return g;
    };
    auto score = [](int points, GXGameGoal::ScoreType type = GXGameGoal::ScoreType::Score) {
        GXGameGoal::GoalInfo g = Goal(T::ScorePoints);
        g.scoreType = type;
        g.score = points;
        return g;
    };
    // The score is set directly, so the score goals do not depend on what the tallied blocks are
    // worth.
    board->score = 40;
    // What remains is the target less what was counted, and it is not held at 0: 10 - 12 gives -2
    // for the reds, 50 - 40 gives 10 for the score. A remaining count of 0 does not prove
    // completion, as the goal with no gem type shows: it is incomplete with 0 left.
    const Case cases[] = {
        {"red 10 after 12", clear(GemType::Red, 10), true, 10, -2},
        {"a count of 0", clear(GemType::Red, 0), true, 0, 0},
        {"gem type none", clear(GemType::None, 5), false, 0, 0},
        // What is left counts the blocks standing with a counter above 0: every piece starts at 1.
        {"blue still on the board", clear(GemType::Blue, -1), false, -1, 2},
        {"no black on the board", clear(GemType::Black, -1), true, -1, 0},
        {"3 line pieces", power(GXGameGoal::PowerPieceType::LineClear, 3), true, 3, 0},
        {"an area piece", power(GXGameGoal::PowerPieceType::AreaClear, 1), false, 1, 1},
        {"score 40", score(40), true, 40, 0},
        {"score 50", score(50), false, 50, 10},
        // A score type of None reads no score at all.
        {"score 40 of type none", score(40, GXGameGoal::ScoreType::None), false, 0, 0},
        {"score 0 of type none", score(0, GXGameGoal::ScoreType::None), true, 0, 0},
    };
    for (const Case& c : cases) {
        // A goal is not handed a board; it looks up the current one itself, so these answers
        // depend on the tallies and the score set above.
        EXPECT_EQ(c.goal.IsGoalCompleted(), c.complete) << c.name;
        EXPECT_EQ(c.goal.GetTargetCount(), c.target) << c.name;
        EXPECT_EQ(c.goal.GetRemainingCount(), c.remaining) << c.name;
    }
    // All goals: off while goals are off or there are none; indices out of range are no goal.
    board->goals = {clear(GemType::Red, 10), score(40)};
    board->useGoals = false;
    EXPECT_FALSE(board->AreAllGoalsCompleted());
    // While goals are off the search gives nothing, though a goal of this type and colour is in
    // the list.
    EXPECT_EQ(board->FindGoal(clear(GemType::Red, 99)), nullptr);
    board->useGoals = true;
    EXPECT_TRUE(board->AreAllGoalsCompleted());
    // Goals are compared by what they ask for and not by how much, so a search for 99 reds finds
    // the goal for 10.
    EXPECT_EQ(board->FindGoal(clear(GemType::Red, 99)), &board->goals[0]) << "counts take no part";
    // The index below the first goal and the one just past the last are both answered with false
    // instead of reading outside the list.
    EXPECT_FALSE(board->IsGoalCompleted(-1));
    EXPECT_FALSE(board->IsGoalCompleted(board->GetGoalCount()));
    EXPECT_TRUE(board->IsGoalCompleted(&board->goals[1]));
    EXPECT_FALSE(board->IsGoalCompleted(nullptr));
    // The two are the goals assigned above, so this has to come before the list is cleared.
    EXPECT_EQ(GXGameBoard::LoadGoalsFromLevel(7).size(), 2u) << "the level board's own goals";
    // An empty list counts as not completed, even with goals switched on; otherwise a level
    // without goals would be won at once.
    board->goals.clear();
    EXPECT_FALSE(board->AreAllGoalsCompleted());
    // Reset: score 0, goals renumbered.
    board->goals = {score(1), score(2)};
    // A number that does not fit the goal's place, to show that Reset writes it anew from the
    // position in the list.
    board->goals[0].goalIndex = 7;
    board->Reset();
    EXPECT_EQ(board->score, 0);
    EXPECT_EQ(board->goals[0].goalIndex, 0);
    EXPECT_EQ(board->goals[1].goalIndex, 1);
}

TEST(LevelGoals, ASequencePieceSpawnsInTheColumnsItsSetNames) {
    Engine::Testing::World world;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>(".........", ", \"maxMoves\": 3");
    // The columns a set may name run from 0 to gridWidth - 1, so the width decides what -1 expands
    // to.
    board->gridWidth = 9;
    struct Case {
        const char* columns;
        std::vector<int> set;
        bool parseError;
    };
    // A letter names a column counted from a in either case, so b and B are both column 1. An
    // entry of -1 takes all nine columns whatever stands beside it, and spaces around an entry are
    // ignored. The q lies outside the nine columns and is dropped without a message, while "3x"
    // and "+-3" are logged as errors and add nothing.
    const Case cases[] = {{"b,3", {1, 3}, false},
                          {"-1", {0, 1, 2, 3, 4, 5, 6, 7, 8}, false},
                          {"2,-1,z", {0, 1, 2, 3, 4, 5, 6, 7, 8}, false},
                          {"q", {}, false},
                          {"3x", {}, true},
                          {" 4 ,B", {1, 4}, false},
                          {"+-3", {}, true}};
    for (const Case& c : cases) {
        GXGameGoal::AssembledPieceInfo piece;
        piece.columns = c.columns;
        // A capture of its own for each case, opened before the parsing, so an error logged for
        // one text is not counted against the next.
        Engine::LogCapture log;
        piece.PopulateColumnSet();
        EXPECT_EQ(std::vector<int>(piece.columnSet.begin(), piece.columnSet.end()), c.set) << c.columns;
        EXPECT_EQ(log.Contains("Error parsing"), c.parseError) << c.columns;
    }
}

// Builds a goal that wants the given colours one after another, each named by the path of its
// block template.
GXGameGoal::GoalInfo Sequence(std::vector<const char*> colours) {
    GXGameGoal::GoalInfo g = Goal(GXGameGoal::GoalType::AssemblePieces);
    // The list of pieces is optional and has to be created before anything is pushed into it.
    g.assembledPieces.emplace();
    for (const char* colour : colours) {
        GXGameGoal::AssembledPieceInfo piece;
        piece.blockPrefab = std::string("Prefabs_GX/Battle/Blocks/Block_") + colour;
        g.assembledPieces->push_back(piece);
    }
    return g;
}

// A sequence waits for its pieces in order; only the first unfinished sequence listens, and a
// quiet destruction still counts for it though it scores nothing.
TEST(LevelGoals, ASequenceTakesItsPiecesInOrderOneGoalAtATime) {
    Engine::Testing::World world;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
    board->goals = {Sequence({"Red", "Blue"}), Sequence({"Red"})};
    board->useGoals = true;
    // Reset comes after the goals are assigned, so that both sequences start out waiting for their
    // first piece.
    board->Reset();
    // Reports one destroyed block and returns how far both sequences have come, so each check also
    // shows that the other goal did not move. The loose blocks differ in gem type alone, so that
    // is what a piece is recognised by.
    const auto destroy = [&](GemType type, bool silent) {
        board->OnBlockDestroyed(LooseBlock(type), PZGameBlock::DestroyType::ColorMatch, silent);
        return std::vector<int>{board->goals[0].GetCurrentAssembledPieceIndex(),
                                board->goals[1].GetCurrentAssembledPieceIndex()};
    };
    EXPECT_EQ(destroy(GemType::Blue, false), (std::vector<int>{0, 0})) << "not the piece it waits for";
    EXPECT_EQ(destroy(GemType::Red, false), (std::vector<int>{1, 0})) << "the later sequence waits its turn";
    EXPECT_FALSE(board->goals[0].IsGoalCompleted());
    // The first sequence now waits for blue. A second red neither sets it back nor passes on to
    // the second sequence, which does want a red.
    EXPECT_EQ(destroy(GemType::Red, false), (std::vector<int>{1, 0}));
    // The loud blocks before this have already scored, so the quiet one is measured against the
    // score as it stands and not against 0.
    const int scoreBefore = board->score;
    // An index equal to the number of pieces, here 2, means that the sequence is finished.
    EXPECT_EQ(destroy(GemType::Blue, true), (std::vector<int>{2, 0}));
    EXPECT_EQ(board->score, scoreBefore) << "a quiet piece scores nothing";
    EXPECT_TRUE(board->goals[0].IsGoalCompleted());
    EXPECT_EQ(board->GetCurrentActiveAssemblePiecesGoal(), &board->goals[1]);
    // With the first sequence finished the second one listens, and this red completes it.
    EXPECT_EQ(destroy(GemType::Red, false), (std::vector<int>{2, 1}));
    EXPECT_TRUE(board->AreAllGoalsCompleted());
    // Reset winds the progress back to the first piece, so a goal already met becomes open again.
    board->Reset();
    EXPECT_EQ(board->goals[0].GetCurrentAssembledPieceIndex(), 0);
    EXPECT_FALSE(board->goals[0].IsGoalCompleted());
}

// A copy of a goal shares its progress but is measured against its own pieces, whatever became
// of the goal it was copied from.
TEST(LevelGoals, ACopiedSequenceIsMeasuredAgainstItsOwnPieces) {
    Engine::Testing::World world;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
    GXGameGoal::GoalInfo original = Sequence({"Red", "Blue"});
    original.Reset();
    board->goals = {original};
    // The copy on the board keeps its two pieces. Were it measured against this emptied list, a
    // progress of 0 out of 0 pieces would pass for completed.
    original.assembledPieces->clear();
    EXPECT_FALSE(board->goals[0].IsGoalCompleted());
    board->OnBlockDestroyed(LooseBlock(GemType::Red), PZGameBlock::DestroyType::ColorMatch, false);
    EXPECT_EQ(board->goals[0].GetCurrentAssembledPieceIndex(), 1);
    // One piece of the copy's own two is in, so it is still open.
    EXPECT_FALSE(board->goals[0].IsGoalCompleted());
}

// A tile goal with a count measures the destroyed tiles of its name; without one, the tiles its
// name (or pattern) still finds. A piece goal on obstacles looks at the obstacle's kind too.
TEST(LevelGoals, TileAndObstacleGoalsAreMeasuredByTheirNames) {
    Engine::Testing::World world;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
    // Tile goals go by the name of the cell's template, so two bare objects with the right names
    // are enough.
    Engine::GameObject* ice = Engine::GameObject::Create("GridCell_Ice");
    Engine::GameObject* moss = Engine::GameObject::Create("GridCell_Moss");
    board->GetGridCell(0, 0)->gridCellPrefab = ice;
    board->GetGridCell(1, 1)->gridCellPrefab = moss;
    // Each report adds one to the tally, even for the same cell, and the cell keeps its template.
    // That gives three ice tiles destroyed while one still stands, so the two ways of measuring
    // can be told apart.
    for (int i = 0; i < 3; ++i) {
        board->OnTileDestroyed(board->GetGridCell(0, 0), PZGameBlock::DestroyType::AreaClear, false);
    }
    const auto tiles = [](std::optional<std::string> name, int count) {
        GXGameGoal::GoalInfo g = Goal(GXGameGoal::GoalType::ClearTiles);
        g.tileName = std::move(name);
        g.tileCount = count;
        return g;
    };
    struct Case {
        const char* name;
        GXGameGoal::GoalInfo goal;
        bool complete;
        int target, remaining;
    };
    // With a count, what remains is the count less the 3 destroyed: 2 - 3 gives -1, 4 - 3 gives 1.
    // With -1 it is the tiles still standing: one for the ice pattern, two for "GridCell_*", none
    // for sand. A goal with an empty or absent name has target 0 and 0 left, yet is never
    // completed.
    const Case cases[] = {
        {"2 ice after 3", tiles("GridCell_Ice", 2), true, 2, -1},
        {"4 ice after 3", tiles("GridCell_Ice", 4), false, 4, 1},
        {"every ice tile while one stands", tiles("GridCell_Ic?", -1), false, -1, 1},
        {"every tile of a pattern", tiles("GridCell_*", -1), false, -1, 2},
        {"no tile of that name stands", tiles("GridCell_Sand", -1), true, -1, 0},
        {"an empty name", tiles("", 2), false, 0, 0},
        {"no name", tiles(std::nullopt, 2), false, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.goal.IsGoalCompleted(), c.complete) << c.name;
        EXPECT_EQ(c.goal.GetTargetCount(), c.target) << c.name;
        EXPECT_EQ(c.goal.GetRemainingCount(), c.remaining) << c.name;
    }
    // Taking the template off the cell leaves no ice standing, which is all that a goal with a
    // count of -1 looks at; the tally of 3 plays no part.
    board->GetGridCell(0, 0)->gridCellPrefab = nullptr;
    EXPECT_TRUE(tiles("GridCell_Ic?", -1).IsGoalCompleted()) << "the last ice tile is gone";

    // Obstacles of one kind: the goal ignores those of another.
    board->GetGridCell(2, 2)->block->DestroyBlock(nullptr, 0, nullptr, PZGameBlock::DestroyType::AreaClear, true);
    auto* lock = CollapseTest::PlaceObstacle(board, 2, 2, 1);
    ASSERT_NE(lock, nullptr);
    lock->obstacleType = GXProto::ObstacleType::CharacterGem_ColorLock;
    GXGameGoal::GoalInfo spreaders = Goal(GXGameGoal::GoalType::ClearPieces);
    spreaders.gemType = GemType::Obstacle;
    spreaders.obstacleType = GXProto::ObstacleType::CharacterGem_Spreader;
    spreaders.gemCount = -1;
    EXPECT_TRUE(spreaders.IsGoalCompleted()) << "no spreader stands, a lock does";
    // The copy differs from the first goal in the obstacle kind alone, so the kind is what makes
    // the two answers differ.
    GXGameGoal::GoalInfo locks = spreaders;
    locks.obstacleType = GXProto::ObstacleType::CharacterGem_ColorLock;
    EXPECT_FALSE(locks.IsGoalCompleted());
    // From here both goals count destroyed obstacles instead of those standing, so it does not
    // matter that the lock is still in its cell when it is reported.
    locks.gemCount = 1;
    spreaders.gemCount = 1;
    board->OnBlockDestroyed(lock, PZGameBlock::DestroyType::AreaClear, false);
    EXPECT_TRUE(locks.IsGoalCompleted()) << "one lock destroyed";
    EXPECT_FALSE(spreaders.IsGoalCompleted()) << "and no spreader";
}

// A tile's points are those of the tile table's row named after its template, 0 without one.
TEST(LevelGoals, ATileScoresThePointsOfItsTableRow) {
    Engine::Testing::World world;
    // The table is a single shared instance that outlives the world, so it is emptied before the
    // test's rows go in and again at the end; otherwise these rows would reach other tests.
    TileDataManager::Instance().Unload();
    TileDataManager::Instance().Load(
        std::string(R"([{"TileID": "GridCell_Ice", "Points": 30}, {"TileID": "GridCell_Moss", "Points": 5}])"));
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
    GXProto::PZGameGridCell* cell = board->GetGridCell(0, 0);
    // SetupPoints reads the name of the template the cell has at that moment, so the template has
    // to be set first.
    const auto pointsOf = [&](Engine::GameObject* tileTemplate) {
        cell->gridCellPrefab = tileTemplate;
        cell->SetupPoints();
        return cell->Points;
    };
    EXPECT_EQ(pointsOf(Engine::GameObject::Create("GridCell_Ice")), 30);
    EXPECT_EQ(pointsOf(Engine::GameObject::Create("GridCell_Sand")), 0) << "no row";
    EXPECT_EQ(pointsOf(nullptr), 0) << "no tile";
    // ChangeGridCellPrefab is given the bare name and looks for it under this folder, so the
    // template must be registered by its full path.
    Engine::Resources::RegisterTemplate("Prefabs_GX/Battle/GridCells/GridCell_Moss",
                                        [] { return Engine::GameObject::Create("GridCell_Moss"); });
    // Changing the tile this way looks up its points as well: they become 5 without a call to
    // SetupPoints.
    cell->ChangeGridCellPrefab("GridCell_Moss");
    EXPECT_EQ(cell->Points, 5);
    board->score = 0;
    board->OnTileDestroyed(cell, PZGameBlock::DestroyType::AreaClear, false);
    EXPECT_EQ(board->score, 5);
    TileDataManager::Instance().Unload();
}

TEST(LevelGoals, TheScoreIsThePointsTimesTheMultiplierTruncated) {
    Engine::Testing::World world;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
    // Points are worth their face value while no game object exists, so this check has to come
    // before the game is created below.
    board->OnBlockDestroyed(LooseBlock(GemType::Red, 15), PZGameBlock::DestroyType::ColorMatch, false);
    EXPECT_EQ(board->score, 15) << "no level game: a multiplier of 1";
    GXProto::GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXProto::GXGame>();
    // The board finds the game and its effects by itself. From here 15 points make 22.5, and the
    // fraction is cut off to give 22.
    game->battleEffects.push_back(std::make_shared<GXProto::GXBattleEffectMultiplyScore>(1.5f));
    board->score = 0;
    board->OnBlockDestroyed(LooseBlock(GemType::Red, 15), PZGameBlock::DestroyType::ColorMatch, false);
    EXPECT_EQ(board->score, 22);
    // A destroyed tile scores its own points the same way.
    GXProto::PZGameGridCell* tile = board->GetGridCell(0, 0);
    tile->gridCellPrefab = Engine::GameObject::Create("GridCell_Ice");
    // The template was assigned directly, which leaves the points as they were, so they are set by
    // hand: 10 times 1.5 is 15.
    tile->Points = 10;
    board->score = 0;
    board->OnTileDestroyed(tile, PZGameBlock::DestroyType::AreaClear, false);
    EXPECT_EQ(board->score, 15);
    // Quietly, outside forced quiet play: no score and no tally.
    board->Reset();
    board->OnBlockDestroyed(LooseBlock(GemType::Red, 15), PZGameBlock::DestroyType::ColorMatch, true);
    EXPECT_EQ(board->score, 0);
    EXPECT_EQ(board->GetDestroyedBlockCount(GemType::Red, kNone), 0);
}

TEST(CellDamage, TheTileTakesItsHitsByTheThreeRoads) {
    Engine::Testing::World world;
    // One host for every driver of the test: a driver outlives the loop's pass that made it.
    CollapseTest::Recorder host;
    // The two passes differ only in whether diagonal neighbours of the tile count.
    for (bool diagonal : {false, true}) {
        PZGameBoard* board = CollapseTest::BoardFromPicture("GBY/RRR/BYG");
        PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
        (void)driver;
        // The cell above the middle red: it touches that gem directly and the other two reds of
        // the line diagonally.
        GXProto::PZGameGridCell* above = board->GetGridCell(1, 0);
        Engine::GameObject* tileTemplate = Engine::GameObject::Create("Ice");
        above->gridCellPrefab = tileTemplate;
        above->maxCounter = -1;
        above->SetCurrCounter(5);
        above->destroyedByAdjacentMatches_Orthogonal = true;
        above->destroyedByAdjacentMatches_Diagonal = diagonal;
        // The copied pointer keeps the match alive for the loop; at(0) throws if the picture holds
        // no match.
        auto match = board->FindMatches().at(0);
        for (int k = 0; k < 3; ++k) {
            board->GetGridCell(k, 1)->block->DestroyBlock(match.get(), k, nullptr, PZGameBlock::DestroyType::ColorMatch,
                                                          false);
        }
        // Orthogonal contact alone gives one hit, 5 - 1 = 4. With diagonals all three reds touch
        // the tile, 5 - 3 = 2.
        EXPECT_EQ(above->CurrCounter(), diagonal ? 2 : 4) << "one hit per touching gem of the match";
        EXPECT_TRUE(above->block) << "the tile took the hit, the gem on it stays";
    }
    // Road 2: a power hit on a tile with counter left is the tile's; with none left it is the block's.
    PZGameBoard* board = CollapseTest::BoardFromPicture("GBY/RPR/BYG");
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
    GXProto::PZGameGridCell* cell = board->GetGridCell(1, 1);
    cell->gridCellPrefab = Engine::GameObject::Create("Ice");
    cell->maxCounter = -1;
    // A counter of 1 means that the first hit uses the tile up, so the calls after it meet a spent
    // tile.
    cell->SetCurrCounter(1);
    // The return value tells whether the tile took the hit. True here means that the block in the
    // cell was spared.
    EXPECT_TRUE(cell->DestroyGridCell(nullptr, 0, PZGameBlock::DestroyType::AreaClear, false));
    EXPECT_EQ(cell->CurrCounter(), 0);
    EXPECT_TRUE(cell->isDestroyed);
    EXPECT_EQ(board->GetDestroyedTileCount("Ice"), 1);
    EXPECT_EQ(host.Count("board level tile Ice destroyed 1 1"), 1);
    EXPECT_FALSE(cell->DestroyGridCell(nullptr, 0, PZGameBlock::DestroyType::AreaClear, false))
        << "a tile with no counter left reports no hit";
    EXPECT_FALSE(cell->DestroyGridCell(nullptr, 0, PZGameBlock::DestroyType::ColorMatch, false));
    auto match = std::make_shared<GXProto::GemMatch>(false);
    // Road 3 goes through the driver, which passes the clear on to the block because the tile has
    // no counter left. The match is an empty one, so the block is not hit as part of a match.
    driver->DestroyGridCell(cell, match, nullptr, PZGameBlock::DestroyType::AreaClear, 0, 0, false, 0, false);
    world.Step();
    EXPECT_FALSE(cell->block) << "the block in a spent tile's cell takes the clear";
    EXPECT_EQ(board->GetDestroyedTileCount("Ice"), 1) << "a tile counts once";
}

} // namespace

namespace {

TEST(LevelGoals, ABlockKnowsWhetherAGoalWantsItAndAConvertCountsItInPlace) {
    Engine::Testing::World world;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
    CollapseTest::Recorder host;
    CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    GXGameGoal::GoalInfo reds;
    reds.goalType = GXGameGoal::GoalType::ClearPieces;
    reds.gemType = GemType::Red;
    // A single red meets the goal, so the one conversion below is enough to change it from open to
    // met.
    reds.gemCount = 1;
    board->goals = {reds};
    board->useGoals = true;
    PZGameBlock* red = board->GetGridCell(0, 0)->block.Get();
    PZGameBlock* blue = board->GetGridCell(1, 0)->block.Get();
    // The argument chooses whether a goal already met still counts: true asks for open goals only,
    // false for met ones as well. The red answers true to both now and differs once its goal is
    // met.
    EXPECT_TRUE(red->IsAnObjective(true));
    // Asked the wider way, with met goals included, the blue is still wanted by none.
    EXPECT_FALSE(blue->IsAnObjective(false));
    EXPECT_EQ(red->FindGoalIcon(), nullptr) << "the goal panel shows no icons";
    int called = 0;
    // A conversion counts the block as destroyed and calls back once, but does not take it off the
    // board, so the pointer to the red stays good for the checks below.
    EXPECT_TRUE(red->DestroyBlockByConvert([&](PZGameBlock*) { ++called; }, PZGameBlock::DestroyType::ColorClear));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(board->GetDestroyedBlockCount(GemType::Red, kNone), 1);
    EXPECT_EQ(board->GetGridCell(0, 0)->block.Get(), red) << "a converted block stays in its cell";
    EXPECT_FALSE(red->IsAnObjective(true)) << "its goal is met";
    EXPECT_TRUE(red->IsAnObjective(false));
    // A shrinking block goes once it has shrunk to nothing, a second later.
    blue->TestShrinkGem = true;
    // The reference turns false once its object is destroyed, whereas the plain pointer would be
    // left dangling and could not be tested.
    Engine::Ref<PZGameBlock> gone = blue;
    EXPECT_TRUE(blue->DestroyBlock(nullptr, 0, nullptr, PZGameBlock::DestroyType::ColorMatch, false));
    world.StepSeconds(0.5f);
    ASSERT_TRUE(gone);
    // Halfway through the second the scale should be near one half; 0.6 leaves room for the length
    // of a frame.
    EXPECT_LT(gone->transform()->localScale().x, 0.6f);
    // That makes 1.1 seconds in all, just past the end of the shrinking.
    world.StepSeconds(0.6f);
    EXPECT_FALSE(gone);
}

} // namespace

namespace {

// An obstacle that loses one step of its counter at each hit it takes.
class SteppedObstacle : public PZGameBlock {
public:
    bool IsObstacleBlock() const override { return true; }
    // Replaces the base destruction altogether: nothing is tallied, the callback is not called and
    // the block keeps its cell, even with its counter at 0. It returns false because the obstacle
    // was not destroyed.
    bool DestroyBlock(GXProto::GemMatch*, int, const BlockDestroyedCallback&, DestroyType, bool) override {
        _SetCounter(Counter() - 1, true);
        ++hits;
        return false;
    }
    // Counts the calls separately from the counter, so a test can tell the number of hits from the
    // steps left.
    int hits = 0;
};

// An obstacle of three steps above the middle red of ".../RRR/BYG": beside one gem of the line
// and diagonal to the other two.
SteppedObstacle* ObstacleAboveTheReds(PZGameBoard* board) {
    SteppedObstacle* obstacle = Engine::GameObject::Create("Obstacle")->AddComponent<SteppedObstacle>();
    obstacle->gemType = GemType::Obstacle;
    obstacle->blockType = PZGameBlock::BlockType::Obstacle;
    obstacle->_SetCounter(3, true);
    // Placed last, once its type and counter are set, in the cell that the picture's dots left
    // empty.
    board->PlaceBlockInGridCell(obstacle, board->GetGridCell(1, 0), true, false);
    return obstacle;
}

TEST(CellDamage, AnObstacleTouchingAMatchLosesOneStepPerMatch) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../RRR/BYG");
    CollapseTest::Recorder host;
    CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
    SteppedObstacle* obstacle = ObstacleAboveTheReds(board);
    auto match = board->FindMatches().at(0);
    // The three calls hand over the same match. The cell remembers having processed it, so the
    // counter goes from 3 to 2 and not to 0. A tile differs here: it takes a hit for every
    // touching gem.
    for (int k = 0; k < 3; ++k) {
        board->GetGridCell(k, 1)->block->DestroyBlock(match.get(), k, nullptr, PZGameBlock::DestroyType::ColorMatch, false);
    }
    EXPECT_EQ(obstacle->Counter(), 2) << "one step for the match, however many of its gems touch it";
    EXPECT_EQ(obstacle->hits, 1);
    // A new turn forgets the match: another match may take a step again.
    board->OnBeginTurn();
    EXPECT_TRUE(board->GetGridCell(1, 0)->processedMatchKeys.empty());
}

// Two matches of one turn, the second made where the first one's memory was freed: the second
// still takes its step off the obstacle.
TEST(CellDamage, AMatchMadeWhereAFreedOneStoodStillHits) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../RRR/BYG");
    CollapseTest::Recorder host;
    CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
    SteppedObstacle* obstacle = ObstacleAboveTheReds(board);
    GXProto::PZGameGridCell* red = board->GetGridCell(1, 1);
    // Building both matches in this one buffer guarantees them the same address, which the heap
    // would not. A cell that told matches apart by address would take the second for the first and
    // skip its hit.
    alignas(GXProto::GemMatch) unsigned char storage[sizeof(GXProto::GemMatch)];
    for (int n = 0; n < 2; ++n) {
        auto* match = new (storage) GXProto::GemMatch(false);
        match->Add(red);
        // The adjacent hit is delivered directly and no turn begins between the two rounds, so the
        // cell still remembers the first match when the second arrives.
        red->ProcessAdjacentMatch(board->GetGridCell(1, 0), match, 0, PZGameBlock::DestroyType::AdjacentMatch_Orthogonal,
                                  false);
        // An object built in place is not deleted, so its destructor is called by hand before the
        // buffer is used again.
        match->~GemMatch();
    }
    EXPECT_EQ(obstacle->hits, 2) << "the second match is no repeat of the first";
    // Two hits take the counter from 3 to 1.
    EXPECT_EQ(obstacle->Counter(), 1);
}

} // namespace
