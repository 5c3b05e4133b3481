// The possible-move search spread over frames finds what the search at once finds, and the board
// stands as it was between its frames.
#include <gtest/gtest.h>

#include "BoardKit.h"
#include "collapse/board/driver/PZGame.h"
#include "core/OrvCoroutineManager.h"

namespace {

// Searches one board twice, in one go and as a coroutine made to yield so that it runs over
// several frames, and compares how many moves the two find. The board's picture is read before
// each step, so a trial change left standing at a yield would show.
TEST(PotentialMoves, ASlicedSearchFindsWhatTheSearchAtOnceFinds) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RBRG/GRBY/BYGR/YGBB");
    GXProto::PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    driver->gameMode = GXProto::PZGame::GameMode::Swap2ToMatch3;
    driver->board = board;
    ASSERT_TRUE(board->AreThereAnyPotentialMatches(true, true, 0, false, false, -1, -1));
    const std::size_t atOnce = board->GetPossibleMatchList().size();
    const std::string picture = board->Picture();
    // Emptied so that the moves counted at the end come from the second search alone.
    board->possibleMatchList.clear();
    OrvCore::OrvCoroutineManager::ForceYieldEvery(1);
    int done = 0, frames = 0;
    board->StartRoutine(board->AreThereAnyPotentialMatchesCoroutine(true, true, true, [&] { ++done; }));
    while (!done && frames < 20) {
        EXPECT_EQ(board->Picture(), picture) << "between frames the board stands as it was";
        world.Step();
        ++frames;
    }
    // The setting is static, so it is put back for the tests that follow.
    OrvCore::OrvCoroutineManager::ForceYieldEvery(0);
    EXPECT_EQ(done, 1);
    EXPECT_GT(frames, 1) << "the search was spread over frames";
    EXPECT_TRUE(board->areThereAnyPotentialMatchesResult);
    EXPECT_EQ(board->GetPossibleMatchList().size(), atOnce);
}

} // namespace
