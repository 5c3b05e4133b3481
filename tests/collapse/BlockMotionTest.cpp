// Falls: fixed steps under the driver's gravity against a hand computation, the diagonal slide in
// proportion to the height covered, silent falls, and the drop's waterfall delays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoardKit.h"
#include "collapse/board/driver/PZGame.h"
#include "core/OrvSpring.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resting.h"
#include "engine/ui/Graphic.h"

namespace {

using GXProto::PZGameBlock;

PZGameBlock* LooseBlock(float x, float y) {
    Engine::GameObject* object = Engine::GameObject::Create("Block");
    PZGameBlock* block = object->AddComponent<PZGameBlock>();
    block->transform()->SetPosition({x, y, 0});
    return block;
}

TEST(BlockMotion, AFallFollowsGravityInFixedStepsAndLandsExactly) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();  // gravity 2800
    PZGameBlock* block = LooseBlock(0, 100);
    block->FallTo(Engine::Vector3{0, 0, 0}, false, 0);
    ASSERT_TRUE(block->IsDropping());
    // After n steps of 0.02 s: y = 100 - 0.56 n (n - 1); the step that would pass 0 lands (n = 14).
    for (int n = 1; n <= 13; ++n) {
        block->StepFall(0.02f);
        EXPECT_NEAR(block->transform()->localPosition().y, 100 - 0.56f * float(n * (n - 1)), 1e-3f) << n;
        EXPECT_TRUE(block->IsDropping()) << n;
    }
    block->StepFall(0.02f);
    EXPECT_EQ(block->transform()->localPosition().y, 0.0f);
    EXPECT_FALSE(block->IsDropping());
    EXPECT_EQ(block->landings, 1);
    EXPECT_EQ(block->velocity.y, 0.0f);
}

TEST(BlockMotion, ADiagonalFallSlidesInProportionToTheHeightCovered) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    PZGameBlock* block = LooseBlock(0, 100);
    block->FallTo(Engine::Vector3{68, 0, 0}, false, 0);
    for (int n = 0; n < 3; ++n) {
        block->StepFall(0.02f);
    }
    EXPECT_NEAR(block->transform()->localPosition().y, 96.64f, 1e-3f);
    EXPECT_NEAR(block->transform()->localPosition().x, 68 * 0.0336f, 1e-3f);
}

TEST(BlockMotion, SilentFallsAndDelays) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    // A silent fall ends at once, with no landing.
    PZGameBlock* quiet = LooseBlock(5, 100);
    quiet->FallTo(Engine::Vector3{5, 10, 0}, true, 0);
    EXPECT_FALSE(quiet->IsDropping());
    EXPECT_EQ(quiet->transform()->localPosition().y, 10.0f);
    EXPECT_EQ(quiet->landings, 0);
    // A delayed fall waits its delay out before it moves.
    PZGameBlock* late = LooseBlock(0, 100);
    late->FallTo(Engine::Vector3{0, 0, 0}, false, 0.05f);
    for (int n = 0; n < 3; ++n) {
        late->StepFall(0.02f);
        EXPECT_EQ(late->transform()->localPosition().y, 100.0f) << n;
    }
    late->StepFall(0.02f);
    late->StepFall(0.02f);
    EXPECT_LT(late->transform()->localPosition().y, 100.0f);
}

// A silent fall skips the landing but not the arrival.
TEST(BlockMotion, ASilentFallStillArrives) {
    struct CountingBlock : PZGameBlock {
        int arrivals = 0;
        void OnBlockMoved() override {
            ++arrivals;
            PZGameBlock::OnBlockMoved();
        }
    };
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    auto* quiet = Engine::GameObject::Create("Block")->AddComponent<CountingBlock>();
    quiet->transform()->SetPosition({0, 100, 0});
    quiet->FallTo(Engine::Vector3{0, 10, 0}, true, 0);
    EXPECT_EQ(quiet->arrivals, 1);
    EXPECT_EQ(quiet->landings, 0);
    quiet->FinishFalling();
    EXPECT_EQ(quiet->arrivals, 1) << "nothing queued, nothing arrives";
}

