// The search for possible moves in both modes, on boards drawn as letters; the board is the same
// afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BoardKit.h"
#include "PlayKit.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/tables/GemDataManager.h"
#include "collapse/board/tables/GemModifierDataManager.h"
#include "engine/objects/GameObject.h"
#include "support/TableRows.h"

namespace {

constexpr int kSwap = int(GXProto::PZGame::GameMode::Swap2ToMatch3);
constexpr int kTap = int(GXProto::PZGame::GameMode::Tap1ToMatch2);

TEST(PotentialMoves, ATapGroupIsFoundFromEveryNeighbourOfItsCells) {
    Engine::Testing::World world;
    // The tap driver makes two a match.
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>()->gameMode =
        GXProto::PZGame::GameMode::Tap1ToMatch2;
    // One pair, B2 and C2, each with four neighbours.
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("GYGY/BRRB/GYGY/YGYG");
    ASSERT_TRUE(board->AreThereAnyPotentialMatches(true, true, 0, false, false, -1, kTap));
    EXPECT_EQ(board->GetPossibleMatchList().size(), 8u);
    EXPECT_EQ(board->Picture(), "GYGY/BRRB/GYGY/YGYG");
    // Without a group there is no tap move.
    GXProto::PZGameBoard* none = CollapseTest::BoardFromPicture("GYG/YGY/GYG");
    EXPECT_FALSE(none->AreThereAnyPotentialMatches(true, true, 0, false, false, -1, kTap));
    EXPECT_TRUE(none->GetPossibleMatchList().empty());
}

TEST(PotentialMoves, EveryTapMoveNamesTheGroupOfItsNeighbour) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>()->gameMode =
        GXProto::PZGame::GameMode::Tap1ToMatch2;
    // Four groups cover the board; a group is named once from each neighbour of each of its cells.
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RRB/GYB/GYY");
    ASSERT_TRUE(board->AreThereAnyPotentialMatches(true, true, 0, false, false, -1, kTap));
    std::map<std::string, int> named;
    for (const auto& move : board->GetPossibleMatchList()) {
        ASSERT_EQ(move.size(), 1u);
        std::set<std::string> cells;
        for (const auto& cell : move[0]->matches) {
            cells.insert(cell->GetGridCellString());
        }
        std::string joined;
        for (const auto& c : cells) {
            joined += (joined.empty() ? "" : " ") + c;
        }
        ++named[joined];
    }
    EXPECT_EQ(named, (std::map<std::string, int>{{"A1 B1", 5}, {"A2 A3", 5}, {"B2 B3 C3", 9}, {"C1 C2", 5}}));
    // The first move alone, and after a colour changes in place the search sees the new groups.
    EXPECT_TRUE(board->AreThereAnyPotentialMatches(false, true, 0, false, false, -1, kTap));
    EXPECT_EQ(board->GetPossibleMatchList().size(), 1u);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            board->GetGridCell(c, r)->block->gemType = (c + r) % 2 ? GXProto::GemType::Red : GXProto::GemType::Blue;
        }
    }
    EXPECT_FALSE(board->AreThereAnyPotentialMatches(true, true, 0, false, false, -1, kTap));
    EXPECT_TRUE(board->GetPossibleMatchList().empty());
}

// Each tap move as text: per match its cells with the gem types they joined with, the tapped and
// neighbour cells with their blocks, and which earlier move's match object it shares.
std::vector<std::string> TapMovesText(const GXProto::PZGameBoard& board) {
    std::vector<std::string> out;
    std::map<const GXProto::GemMatch*, std::size_t> firstMoveOf;
    for (const auto& move : board.GetPossibleMatchList()) {
        std::string text;
        for (const auto& match : move) {
            for (std::size_t i = 0; i < match->matches.size(); ++i) {
                text += match->matches[i]->GetGridCellString() + ":" +
                        std::to_string(int(match->gems[i].gemType)) + " ";
            }
            for (std::size_t i = 0; i < 2; ++i) {
                const GXProto::PZGameGridCell* cell = match->swappedGridCells[i].Get();
                text += (cell ? cell->GetGridCellString() : "-") + "=" +
                        (match->swappedGems[i].Get() == (cell ? cell->block.Get() : nullptr) ? "own" : "moved") + " ";
            }
            const auto [at, fresh] = firstMoveOf.emplace(match.get(), out.size());
            text += "shares " + std::to_string(at->second) + "; ";
        }
        out.push_back(text);
    }
    return out;
}

