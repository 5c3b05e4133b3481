// The plain floor the boards benchmark measures the classic computer's search against
// (bench/ClassicFloor.h) finds the very swaps the board's own search lists on the same boards: a
// floor that tried fewer swaps or missed lines would make the benchmark's ratio a lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "../../bench/ClassicFloor.h"
#include "ClassicKit.h"
#include "classic/board/driver/GemMatch.h"

namespace {

using ClassicFloorTest = ClassicTest::ClassicBoard;

// Each of the eight seeds gives one resting board, handed to both searches through its picture;
// their swaps are then compared as sets, so the order in which either search lists them does not
// matter.
TEST_F(ClassicFloorTest, TheFloorFindsTheSwapsTheBoardsSearchLists) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        ClassicFloor::Board plain = ClassicFloor::RestingBoard(seed);
        const std::string picture = ClassicFloor::ToPicture(plain);
        PZGameBoard* board = BoardFromPicture(picture, true);
        ASSERT_EQ(board->Picture(), picture);
        ASSERT_TRUE(board->FindMatches().empty()) << "a board at rest holds no line: " << picture;
        // The move list is read right after this call with no world step between, so the test
        // relies on the search finishing inside it.
        board->StartRoutine(board->AreThereAnyPotentialMatchesCoroutine(true, true, false, nullptr, 0, false, false, 3,
                                                                        nullptr, nullptr));
        std::set<ClassicFloor::Swap> listed;
        for (const auto& move : board->GetPossibleMatchList()) {
            ASSERT_FALSE(move.empty());
            const PZGameGridCell* a = move.front()->SwappedGridCells()[0].Get();
            const PZGameGridCell* b = move.front()->SwappedGridCells()[1].Get();
            ASSERT_TRUE(a && b);
            ClassicFloor::Swap s{a->gridColumn, a->gridRow, b->gridColumn, b->gridRow};
            // Both sides must name a swap the same way, lower row first and then lower column: {3,
            // 2, 2, 2} becomes {2, 2, 3, 2}. The set then keeps one entry when several moves share
            // a swap.
            if (std::pair{s.r2, s.c2} < std::pair{s.r1, s.c1}) {
                s = {s.c2, s.r2, s.c1, s.r1};
            }
            listed.insert(s);
        }
        std::vector<ClassicFloor::Swap> moves;
        ClassicFloor::Moves(plain, moves);
        EXPECT_EQ(ClassicFloor::ToPicture(plain), picture) << "the floor leaves the board as it was";
        const std::set<ClassicFloor::Swap> floor(moves.begin(), moves.end());
        // The set drops repeats, so the sizes differ if the floor reports a swap twice.
        EXPECT_EQ(floor.size(), moves.size()) << "each swap once";
        // Two empty sets would compare equal and prove nothing.
        EXPECT_FALSE(floor.empty()) << picture;
        EXPECT_EQ(floor, listed) << picture;
        EXPECT_EQ(board->Picture(), picture);
        Engine::Object::Destroy(board->gameObject());
        if (PZGame::HasInstance()) {
            Engine::Object::Destroy(PZGame::Instance()->gameObject());
        }
        world.Step();
    }
}

} // namespace