// A new block waiting its turn to fall is not shown where it waits, and shows again when the wait
// is over; a block that has fallen before, or was hidden already, keeps its picture as it was.
TEST(BlockMotion, ANewBlockWaitingToFallStaysHidden) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    struct Case {
        const char* name;
        bool startedBefore;
        bool shownBefore;
    };
    for (const Case& c : {Case{"new", false, true}, Case{"already fallen", true, true}, Case{"hidden", false, false}}) {
        PZGameBlock* block = LooseBlock(0, 100);
        Engine::Image* image = block->gameObject()->AddComponent<Engine::Image>();
        image->SetEnabled(c.shownBefore);
        block->everStartedFalling = c.startedBefore;
        block->FallTo(Engine::Vector3{0, 0, 0}, false, 0.05f);
        EXPECT_EQ(image->enabled(), c.shownBefore && c.startedBefore) << c.name;
        for (int n = 0; n < 2; ++n) {
            block->StepFall(0.02f);
            EXPECT_EQ(image->enabled(), c.shownBefore && c.startedBefore) << c.name << " " << n;
        }
        block->StepFall(0.02f);
        EXPECT_EQ(image->enabled(), c.shownBefore) << c.name << ": the wait is over";
        EXPECT_EQ(block->transform()->localPosition().y, 100.0f) << c.name << ": it falls from the next step";
    }
    // A wait called off before it runs out shows the block again.
    PZGameBlock* block = LooseBlock(0, 100);
    Engine::Image* image = block->gameObject()->AddComponent<Engine::Image>();
    block->SetInitialFallDelay(1);
    EXPECT_FALSE(image->enabled());
    block->SetInitialFallDelay(0);
    EXPECT_TRUE(image->enabled());
}

TEST(BlockMotion, TheDropsColumnsStartOneWaterfallStepApart) {
    for (float waterfall : {0.0f, 0.2f}) {
        Engine::Testing::World world;
        Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
        // Blocks fall in columns 1 and 4 only.
        GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".R..B/...../.....");
        for (auto& spawner : board->spawners) {
            spawner->spawningEnabled = false;
        }
        board->gemWaterfallAmount = waterfall;
        board->DropBlocks(false);
        EXPECT_EQ(board->Picture(), "...../...../.R..B");
        const PZGameBlock* first = board->GetGridCell(1, 2)->block.Get();
        const PZGameBlock* second = board->GetGridCell(4, 2)->block.Get();
        EXPECT_TRUE(first->IsDropping());
        EXPECT_EQ(first->initialFallDelay, 0.0f);
        EXPECT_FLOAT_EQ(second->initialFallDelay, waterfall);
        EXPECT_FALSE(board->IsDoneDroppingBlocks(false, false));
        // The falls end where the cells are.
        for (int n = 0; n < 200; ++n) {
            for (const auto& b : board->blocks) {
                b->StepFall(0.02f);
            }
        }
        EXPECT_TRUE(board->IsDoneDroppingBlocks(false, false));
        EXPECT_NEAR(second->transform()->position().y, board->GetGridCell(4, 2)->transform()->position().y, 1e-3f);
    }
}

TEST(BlockMotion, AMoveIntoAnOccupiedCellIsRefused) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RB./.../...");
    PZGameBlock* red = board->GetGridCell(0, 0)->block.Get();
    PZGameBlock* blue = board->GetGridCell(1, 0)->block.Get();
    EXPECT_FALSE(red->MoveToGridCell(board->GetGridCell(1, 0), false));
    EXPECT_EQ(board->Picture(), "RB./.../...");
    EXPECT_EQ(red->gridCell.Get(), board->GetGridCell(0, 0));
    EXPECT_EQ(blue->gridCell.Get(), board->GetGridCell(1, 0));
    // Into an empty cell the block is rebound and reparented, below the cell's own pieces (its
    // tile, its counter) in the drawing order; a placeholder gives way.
    Engine::GameObject::Create("Counter", board->GetGridCell(0, 2)->transform());
    EXPECT_TRUE(red->MoveToGridCell(board->GetGridCell(0, 2), false));
    EXPECT_EQ(board->Picture(), ".B./.../R..");
    EXPECT_EQ(red->transform()->parent(), board->GetGridCell(0, 2)->transform());
    EXPECT_EQ(red->transform()->GetSiblingIndex(), 0);
    blue->isEmptyBlock = true;
    EXPECT_TRUE(red->MoveToGridCell(board->GetGridCell(1, 0), false));
    EXPECT_EQ(board->GetGridCell(1, 0)->block.Get(), red);
}

