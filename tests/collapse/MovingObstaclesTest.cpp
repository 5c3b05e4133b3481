// Obstacles that act between turns: a moving obstacle changes places with a neighbouring gem,
// a jelly spreads under the board's per-turn limit, a pump spawns on a random cell when hit,
// and the board's end-of-turn pass drives them until each is done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObstacleKit.h"
#include "PlayKit.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacleMoving.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"

namespace {

using namespace GXProto;
using Flag = PZGameBlockMovingObstacle::MovementDirectionFlag;
using DestroyType = PZGameBlock::DestroyType;

// The flags are an enum class, which has no bitwise operators of its own.
Flag operator|(Flag a, Flag b) { return Flag(int(a) | int(b)); }

// One entry of the move list may combine several flags, and the mover then picks one of them. It
// changes places only with a gem, so the edge and empty cells offer no move, and the turn effect
// still counts as done.
TEST(MovingObstacles, AMoveTakesOneOfItsDirectionsAndSwapsWithAGem) {
    struct Case {
        const char* name;
        const char* picture;
        Flag entry;
        bool moves;
    };
    const Case cases[] = {
        {"up or left: one of the two", "RB./G../...", Flag::Up | Flag::Left, true},
        {"boxed in by the edge and empty cells", ".../.../...", Flag::Up | Flag::Down | Flag::Left | Flag::Right, false},
        {"no move", "RBG/Y.P/GBR", Flag::None, false},
    };
    for (const Case& c : cases) {
        // The pick is random, so several fixed seeds are tried. The checks accept either direction
        // but not both and not neither.
        for (int seed = 1; seed <= 6; ++seed) {
            Engine::Testing::World world;
            PZGameBoard* board = CollapseTest::BoardFromPicture(c.picture);
            board->SetRuleSeed(seed);
            auto* mover = CollapseTest::PlaceObstacle<PZGameBlockMovingObstacle>(board, 1, 1, 1);
            ASSERT_NE(mover, nullptr);
            mover->moveList = {c.entry};
            mover->OnMatchMade(); // placing it was a fall
            // Taken after the mover was placed, so a case without a move compares two pictures
            // that both show it in the middle.
            const std::string before = board->Picture();
            EXPECT_TRUE(mover->ProcessEndOfTurnEffect()) << c.name;
            const std::string after = board->Picture();
            if (!c.moves) {
                EXPECT_EQ(after, before) << c.name;
                EXPECT_EQ(mover->gridCell.Get(), board->GetGridCell(1, 1)) << c.name;
                continue;
            }
            // Above (1, 0) or to the left (1, 0): exactly one swap.
            const bool up = mover->gridCell.Get() == board->GetGridCell(1, 0);
            const bool left = mover->gridCell.Get() == board->GetGridCell(0, 1);
            EXPECT_TRUE(up != left) << c.name << " seed " << seed;
            // Going up, the mover trades places with the blue above it; going left, with the green
            // beside it. In both cases the gem ends up in the middle cell.
            EXPECT_EQ(after, up ? "Ro./GB./..." : "RB./oG./...") << c.name << " seed " << seed;
            // The directions still to be tried are dropped once the move is done, so the next turn
            // chooses afresh.
            EXPECT_FALSE(mover->movements.has_value());
        }
    }
}

// ProcessEndOfTurnEffect returns false while it has to wait and is meant to be called again. The
// chosen direction is kept meanwhile, so the wait does not turn into another choice.
TEST(MovingObstacles, AFallingNeighbourIsWaitedForAndADroppedMoverStays) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".R./.../...");
    auto* mover = CollapseTest::PlaceObstacle<PZGameBlockMovingObstacle>(board, 1, 1, 1);
    mover->moveList = {Flag::Up};
    mover->OnMatchMade();
    PZGameBlock* gem = board->GetGridCell(1, 0)->block.Get();
    // A far target at a tiny speed keeps the gem on its way for as long as the test needs.
    gem->MoveTo({500, 500, 0}, 0.01f, 0.01f);
    EXPECT_FALSE(mover->ProcessEndOfTurnEffect()) << "the gem is still moving";
    ASSERT_TRUE(mover->movements.has_value());
    EXPECT_EQ(mover->movements->size(), 1u) << "the same direction waits";
    // Emptying the destinations ends the gem's movement without stepping any frames, and the same
    // call then succeeds.
    gem->destinations.clear();
    EXPECT_TRUE(mover->ProcessEndOfTurnEffect());
    EXPECT_EQ(mover->gridCell.Get(), board->GetGridCell(1, 0));
    // Having fallen this turn, it does not move; the per-move reset frees it again.
    mover->FallTo(board->GetGridCell(1, 0), true, 0);
    EXPECT_EQ(mover->GetNextMovement(), Flag::None);
    mover->OnMatchMade();
    EXPECT_EQ(mover->GetNextMovement(), Flag::Up);
}

