// Obstacles with a closed and an open state: the oyster opens on its first hit and closes after
// a turn without one, the mole pops out and goes back in, the safe opens and closes at each
// turn's end and takes one hit per opening; the magic hat's objective pops out before its flight.
#include <gtest/gtest.h>

#include "ObstacleKit.h"
#include "PlayKit.h"
#include "collapse/board/obstacles/PZGameBlockObstacleOpening.h"
#include "engine/objects/GameObject.h"

namespace {

using namespace GXProto;
using DestroyType = PZGameBlock::DestroyType;

// Puts the block in the top row and sets the starting number along with the counter. The two must
// agree at the start, as the oyster's test expects it to return to its full number of layers on
// closing.
template <class T> T* Place(PZGameBoard* board, int col, int layers) {
    T* o = CollapseTest::PlaceObstacle<T>(board, col, 0, layers);
    o->startingCounter = layers;
    o->_SetCounter(layers, false);
    return o;
}

// With two layers the first hit opens the oyster, 2 to 1, and the second destroys it. If a turn
// passes without a hit in between, it closes and regains the layer, 1 to 2.
TEST(OpeningObstacles, AnOysterOpensOnItsFirstHitAndClosesAfterATurnWithoutOne) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    auto* twice = Place<PZGameBlockObstacleOyster>(board, 0, 2);
    EXPECT_FALSE(twice->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true)) << "opens, unharmed";
    EXPECT_TRUE(twice->open);
    EXPECT_EQ(twice->Counter(), 1);
    EXPECT_TRUE(twice->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true)) << "open: destroyed";

    auto* once = Place<PZGameBlockObstacleOyster>(board, 1, 2);
    once->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
    once->OnEndTurn(true);
    EXPECT_TRUE(once->open) << "hit this turn: stays open";
    // Starts a new turn, in which the oyster has not been hit. Without this call the hit from the
    // turn before would still count and keep it open.
    once->OnBeginTurn();
    once->OnEndTurn(true);
    EXPECT_FALSE(once->open);
    EXPECT_EQ(once->Counter(), 2);
}

TEST(OpeningObstacles, AnOysterWithoutALidFreezesOpenByACrossFade) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    auto* oyster = Place<PZGameBlockObstacleOyster>(board, 0, 2);
    oyster->freezeFXPrefab = Engine::GameObject::Create("Freeze");
    oyster->unfreezeFXPrefab = Engine::GameObject::Create("Unfreeze");
    oyster->Open();
    // The target is empty once the swing has finished, which ends the loop. The limit of 40 steps
    // keeps a swing that never finishes from hanging the test; the check after the loop then
    // fails.
    for (int i = 0; i < 40 && oyster->targetAngle; ++i) {
        world.Step();
    }
    EXPECT_FALSE(oyster->targetAngle.has_value()) << "a full swing in 0.3 s";
    EXPECT_FLOAT_EQ(oyster->currProgress, 1);
    EXPECT_EQ(oyster->freezeEffects, 1);
    oyster->Close();
    for (int i = 0; i < 40 && oyster->targetAngle; ++i) {
        world.Step();
    }
    EXPECT_EQ(oyster->unfreezeEffects, 1);
    EXPECT_FLOAT_EQ(oyster->currProgress, 0);
}

// The first hit only brings the mole out and leaves its 3 layers alone; the next takes one. It
// remembers the turn it came out in, so the end of turn 3 leaves it out and the end of turn 4
// sends it back.
TEST(OpeningObstacles, AMolePopsOutOnItsFirstHitAndGoesBackInAfterTheNextTurn) {
    Engine::Testing::World world;
    CollapseTest::Recorder recorder;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    driver->turnCount = 3;
    auto* mole = Place<PZGameBlockObstacleMole>(board, 0, 3);
    EXPECT_FALSE(mole->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true));
    EXPECT_TRUE(mole->isOut);
    EXPECT_EQ(mole->Counter(), 3);
    EXPECT_FALSE(mole->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true));
    EXPECT_EQ(mole->Counter(), 2) << "out: hits wear it down";
    mole->OnEndTurn(true);
    EXPECT_TRUE(mole->isOut) << "it stays out the turn it popped";
    // Moved on by hand, because the test calls the mole's hooks directly and no real move advances
    // the driver's turn.
    driver->turnCount = 4;
    mole->OnBeginTurn();
    mole->OnEndTurn(true);
    EXPECT_FALSE(mole->isOut);

    // Popped by an ability, it goes back in at that same turn's end.
    auto* other = Place<PZGameBlockObstacleMole>(board, 1, 3);
    other->DestroyBlock(nullptr, 0, nullptr, DestroyType::Ability, true);
    EXPECT_TRUE(other->isOut);
    other->OnEndTurn(true);
    EXPECT_FALSE(other->isOut);
}

// DestroyBlock returns false for a refused hit and for one that leaves a layer, so the counter is
// read each time: 3 after the power piece, 2 after the first rocket, still 2 after the second.
TEST(OpeningObstacles, ASafeTakesOneHitPerOpeningAndARocketReachesItClosed) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    auto* safe = Place<PZGameBlockObstacleSafe>(board, 0, 3);
    // Closed explicitly, so the test does not depend on the state a safe is placed in.
    safe->Close();
    EXPECT_FALSE(safe->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true));
    EXPECT_EQ(safe->Counter(), 3) << "closed: a power piece is refused";
    EXPECT_FALSE(safe->DestroyBlock(nullptr, 0, nullptr, DestroyType::SpaceRocket, true));
    EXPECT_EQ(safe->Counter(), 2);
    EXPECT_FALSE(safe->DestroyBlock(nullptr, 0, nullptr, DestroyType::SpaceRocket, true));
    EXPECT_EQ(safe->Counter(), 2) << "once until it next closes";
    safe->OnEndTurn(true);
    EXPECT_TRUE(safe->open) << "the turn's end opens the closed safe";
    safe->OnEndTurn(true);
    EXPECT_FALSE(safe->open);
    // The safe has been closed once since the rocket's hit, so this opening accepts a hit again.
    // Of the two that follow only the first counts, 2 to 1.
    safe->OnEndTurn(true);
    EXPECT_TRUE(safe->open);
    safe->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
    safe->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
    EXPECT_EQ(safe->Counter(), 1) << "two hits while open take one layer";
}

// The only layer goes, so the call reports the hat as destroyed straight away, yet the driver's
// count stays at 1 while the objective pops out. It must fall back to 0, or the driver would go on
// waiting.
TEST(OpeningObstacles, AMagicHatsObjectivePopsOutBeforeItsFlightWhileTheDriverWaits) {
    Engine::Testing::World world;
    CollapseTest::Recorder recorder;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    auto* hat = Place<PZGameBlockObstacleMagicHat>(board, 0, 1);
    hat->objectivePrefab = Engine::GameObject::Create("Rabbit");
    // Not silent, unlike the hits in the tests above, since the effect that follows the hit is
    // what is being tested here.
    EXPECT_TRUE(hat->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, false));
    EXPECT_EQ(driver->destroyBlockCount, 1);
    for (int i = 0; i < 30 && driver->destroyBlockCount > 0; ++i) {
        world.Step();
    }
    EXPECT_EQ(driver->destroyBlockCount, 0);
}

} // namespace