TEST(BlockMotion, AMoveEasesTowardItsPointAndSnapsWithinEpsilon) {
    Engine::Testing::World world;
    PZGameBlock* block = LooseBlock(0, 0);
    block->MoveTo(Engine::Vector3{10, 0, 0}, 0.16f, 0.08f);
    ASSERT_TRUE(block->IsMoving());
    block->StepFall(0.02f);
    EXPECT_NEAR(block->transform()->localPosition().x, 1.6f, 1e-4f);
    for (int n = 0; n < 100 && block->IsMoving(); ++n) {
        block->StepFall(0.02f);
    }
    EXPECT_FALSE(block->IsMoving());
    EXPECT_EQ(block->transform()->localPosition().x, 10.0f);
    // Speed 0: there at once.
    block->MoveTo(Engine::Vector3{-4, 2, 0}, 0, 0.08f);
    EXPECT_FALSE(block->IsMoving());
    EXPECT_EQ(block->transform()->position().x, -4.0f);
}

TEST(BlockMotion, FallingBlocksKeepACellsHeightFromTheBlockBelow) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard(68);
    board->Setup(std::string(R"({"gridWidth": 3, "gridHeight": 3, "hiddenRowCount": 0, "topRow": 0,
        "spawner0_spawnOrder": "Sequential", "spawner0_spawnList": {"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_Red"}})"));
    board->FillBoard(false, true, {}, false, true, false);
    // A column of three falling together, the top two pushed onto the bottom one: each is put
    // back a full cell above the one below it, in one pass.
    const Engine::Vector3 bottom = board->GetGridCell(0, 2)->block->transform()->position();
    board->GetGridCell(0, 0)->block->transform()->SetPosition(bottom);
    board->GetGridCell(0, 1)->block->transform()->SetPosition(bottom);
    board->SpaceFallingBlocks();
    const float pitch = std::abs(board->GetWorldBlockY(0) - board->GetWorldBlockY(1));
    for (int r = 0; r < 2; ++r) {
        const float above = board->GetGridCell(0, r)->block->transform()->position().y;
        const float below = board->GetGridCell(0, r + 1)->block->transform()->position().y;
        EXPECT_NEAR(above - below, pitch, 1e-3f) << r;
    }
}

TEST(BlockMotion, ALandingBouncesAndItsPitchNeverTouchesTheRuleStream) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    GXProto::PZGameBoard* board = CollapseTest::MakeBoard();
    board->SetRuleSeed(5);
    PZGameBlock* block = LooseBlock(0, 10);
    block->FallTo(Engine::Vector3{0, 0, 0}, false, 0);
    for (int n = 0; n < 20 && block->IsDropping(); ++n) {
        block->StepFall(0.02f);
    }
    ASSERT_EQ(block->landings, 1);
    EXPECT_TRUE(block->IsBouncing());
    EXPECT_GE(block->lastLandingPitch, 0.93f);
    EXPECT_LE(block->lastLandingPitch, 1.07f);
    const int afterLanding = board->RuleStream().Next(0, 1000000);
    board->SetRuleSeed(5);
    EXPECT_EQ(board->RuleStream().Next(0, 1000000), afterLanding);
    // A silent fall lands without a bounce.
    PZGameBlock* quiet = LooseBlock(0, 10);
    quiet->FallTo(Engine::Vector3{0, 0, 0}, true, 0);
    EXPECT_FALSE(quiet->IsBouncing());
    EXPECT_EQ(quiet->lastLandingPitch, 0.0f);
}

TEST(BlockMotion, AHeldBlocksSpringsPullUntilTheDragEnds) {
    Engine::Testing::World world;
    PZGameBlock* block = LooseBlock(0, 0);
    block->ySpring = block->gameObject()->AddComponent<OrvCore::OrvSpring>();
    block->SetHeld(true);
    EXPECT_EQ(block->ySpringForce, 20.0f);
    block->FixedUpdate();
    EXPECT_NE(block->ySpring->vel, 0.0f);
    block->CancelDrag(true);
    EXPECT_FALSE(block->held);
    EXPECT_EQ(block->ySpringForce, 0.0f);
    EXPECT_EQ(block->ySpring->vel, 0.0f);
    EXPECT_EQ(block->ySpring->GetPosition(), 0.0f);
}

} // namespace

