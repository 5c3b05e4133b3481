// The match record's data-only drop, which the possible-move search settles its trial board with.
#include <gtest/gtest.h>

#include "BoardKit.h"
#include "collapse/board/driver/GemMatch.h"
#include "core/OrvCoroutineManager.h"

namespace {

// The board is settled by GemMatch::DropBlocks run as a routine, once whole and once sliced.
// Reading the picture from its top row, R falls two cells, B falls one to rest on G, and Y stays,
// which gives ".../.B./RGY".
TEST(GemMatches, TheModelDropSettlesBlocksInTheDataOnly) {
    for (bool sliced : {false, true}) {
        Engine::Testing::World world;
        GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RB./.../.GY");
        // Taken from R before the drop; the same block is later found in cell (0, 2) with this
        // position unchanged.
        const Engine::Vector3 before = board->GetGridCell(0, 0)->block->transform()->position();
        OrvCore::OrvCoroutineManager::ForceYieldEvery(sliced ? 1 : 0);
        board->StartRoutine(GXProto::GemMatch::DropBlocks(sliced));
        world.Step(20);
        // The setting is static, so it goes back to 0 before the checks and the next pass.
        OrvCore::OrvCoroutineManager::ForceYieldEvery(0);
        EXPECT_EQ(board->Picture(), ".../.B./RGY") << sliced;
        EXPECT_EQ(board->GetGridCell(0, 2)->block->transform()->position(), before) << "nothing moves on screen";
    }
}

} // namespace