// Four calls over three entries show the wrap from Left back to Up. The board is empty, so
// choosing the next direction does not depend on a gem being there to swap with.
TEST(MovingObstacles, SequentialMovementCyclesThroughItsEntries) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    auto* mover = CollapseTest::PlaceObstacle<PZGameBlockMovingObstacle>(board, 1, 1, 1);
    mover->movementType = PZGameBlockMovingObstacle::MovementType::Sequential;
    mover->moveList = {Flag::Up, Flag::Down, Flag::Left};
    mover->OnMatchMade();
    std::vector<Flag> seen;
    for (int i = 0; i < 4; ++i) {
        seen.push_back(mover->GetNextMovement());
    }
    EXPECT_EQ(seen, (std::vector<Flag>{Flag::Up, Flag::Down, Flag::Left, Flag::Up}));
    // A combined value is split into single flags in a fixed order, Up before Right, however it
    // was written.
    EXPECT_EQ(PZGameBlockMovingObstacle::GetMovementFlags(Flag::Right | Flag::Up), (std::vector<Flag>{Flag::Up, Flag::Right}));
}

// The mover's swap is the board's animated one even under a silent driver: both blocks are on
// their way after the end-of-turn call and land in their new cells within one fixed step, each
// repainted at its arrival.
TEST(MovingObstacles, UnderASilentDriverTheSwapLandsBothBlocksInOneFixedStep) {
    Engine::Testing::World world;
    // The driver is created only for its ForceSilent flag; no game is started on it.
    Engine::GameObject::Create("PZGame")->AddComponent<PZGame>()->ForceSilent = true;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".R./.../...");
    world.StepSeconds(1.6f, 0.1f); // past the level's opening shine, which repaints every frame
    auto* mover = CollapseTest::PlaceObstacle<PZGameBlockMovingObstacle>(board, 1, 1, 1);
    ASSERT_NE(mover, nullptr);
    mover->moveList = {Flag::Up};
    mover->OnMatchMade();
    PZGameBlock* gem = board->GetGridCell(1, 0)->block.Get();
    PZGameBlock* const both[] = {mover, gem};
    // The images are fetched before the swap so that each block surely has one to paint and the
    // test can mark its colour while the block travels.
    std::vector<Engine::Image*> images;
    for (PZGameBlock* b : both) {
        images.push_back(b->gameObject()->GetOrAddComponent<Engine::Image>());
    }
    EXPECT_TRUE(mover->ProcessEndOfTurnEffect());
    // The board's data is exchanged at once. Only the objects on screen are still travelling,
    // which the loop below checks through IsMoving.
    EXPECT_EQ(board->Picture(), ".o./.R./...");
    // A marker colour: if it is gone after the step, something has painted the block again.
    const Engine::Color unpainted{0.1f, 0.2f, 0.3f, 1};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(both[i]->IsMoving()) << i << ": moved by the swap, not put there";
        EXPECT_FALSE(board->IsDoneMovingBlocks()) << i;
        images[i]->SetColor(unpainted);
    }
    // Exactly one fixed step, since the claim is that a silent move needs no more than that.
    world.Step(1, Engine::Time::fixedDeltaTime());
    for (std::size_t i = 0; i < 2; ++i) {
        PZGameBlock* b = both[i];
        EXPECT_FALSE(b->IsMoving()) << i;
        // On landing each block hangs under its new cell, so it will follow that cell from then
        // on.
        EXPECT_EQ(b->transform()->parent(), b->gridCell->transform()) << i;
        EXPECT_FLOAT_EQ(b->transform()->position().x, b->gridCell->transform()->position().x) << i;
        EXPECT_FLOAT_EQ(b->transform()->position().y, b->gridCell->transform()->position().y) << i;
        EXPECT_FALSE(images[i]->color() == unpainted) << i << ": repainted at its arrival";
    }
    EXPECT_EQ(mover->gridCell.Get(), board->GetGridCell(1, 0));
    EXPECT_EQ(gem->gridCell.Get(), board->GetGridCell(1, 1));
    EXPECT_TRUE(board->IsDoneMovingBlocks());
}