namespace {

TEST(BlockMotion, SpringsSquashTheBlockAndAFallPastItsWaypointIsCaughtUp) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("R../.../...");
    GXProto::PZGameBlock* block = board->GetGridCell(0, 0)->block.Get();
    block->ySpring = block->gameObject()->AddComponent<OrvCore::OrvSpring>();
    block->ySpring->SetPosition(1);
    block->ySpring->springConstant = 0;
    block->ySpring->springDampening = 1;
    world.Step();
    EXPECT_NEAR(block->transform()->localScale().y, 0.95f, 1e-3f);
    EXPECT_FLOAT_EQ(block->transform()->localScale().x, 1.0f);
    block->ySpring->SetPosition(0.005f);
    world.Step();
    EXPECT_FLOAT_EQ(block->transform()->localScale().y, 1.0f) << "a spring at rest leaves the scale";
    // A block below its next waypoint is put on it (the frame's step alone, the fall's fixed step
    // not taken).
    block->fallWaypoints = {{{0, 100}, {0, 50}}};
    block->transform()->SetLocalPosition({0, 20, 0});
    block->Update();
    EXPECT_FLOAT_EQ(block->transform()->localPosition().y, 50);
}

} // namespace

// A block with nothing to do rests (the engine skips its frame hooks); each call that gives it
// per-frame work wakes it, and a fall asked of a resting block is still shown to its end.
TEST(BlockMotion, ABlockAtRestRestsAndWhatGivesItWorkWakesIt) {
    struct Waker {
        const char* name;
        void (*wake)(PZGameBlock*);
    };
    const Waker wakers[] = {
        {"FallTo", [](PZGameBlock* b) { b->FallTo(Engine::Vector3{0, 0, 0}, false, 0); }},
        {"MoveTo", [](PZGameBlock* b) { b->MoveTo({40, 100, 0}, 0.2f, 0.1f); }},
        {"SetInitialFallDelay", [](PZGameBlock* b) { b->SetInitialFallDelay(0.1f); }},
        {"SetHeld", [](PZGameBlock* b) { b->SetHeld(true); }},
        {"Bounce", [](PZGameBlock* b) { b->Bounce(); }},
        {"ShakeX", [](PZGameBlock* b) { b->ShakeX(); }},
        {"ShakeRotate", [](PZGameBlock* b) { b->ShakeRotate(); }},
        {"ShowHint", [](PZGameBlock* b) { b->ShowHint(true); }},
        {"ShowInvalidClick", [](PZGameBlock* b) { b->ShowInvalidClick(); }},
    };
    for (const Waker& w : wakers) {
        Engine::Testing::World world;
        Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
        PZGameBlock* block = LooseBlock(0, 100);
        world.Step(120);
        EXPECT_TRUE(Engine::IsResting(*block)) << "the level's opening shine is over: " << w.name;
        w.wake(block);
        EXPECT_FALSE(Engine::IsResting(*block)) << w.name;
    }

    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    PZGameBlock* block = LooseBlock(0, 100);
    world.Step(120);
    ASSERT_TRUE(Engine::IsResting(*block));
    block->FallTo(Engine::Vector3{0, 0, 0}, false, 0);
    world.Step(60);
    EXPECT_FALSE(block->IsDropping());
    EXPECT_EQ(block->transform()->localPosition().y, 0.0f);
    EXPECT_EQ(block->landings, 1);
    world.Step(60);
    EXPECT_TRUE(Engine::IsResting(*block)) << "at rest again once the landing's shake is over";
}