TEST(PotentialMoves, TapMovesReadAfterTheBoardChangedAreTheMovesTheSearchFound) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>()->gameMode =
        GXProto::PZGame::GameMode::Tap1ToMatch2;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RRB/GYB/GYY");
    ASSERT_TRUE(board->AreThereAnyPotentialMatches(true, true, 0, false, false, -1, kTap));
    EXPECT_EQ(board->PossibleMoveCount(), 24u);
    const std::vector<std::string> atOnce = TapMovesText(*board);
    ASSERT_EQ(atOnce.size(), 24u);
    // The same search, read only after every colour changed and two blocks traded cells: the moves
    // keep the colours, cells and blocks the search saw.
    ASSERT_TRUE(board->AreThereAnyPotentialMatches(true, true, 0, false, false, -1, kTap));
    const std::vector<GXProto::PZGameBlock*> before = {board->GetGridCell(0, 0)->block.Get(),
                                                       board->GetGridCell(2, 2)->block.Get()};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            board->GetGridCell(c, r)->block->gemType = (c + r) % 2 ? GXProto::GemType::Red : GXProto::GemType::Blue;
        }
    }
    board->SwapBlocks(0, 0, 2, 2);
    EXPECT_EQ(board->GetGridCell(0, 0)->block.Get(), before[1]);
    EXPECT_EQ(board->PossibleMoveCount(), 24u);
    std::vector<std::string> late = TapMovesText(*board);
    // Only the traded cells' blocks now differ from the ones the moves name.
    std::size_t moved = 0;
    for (std::size_t m = 0; m < late.size() && m < atOnce.size(); ++m) {
        std::string expected = atOnce[m];
        for (const char* cell : {"A1=", "C3="}) {
            for (std::size_t at = expected.find(std::string(cell) + "own"); at != std::string::npos;
                 at = expected.find(std::string(cell) + "own", at + 1)) {
                expected.replace(at, std::strlen(cell) + 3, std::string(cell) + "moved");
                ++moved;
            }
        }
        EXPECT_EQ(late[m], expected) << "move " << m;
    }
    EXPECT_EQ(late.size(), atOnce.size());
    EXPECT_GT(moved, 0u) << "some move's cells are the traded ones";
}

TEST(PotentialMoves, TheOnlySwapIsFoundFromBothOfItsCells) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RRB/GYR/YGB");
    ASSERT_FALSE(board->AreThereAnyMatches(nullptr, true));
    ASSERT_TRUE(board->AreThereAnyPotentialMatches(true, true, 0, false, false, -1, kSwap));
    const auto& moves = board->GetPossibleMatchList();
    ASSERT_EQ(moves.size(), 2u);
    std::set<std::string> swapped;
    for (const auto& move : moves) {
        ASSERT_EQ(move.size(), 1u);
        const auto& match = *move[0];
        swapped.insert(match.swappedGridCells[0]->GetGridCellString() + "-" + match.swappedGridCells[1]->GetGridCellString());
        // The cells name where the gems stand before the swap: the red of C2 and the two of row 1.
        std::set<std::string> cells;
        for (const auto& cell : match.matches) {
            cells.insert(cell->GetGridCellString());
        }
        EXPECT_EQ(cells, (std::set<std::string>{"A1", "B1", "C2"}));
    }
    EXPECT_EQ(swapped, (std::set<std::string>{"C1-C2", "C2-C1"}));
    EXPECT_EQ(board->Picture(), "RRB/GYR/YGB") << "the search leaves the board as it was";
    // Asked for the first move only, the scan ends at it.
    EXPECT_TRUE(board->AreThereAnyPotentialMatches(false, true, 0, false, false, -1, kSwap));
    EXPECT_EQ(board->GetPossibleMatchList().size(), 1u);
    // An immobile block cannot be swapped.
    board->GetGridCell(2, 0)->block->_SetGemModifier(GemModifier::Immobile, false);
    board->GetGridCell(2, 1)->block->_SetGemModifier(GemModifier::Immobile, false);
    EXPECT_FALSE(board->AreThereAnyPotentialMatches(true, true, 0, false, false, -1, kSwap));
}