// A jelly template spawns more jelly; three jellies on a board of gems.
struct Jellies {
    // The three jellies fill the empty cells A2, C2 and E2, with gems around each of them. The
    // template has an object of its own and is never placed on the board, so it does not show up
    // in the count.
    explicit Jellies(int limit) {
        board = CollapseTest::BoardFromPicture<GXGameBoard>("RBGRB/.R.G./BGRBG", ", \"maxMoves\": 3");
        board->maxJellySpawnsPerTurn = limit;
        spawnTemplate = Engine::GameObject::Create("Obstacle_Jelly")->AddComponent<PZGameBlockSpawningObstacleJelly>();
        for (int c : {0, 2, 4}) {
            auto* j = CollapseTest::PlaceObstacle<PZGameBlockSpawningObstacleJelly>(board, c, 1, 1);
            j->blockToSpawn = spawnTemplate;
            jellies.push_back(j);
        }
    }
    // Counts the obstacles in the picture. Jellies are the only obstacles on this board, so the
    // result is the three that were placed plus those that were spawned.
    int Count() const {
        int n = 0;
        for (char ch : board->Picture()) {
            n += ch == 'o';
        }
        return n;
    }
    GXGameBoard* board = nullptr;
    PZGameBlockSpawningObstacleJelly* spawnTemplate = nullptr;
    std::vector<PZGameBlockSpawningObstacleJelly*> jellies;
};

TEST(MovingObstacles, JelliesSpreadUnderThePerTurnLimit) {
    struct Case {
        int limit, spawned;
    };
    // A limit of 1 lets one jelly spawn and holds back the other two, -1 means no limit so all
    // three spawn, and 0 allows none.
    for (const Case& c : {Case{1, 1}, Case{-1, 3}, Case{0, 0}}) {
        Engine::Testing::World world;
        Jellies j(c.limit);
        // The count of spawned jellies is static and carries over from the case before. Beginning
        // the turn on one jelly resets it for them all.
        j.jellies[0]->OnBeginTurn();
        EXPECT_EQ(PZGameBlockSpawningObstacleJelly::jellyCount, 0);
        for (auto* jelly : j.jellies) {
            ASSERT_TRUE(jelly->HasEndOfTurnEffect());
            // A jelly held back by the limit also returns true, otherwise the end-of-turn pass
            // would wait for it without end.
            EXPECT_TRUE(jelly->ProcessEndOfTurnEffect());
        }
        EXPECT_EQ(j.Count(), 3 + c.spawned) << "limit " << c.limit;
        EXPECT_EQ(PZGameBlockSpawningObstacleJelly::jellyCount, c.spawned);
    }
}

TEST(MovingObstacles, AJellyRestsInATurnThatDestroyedAnObstacle) {
    Engine::Testing::World world;
    CollapseTest::Recorder recorder;
    // Without a limit on spawning, the destroyed obstacle is the only reason left for the jelly to
    // rest.
    Jellies j(-1);
    CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, j.board, &recorder);
    EXPECT_TRUE(j.jellies[1]->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, false));
    EXPECT_FALSE(j.jellies[0]->HasEndOfTurnEffect()) << "an obstacle went this turn";
    // The base class version is named outright, so only the reset done by PZGameBoard runs, and
    // that is enough to let the jellies act again.
    j.board->PZGameBoard::OnMatchMade();
    EXPECT_TRUE(j.jellies[0]->HasEndOfTurnEffect());
}