// A tutorial's highlight repaints the block on that cell every frame: marking any cell wakes the
// board's blocks and keeps them awake, whichever cell a block comes to; unmarked, they rest again.
TEST(BlockMotion, AHighlightedCellKeepsTheBoardsBlocksAwake) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RB./G../...");
    for (auto& spawner : board->spawners) {
        spawner->spawningEnabled = false;
    }
    world.Step(120);
    auto restingCount = [board] {
        int n = 0;
        for (const auto& b : board->blocks) {
            n += b && Engine::IsResting(*b.Get());
        }
        return n;
    };
    ASSERT_EQ(board->blocks.size(), 3u);
    ASSERT_EQ(restingCount(), 3);
    board->GetGridCell(2, 2)->SetHighlighted(true);  // an empty cell
    EXPECT_EQ(restingCount(), 0);
    world.Step(5);
    EXPECT_EQ(restingCount(), 0);
    board->GetGridCell(2, 2)->SetHighlighted(false);
    world.Step(1);
    EXPECT_EQ(restingCount(), 3);
}

namespace {

// A block over several cells sits on the centre of the cells it covers, not on its anchor's.
TEST(BlockMotion, ABlockOverSeveralCellsSitsOnTheCentreOfItsCells) {
    Engine::Testing::World world;
    constexpr float pitch = 68;
    CollapseTest::MakeBoard(pitch)->Setup(
        "{\"gridWidth\": 3, \"gridHeight\": 3, \"hiddenRowCount\": 0, \"topRow\": 0, \"spawner0_spawnList\": null,"
        " \"spawner1_spawnList\": null, \"spawner2_spawnList\": null}");
    struct Case {
        int width, height;
        float x, y;
    };
    // Rows grow downward: the centre of a taller block is below its anchor's.
    for (const Case& c : {Case{1, 1, 0, 0}, Case{2, 1, pitch / 2, 0}, Case{1, 2, 0, -pitch / 2},
                          Case{2, 2, pitch / 2, -pitch / 2}}) {
        PZGameBlock* block = Engine::GameObject::Create("Big")->AddComponent<PZGameBlock>();
        block->gridWidth = c.width;
        block->gridHeight = c.height;
        const Engine::Vector3 offset = block->GetPositionOffset();
        EXPECT_FLOAT_EQ(offset.x, c.x) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(offset.y, c.y) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(offset.z, 0);
    }
}

} // namespace

namespace {

// Each arrival of a move repaints the block: a block swapped out and straight back (two
// destinations) shows the turn that passed on its way at its first arrival, not only at its last.
TEST(BlockMotion, EveryArrivalOfAMoveRepaintsTheBlock) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("R../.../...");
    PZGameBlock* red = board->GetGridCell(0, 0)->block.Get();
    Engine::Image* image = red->gameObject()->AddComponent<Engine::Image>();
    red->SetupSprite();
    const float lit = image->color().r;
    board->MoveBlockTo(red, board->GetGridCell(1, 0), 0.16f);
    board->MoveBlockTo(red, board->GetGridCell(0, 0), 0.16f);
    ASSERT_EQ(red->destinations.size(), 2u);
    board->IsUserActiveTurn = false;
    int steps = 0;
    while (red->destinations.size() == 2 && steps++ < 100) {
        red->StepFall(0.02f);
    }
    ASSERT_EQ(red->destinations.size(), 1u);
    EXPECT_NEAR(image->color().r, lit * 0.3f, 1e-4f) << "repainted at the first arrival";
    board->IsUserActiveTurn = true;
    while (red->IsMoving() && steps++ < 200) {
        red->StepFall(0.02f);
    }
    EXPECT_FALSE(red->IsMoving());
    EXPECT_NEAR(image->color().r, lit, 1e-4f) << "and at the last";
}

// A block dropped into a faded cell is painted faded as it changes cells, before any frame.
TEST(BlockMotion, ABlockDroppedIntoAFadedCellTakesItsFadeAtOnce) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("R../.../...");
    PZGameBlock* red = board->GetGridCell(0, 0)->block.Get();
    Engine::Image* image = red->gameObject()->AddComponent<Engine::Image>();
    red->SetupSprite();
    const float lit = image->color().r;
    board->GetGridCell(0, 2)->SetFaded(true);
    ASSERT_TRUE(board->DropBlock(0, 0, false));
    ASSERT_EQ(red->gridCell.Get(), board->GetGridCell(0, 2));
    EXPECT_TRUE(red->IsDropping());
    EXPECT_NEAR(image->color().r, lit * 0.4f, 1e-4f);
}