// Blocks to take off first leave their cells and the rest drop in the data only; the search runs
// on that board, at once or across frames, and the board is put back at its end.
TEST(PotentialMoves, ARemovalListIsSearchedOnTheDroppedBoardThenPutBack) {
    for (const bool sliced : {false, true}) {
        SCOPED_TRACE(sliced ? "across frames" : "at once");
        Engine::Testing::World world;
        // The red of C2 is the only move; without it the blue of C1 drops onto C2 and none is left.
        GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RRB/GYR/YGB");
        GXProto::PZGameBlock* blue = board->GetGridCell(2, 0)->block.Get();
        std::vector<Engine::Ref<GXProto::PZGameBlock>> removal{
            Engine::Ref<GXProto::PZGameBlock>(board->GetGridCell(2, 1)->block.Get())};
        int done = 0;
        board->StartRoutine(board->AreThereAnyPotentialMatchesCoroutine(
            true, true, sliced, [&] { ++done; }, std::nullopt, false, false, -1, nullptr, &removal, kSwap));
        ASSERT_TRUE(world.StepUntil([&] { return done > 0; }, 200));
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(board->areThereAnyPotentialMatchesResult);
        EXPECT_TRUE(board->GetPossibleMatchList().empty());
        EXPECT_TRUE(removal.empty()) << "the list is emptied";
        EXPECT_EQ(board->Picture(), "RRB/GYR/YGB");
        EXPECT_EQ(blue->gridCell.Get(), board->GetGridCell(2, 0)) << "the dropped block is back in its cell";
        // An empty list changes nothing of the search.
        removal.clear();
        board->StartRoutine(board->AreThereAnyPotentialMatchesCoroutine(
            true, true, false, nullptr, std::nullopt, false, false, -1, nullptr, &removal, kSwap));
        EXPECT_TRUE(board->areThereAnyPotentialMatchesResult);
        EXPECT_EQ(board->GetPossibleMatchList().size(), 2u);
    }
}

// A list set from outside replaces the moves, including the tap moves left to be made on reading.
TEST(PotentialMoves, ASetListReplacesEveryMoveOfTheLastSearch) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>()->gameMode =
        GXProto::PZGame::GameMode::Tap1ToMatch2;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("GYGY/BRRB/GYGY/YGYG");
    ASSERT_TRUE(board->AreThereAnyPotentialMatches(true, true, 0, false, false, -1, kTap));
    ASSERT_EQ(board->PossibleMoveCount(), 8u);
    auto match = std::make_shared<GXProto::GemMatch>(true);
    board->SetPossibleMatchList({GXProto::PZGameBoard::MatchList{match}});
    EXPECT_EQ(board->PossibleMoveCount(), 1u);
    ASSERT_EQ(board->GetPossibleMatchList().size(), 1u);
    EXPECT_EQ(board->GetPossibleMatchList()[0][0], match);
    board->SetPossibleMatchList({});
    EXPECT_TRUE(board->GetPossibleMatchList().empty());
}