TEST(MovingObstacles, AJellyWithoutGemsAroundSpawnsNothing) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    auto* jelly = CollapseTest::PlaceObstacle<PZGameBlockSpawningObstacleJelly>(board, 1, 1, 1);
    // The jelly serves as its own template, so a missing template cannot be the reason that
    // nothing is spawned.
    jelly->blockToSpawn = jelly;
    // No turn is begun in this test, so the shared count is cleared by hand in case an earlier
    // test left it above 0.
    PZGameBlockSpawningObstacleJelly::jellyCount = 0;
    EXPECT_TRUE(jelly->ProcessEndOfTurnEffect());
    EXPECT_EQ(board->Picture(), ".../.o./...");
}

TEST(MovingObstacles, APumpSpawnsOnACellOfTheBoardWhenHitAndNowhereWhenAllAreTaken) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RBG/.../...");
    auto* spawnTemplate = Engine::GameObject::Create("Obstacle_Goo")->AddComponent<PZGameBlockObstacle>();
    auto* pump = CollapseTest::PlaceObstacle<PZGameBlockObstaclePump>(board, 1, 1, 3);
    pump->blockToSpawn = spawnTemplate;
    // The hit returns false because the pump survives it: its counter goes from 3 to 2. The spawn
    // happens on the same hit, which makes two obstacles, the pump and the new block.
    EXPECT_FALSE(pump->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true));
    int obstacles = 0;
    for (char ch : board->Picture()) {
        obstacles += ch == 'o';
    }
    EXPECT_EQ(obstacles, 2);
    EXPECT_EQ(pump->Counter(), 2);

    // Every cell taken by obstacles: the hit is still taken, nothing is spawned.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            PZGameGridCell* cell = board->GetGridCell(c, r);
            // The pump and the block it has already spawned stay as they are. A gem is destroyed
            // first to free its cell, and an empty cell is filled directly.
            if (!cell->block || cell->block->gemType != GXProto::GemType::Obstacle) {
                if (cell->block) {
                    cell->block->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
                }
                CollapseTest::PlaceObstacle(board, c, r, 1);
            }
        }
    }
    // The picture could not tell a block replaced by another obstacle, so the number of blocks is
    // compared as well.
    const std::size_t blocks = board->blocks.size();
    EXPECT_FALSE(pump->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true));
    EXPECT_EQ(pump->Counter(), 1);
    EXPECT_EQ(board->blocks.size(), blocks);
    EXPECT_EQ(board->Picture(), "ooo/ooo/ooo");
}