// The destination callback is raised once, with the block, when its last waypoint is reached; a
// silent fall raises none.
TEST(BlockMotion, TheLastLandingRaisesTheDestinationCallbackOnce) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    for (bool silent : {false, true}) {
        PZGameBlock* block = LooseBlock(0, 100);
        std::vector<PZGameBlock*> reached;
        block->destinationReachedCallback = [&reached](PZGameBlock* b) { reached.push_back(b); };
        block->FallTo(Engine::Vector3{0, 60, 0}, silent, 0);
        block->FallTo(Engine::Vector3{0, 0, 0}, silent, 0);
        for (int steps = 0; block->IsDropping() && steps < 200; ++steps) {
            block->StepFall(0.02f);
            if (block->fallWaypoints.size() == 1) {
                EXPECT_TRUE(reached.empty()) << "not at the first waypoint";
            }
        }
        EXPECT_FALSE(block->IsDropping());
        EXPECT_EQ(reached, silent ? std::vector<PZGameBlock*>{} : std::vector<PZGameBlock*>{block}) << silent;
        EXPECT_EQ(block->landings, silent ? 0 : 1);
    }
}

// While a block waits to fall its frame step does nothing (no squash); once the wait is over the
// springs show again.
TEST(BlockMotion, AWaitingBlockTakesNoFrameStep) {
    Engine::Testing::World world;
    PZGameBlock* block = LooseBlock(0, 0);
    block->ySpring = block->gameObject()->AddComponent<OrvCore::OrvSpring>();
    block->ySpring->SetPosition(1);
    block->ySpring->springConstant = 0;
    block->ySpring->springDampening = 1;
    block->SetInitialFallDelay(10);
    world.Step();
    EXPECT_FLOAT_EQ(block->transform()->localScale().y, 1.0f) << "no squash while waiting";
    block->SetInitialFallDelay(0);
    world.Step();
    EXPECT_NEAR(block->transform()->localScale().y, 0.95f, 1e-3f);
}

// A held block waiting to fall gets no pull from its springs while the wait is counted down; the
// pull starts with the first step after the wait.
TEST(BlockMotion, AHeldBlockWaitingToFallPullsNoSpringsUntilTheWaitEnds) {
    Engine::Testing::World world;
    PZGameBlock* block = LooseBlock(0, 0);
    block->xSpring = block->gameObject()->AddComponent<OrvCore::OrvSpring>();
    block->ySpring = block->gameObject()->AddComponent<OrvCore::OrvSpring>();
    block->SetHeld(true);
    block->SetInitialFallDelay(0.5f);
    world.StepSeconds(0.3f);
    EXPECT_GT(block->initialFallDelay, 0.0f);
    for (OrvCore::OrvSpring* spring : {block->xSpring.Get(), block->ySpring.Get()}) {
        EXPECT_EQ(spring->vel, 0.0f);
        EXPECT_EQ(spring->pos, 0.0f);
    }
    world.StepSeconds(0.3f);
    EXPECT_LE(block->initialFallDelay, 0.0f);
    EXPECT_NE(block->xSpring->pos, 0.0f) << "held: the pull shows once the wait is over";
    EXPECT_NE(block->ySpring->pos, 0.0f);
}

// The main picture below the block returns to its resting scale each frame; a picture on the
// block's own object keeps the block's squash.
TEST(BlockMotion, TheMainPictureReturnsToItsRestingScale) {
    Engine::Testing::World world;
    PZGameBlock* block = LooseBlock(0, 0);
    Engine::GameObject* picture = Engine::GameObject::Create("Picture", block->transform());
    picture->AddComponent<Engine::Image>();
    block->origImageScale = {0.8f, 0.8f, 1};
    picture->transform()->SetLocalScale({1.3f, 1.3f, 1});
    world.Step();
    EXPECT_FLOAT_EQ(picture->transform()->localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(picture->transform()->localScale().y, 0.8f);

    PZGameBlock* own = LooseBlock(0, 0);
    own->gameObject()->AddComponent<Engine::Image>();
    own->ySpring = own->gameObject()->AddComponent<OrvCore::OrvSpring>();
    own->ySpring->SetPosition(1);
    own->ySpring->springConstant = 0;
    own->ySpring->springDampening = 1;
    world.Step();
    EXPECT_NEAR(own->transform()->localScale().y, 0.95f, 1e-3f);
}

} // namespace
