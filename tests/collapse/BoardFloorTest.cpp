// The plain floor the boards benchmark measures a tap move against (bench/CollapseFloor.h) takes
// the same cells as the level game on the same board, and its compacted columns are the game's
// board after the move below the refilled tops: a floor that did less than the game would make
// the benchmark's ratio a lie.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "../../bench/CollapseFloor.h"
#include "BoardKit.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/LevelMode.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"

namespace {

using GXProto::PZGame;
using GXProto::PZGameBoard;

// Played as shown and played quietly (as a skipped bonus stage plays, the benchmark's other figure).
TEST(BoardFloor, TheFloorTakesTheGroupTheLevelGameTakesAndDropsTheColumnsAlike) {
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "shown");
        Engine::Testing::World world;
        GXProto::GXGame::BuildBoardScene(0, false);
        Engine::GameObject::Create("GXGame")->AddComponent<GXProto::GXGame>()->levelToLoad = 0;
        const auto atRest = [] { return GXProto::CollapseBoardBusy().empty(); };
        ASSERT_TRUE(world.StepUntil(atRest, 2000));
        PZGame* driver = PZGame::Instance();
        PZGameBoard* board = PZGameBoard::Instance();
        ASSERT_EQ(board->gridWidth, 9);
        ASSERT_EQ(board->gridHeight, 9);
        std::set<std::pair<int, int>> destroyed;
        driver->onBlockDestroyed.Subscribe([&](GXProto::PZGameBlock* b, PZGame::DestroyType, bool) {
            if (b && b->gridCell) {
                destroyed.insert({b->gridCell->gridColumn, b->gridCell->gridRow});
            }
        });
        int moves = 0, lone = 0;
        for (int move = 0; move < 12; ++move) {
            const CollapseFloor::Board plain = CollapseFloor::FromPicture(board->Picture());
            ASSERT_EQ(CollapseFloor::ToPicture(plain), board->Picture());
            // Taps from the bottom and from the top by turns, the first cell of a group of two or
            // more; a lone gem on the way is tapped once to see both refuse it.
            int column = -1, row = -1, count = 0;
            CollapseFloor::Mask group{};
            bool triedLone = false;
            for (int i = 0; i < 81 && count < 2; ++i) {
                const int r = move % 2 ? i / 9 : 8 - i / 9, c = i % 9;
                group = CollapseFloor::TappedGroup(plain, c, r, &count);
                if (count < 2 && !triedLone && CollapseFloor::IsGem(plain.At(c, r))) {
                    triedLone = true;
                    destroyed.clear();
                    driver->OnGridCellClick(board->GetGridCell(c, r), 0);
                    world.Step(2);
                    EXPECT_TRUE(destroyed.empty()) << "the game took a lone gem at " << c << " " << r;
                    EXPECT_EQ(board->Picture(), CollapseFloor::ToPicture(plain));
                    ++lone;
                }
                column = c;
                row = r;
            }
            ASSERT_GE(count, 2) << "no group on " << board->Picture();
            std::set<std::pair<int, int>> expected;
            for (int i = 0; i < 81; ++i) {
                if (CollapseFloor::Has(group, i)) {
                    expected.insert({i % 9, i / 9});
                }
            }
            destroyed.clear();
            driver->ForceSilent = quiet;
            const int turn = driver->GetTurnCount();
            driver->OnGridCellClick(board->GetGridCell(column, row), 0);
            ASSERT_TRUE(world.StepUntil([&] { return atRest() && driver->GetTurnCount() > turn; }, 2000))
                << "move " << move;
            EXPECT_EQ(destroyed, expected) << "move " << move << " at " << column << " " << row << " on "
                                           << CollapseFloor::ToPicture(plain);
            CollapseFloor::Board floor = plain;
            CollapseFloor::Collapse(floor, group);
            const std::string after = board->Picture(), fell = CollapseFloor::ToPicture(floor);
            for (std::size_t i = 0; i < after.size(); ++i) {
                if (fell[i] != '.') {
                    EXPECT_EQ(after[i], fell[i]) << "move " << move << " cell " << i << "\n" << after << "\n" << fell;
                } else {
                    EXPECT_TRUE(CollapseFloor::IsGem(after[i])) << "a refilled cell " << i << " in " << after;
                }
            }
            ++moves;
        }
        EXPECT_EQ(moves, 12);
        EXPECT_GT(lone, 0) << "no lone gem was tried";
    }
}

} // namespace