TEST(MovingObstacles, TheEndOfTurnPassDrivesEveryBlockUntilItIsDone) {
    Engine::Testing::World world;
    CollapseTest::Recorder recorder;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RBG/Y.P/GBR");
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    (void)driver;
    auto* mover = CollapseTest::PlaceObstacle<PZGameBlockMovingObstacle>(board, 1, 1, 1);
    mover->moveList = {Flag::Up};
    mover->OnMatchMade();
    PZGameBlock* gem = board->GetGridCell(1, 0)->block.Get();
    // The gem above the mover is kept in motion, so the pass cannot finish in its first frames.
    gem->MoveTo({500, 500, 0}, 0.0001f, 0.0001f);
    bool done = false;
    // The return value says that some block has something to do. The callback comes later, from
    // the stepped frames, once the blocks are done.
    EXPECT_TRUE(board->ProcessNextCountdownGem([&] { done = true; }));
    world.Step(3);
    EXPECT_FALSE(done) << "waits for the moving gem";
    gem->destinations.clear();
    // Bounded, so a pass that never ends fails the check below instead of hanging the test.
    for (int i = 0; i < 120 && !done; ++i) {
        world.Step();
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(board->Picture(), "RoG/YBP/GBR");
    // With no moves in its list the mover has no end-of-turn effect. The pass then reports false
    // at once and needs no callback.
    mover->moveList.clear();
    EXPECT_FALSE(board->ProcessNextCountdownGem(nullptr)) << "nothing acts between turns";
}

// A spawned block starts in its spawner's cell, its position saved there with whatever it had
// queued dropped, and flies to its own cell at 0.3: a silent driver lands a jelly's flight in one
// step and puts a pump's block there at once.
TEST(MovingObstacles, ASpawnedBlockFliesHomeFromItsSpawner) {
    struct Case {
        const char* name;
        bool pump;
        bool silent;
        bool flies;
    };
    const Case cases[] = {
        {"jelly", false, false, true},
        {"silent jelly", false, true, true},
        {"pump", true, false, true},
        {"silent pump", true, true, false},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        Engine::GameObject::Create("PZGame")->AddComponent<PZGame>()->ForceSilent = c.silent;
        PZGameBoard* board = CollapseTest::BoardFromPicture(".R./.../...");
        auto* spawnTemplate = Engine::GameObject::Create("Obstacle_Goo")->AddComponent<PZGameBlockObstacle>();
        // A leftover destination on the template, which a spawned copy must not follow.
        spawnTemplate->destinations = {{999, 999}};
        PZGameBlockSpawningObstacle* spawner = nullptr;
        // A pump spawns as part of taking a hit, so it is driven through DestroyBlock. The jelly
        // is asked directly, with its shared count cleared first so that the limit does not
        // interfere.
        if (c.pump) {
            spawner = CollapseTest::PlaceObstacle<PZGameBlockObstaclePump>(board, 1, 1, 3);
        } else {
            spawner = CollapseTest::PlaceObstacle<PZGameBlockSpawningObstacleJelly>(board, 1, 1, 1);
            PZGameBlockSpawningObstacleJelly::jellyCount = 0;
        }
        ASSERT_NE(spawner, nullptr) << c.name;
        spawner->blockToSpawn = spawnTemplate;
        if (c.pump) {
            spawner->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true);
        } else {
            EXPECT_TRUE(spawner->DoSpawnBlock());
        }
        PZGameBlock* spawned = nullptr;
        for (const auto& cell : board->gridCells) {
            // The board has one red gem besides the spawner, so an obstacle that is not the
            // spawner must be the new block.
            if (cell && cell->block && cell->block.Get() != spawner &&
                cell->block->gemType == GXProto::GemType::Obstacle) {
                spawned = cell->block.Get();
            }
        }
        ASSERT_NE(spawned, nullptr) << c.name;
        const Engine::Vector3 from = spawner->gridCell->transform()->position();
        const Engine::Vector3 home = spawned->gridCell->transform()->position();
        // The saved position is the spawner's, even for the silent pump, whose block is already in
        // its own cell by now.
        EXPECT_EQ(spawned->origPos.x, from.x) << c.name;
        EXPECT_EQ(spawned->origPos.y, from.y) << c.name;
        EXPECT_EQ(spawned->IsMoving(), c.flies) << c.name;
        if (c.flies) {
            ASSERT_EQ(spawned->destinations.size(), 1u)
                << c.name << ": the template's leftover move is dropped";
            EXPECT_FLOAT_EQ(spawned->SPEED, 0.3f) << c.name;
            EXPECT_FLOAT_EQ(spawned->EPSILON, 0.2f) << c.name;
            // One step of 0.02 s lands the block under a silent driver, while otherwise it must
            // still be on its way.
            spawned->StepFall(0.02f);
            EXPECT_EQ(spawned->IsMoving(), !c.silent) << c.name;
            // The flight is stepped by hand for at most 100 steps, so a block that never arrives
            // fails the checks below.
            for (int n = 0; n < 100 && spawned->IsMoving(); ++n) {
                spawned->StepFall(0.02f);
            }
        }
        EXPECT_FALSE(spawned->IsMoving()) << c.name;
        EXPECT_FLOAT_EQ(spawned->transform()->position().x, home.x) << c.name;
        EXPECT_FLOAT_EQ(spawned->transform()->position().y, home.y) << c.name;
    }
}

} // namespace
