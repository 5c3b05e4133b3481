// The search for possible moves in both modes, on boards drawn as letters; the board is the same
// afterwards.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BoardKit.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "engine/objects/GameObject.h"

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
    ASSERT_TRUE(board->AreThereAnyPotentialMatches(true, true, -1, kTap));
    EXPECT_EQ(board->GetPossibleMatchList().size(), 8u);
    EXPECT_EQ(board->Picture(), "GYGY/BRRB/GYGY/YGYG");
    // Without a group there is no tap move.
    GXProto::PZGameBoard* none = CollapseTest::BoardFromPicture("GYG/YGY/GYG");
    EXPECT_FALSE(none->AreThereAnyPotentialMatches(true, true, -1, kTap));
    EXPECT_TRUE(none->GetPossibleMatchList().empty());
}

TEST(PotentialMoves, TheOnlySwapIsFoundFromBothOfItsCells) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RRB/GYR/YGB");
    ASSERT_FALSE(board->AreThereAnyMatches(nullptr, true));
    ASSERT_TRUE(board->AreThereAnyPotentialMatches(true, true, -1, kSwap));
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
    EXPECT_TRUE(board->AreThereAnyPotentialMatches(false, true, -1, kSwap));
    EXPECT_EQ(board->GetPossibleMatchList().size(), 1u);
    // An immobile block cannot be swapped.
    board->GetGridCell(2, 0)->block->_SetGemModifier(GemModifier::Immobile, false);
    board->GetGridCell(2, 1)->block->_SetGemModifier(GemModifier::Immobile, false);
    EXPECT_FALSE(board->AreThereAnyPotentialMatches(true, true, -1, kSwap));
}

} // namespace