// The scanned cell is tested for the searching player's side (the battle game's current player
// when none is given); the neighbour for the board's current side.
TEST(PotentialMoves, TheScannedCellIsTestedForTheSearchingPlayersSide) {
    TableRows::Reload(GXProto::GemDataManager::Instance(), R"([
      {"GemID": "GX_Red", "BlockColor": "Red"}, {"GemID": "GX_Blue", "BlockColor": "Blue"}])");
    TableRows::Reload(GXProto::GemModifierDataManager::Instance(), R"([
      {"GemModifierID": "Immobile", "ValidGemIDs": "GX_Red", "AffectedPlayer": "Owner"}])");
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RRB/GYR/YGB");
    CollapseTest::Recorder host;
    GXProto::PZGame* driver =
        CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Swap2ToMatch3, board, &host);
    // The red of C2, the only move's piece, cannot move for side 1 alone.
    ASSERT_TRUE(board->GetGridCell(2, 1)->block->SetGemModifier(GemModifier::Immobile, {}, {}, 1, false));
    PlayerState opponent;
    opponent.Init(OrvCore::PlayerType::Opponent(), nullptr);
    const auto swaps = [&] {
        std::set<std::string> found;
        for (const auto& move : board->GetPossibleMatchList()) {
            const auto& cells = move.front()->swappedGridCells;
            found.insert(cells[0]->GetGridCellString() + "-" + cells[1]->GetGridCellString());
        }
        return found;
    };
    struct Case {
        const char* name;
        PlayerState* host;
        PlayerState* given;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {"no player: side 0", nullptr, nullptr, {"C1-C2", "C2-C1"}},
        {"the current player of side 1", &opponent, nullptr, {"C1-C2"}},
        {"side 1 given", nullptr, &opponent, {"C1-C2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver->hostCurrentPlayer = [&c] { return c.host; };
        board->StartRoutine(board->AreThereAnyPotentialMatchesCoroutine(
            true, true, false, nullptr, std::nullopt, false, false, -1, c.given, nullptr, -1));
        EXPECT_TRUE(board->areThereAnyPotentialMatchesResult);
        EXPECT_EQ(swaps(), c.expected);
    }
    driver->hostCurrentPlayer = nullptr;
    GXProto::GemModifierDataManager::Instance().Unload();
    GXProto::GemDataManager::Instance().Unload();
}

TEST(PotentialMoves, ASnapshotPutsCellsAnchorsAndBlockStatesBack) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RBG/YPR/GBY");
    GXProto::PZGameBlock* red = board->GetGridCell(0, 0)->block.Get();
    red->SetCounter(3);
    const auto snapshot = board->SaveBlocks();
    // Changed in between: a cell emptied, a block moved into an empty cell, a type and a counter.
    GXProto::PZGameBlock* blue = board->GetGridCell(1, 0)->block.Get();
    board->ClearGridCell(board->GetGridCell(1, 0), true);
    board->ClearGridCell(board->GetGridCell(2, 2), true);
    board->PlaceBlockInGridCell(blue, board->GetGridCell(2, 2), true, false);
    red->gemType = GXProto::GemType::Purple;
    red->SetCounter(0);
    EXPECT_EQ(board->Picture(), "P.G/YPR/GBB");
    board->RestoreBlocks(snapshot);
    EXPECT_EQ(board->Picture(), "RBG/YPR/GBY");
    EXPECT_EQ(blue->gridCell.Get(), board->GetGridCell(1, 0));
    EXPECT_EQ(red->Counter(), 3);
    // No clearing of a missing cell.
    EXPECT_FALSE(board->ClearGridCell(nullptr, true));
}

TEST(PotentialMoves, TheTurnColourScaleAndTheHintDelay) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RRG/YPB/GBY");
    EXPECT_EQ(board->GetPlayerTurnColorScale(0), 1.0f);
    EXPECT_EQ(board->GetPlayerTurnColorScale(1), 0.75f);
    board->currentPlayerIndex = 1;
    EXPECT_EQ(board->GetPlayerTurnColorScale(-1), 0.75f);
    board->ResetHintDelay();
    const double start = board->hintStartTime;
    board->ShowHintNow();
    EXPECT_DOUBLE_EQ(board->hintStartTime, start - GXProto::PZGameBoard::HINT_INTERVAL);
    // Without a line of three there is no match to hint; in tap mode the red pair is the one entry.
    EXPECT_FALSE(board->FindMatch());
    EXPECT_TRUE(board->GetPossibleMatchList().empty());
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>()->gameMode =
        GXProto::PZGame::GameMode::Tap1ToMatch2;
    ASSERT_TRUE(board->FindMatch());
    ASSERT_EQ(board->GetPossibleMatchList().size(), 1u);
    ASSERT_EQ(board->GetPossibleMatchList()[0].size(), 1u);
    EXPECT_EQ(board->GetPossibleMatchList()[0][0]->matches.size(), 2u);
}

} // namespace
