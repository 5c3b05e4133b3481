// Billboards and stones: pieces of one class touching side by side form a group; a billboard's
// group goes with its last piece with layers, counting each piece once at its first hit; a
// stone's group goes with any one of its pieces; pictures follow the connections and the stage.
#include <gtest/gtest.h>

#include <string>

#include "ObstacleKit.h"
#include "PlayKit.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/obstacles/PZGameBlockObstacleGroups.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"

namespace {

using namespace GXProto;
using GemType = GXProto::GemType;
using DestroyType = PZGameBlock::DestroyType;

// Lays out a few obstacles on an empty 3 by 3 board, hits or repaints them directly, and reads the
// result from the board's picture, the destroyed-obstacle count and the pieces' own fields. The
// driver is given the address of the Fixture's recorder, so the Fixture has to stay in place for
// the whole test. Each test creates the World before the Fixture, which means the Fixture is
// destroyed first, while the World still exists. Where a test reads a group, it first calls
// OnBeginTurn on one member, and that single call fills in the group for the neighbours too.
struct Fixture {
    Fixture() {
        board = CollapseTest::BoardFromPicture(".../.../...");
        CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    }
    int Counted() const { return board->GetDestroyedBlockCount(GemType::Obstacle, ObstacleType::None); }
    CollapseTest::Recorder recorder;
    PZGameBoard* board = nullptr;
};

TEST(ObstacleGroups, ABillboardGroupGoesWithItsLastLayeredPieceAndCountsEachPieceOnce) {
    Engine::Testing::World world;
    Fixture f;
    auto* left = CollapseTest::PlaceObstacle<PZGameBlockObstacleBillboard>(f.board, 0, 0, 1);
    auto* bare = CollapseTest::PlaceObstacle<PZGameBlockObstacleBillboard>(f.board, 1, 0, 0);
    auto* right = CollapseTest::PlaceObstacle<PZGameBlockObstacleBillboard>(f.board, 2, 0, 1);
    // Only the middle piece begins its turn, yet the checks below read the group from the outer
    // two, so the group has to be shared by its members and not held by the piece that built it.
    bare->OnBeginTurn();
    ASSERT_NE(left->billboardGroup, nullptr);
    EXPECT_EQ(left->billboardGroup, right->billboardGroup);
    EXPECT_EQ(left->billboardGroup->size(), 3u);
    EXPECT_EQ(bare->GetConnectionType(), 12) << "left and right";
    // The bare piece has no layer to lose, so a hit on it can only succeed once no layered piece
    // remains. It fails here with two left and again below with one left.
    EXPECT_FALSE(bare->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, false)) << "layered pieces are left";
    EXPECT_TRUE(left->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, false));
    EXPECT_FALSE(bare->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, false));
    EXPECT_EQ(f.board->Picture(), ".oo/.../...");
    EXPECT_TRUE(right->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, false));
    EXPECT_EQ(f.board->Picture(), ".../.../...") << "the bare piece goes with the last layered one";
    // Left and right add one each. The two failed hits on the bare piece and its removal along
    // with the group add nothing.
    EXPECT_EQ(f.Counted(), 2) << "the bare piece is not counted";
}

TEST(ObstacleGroups, ABillboardIsCountedAtItsFirstHitOnly) {
    Engine::Testing::World world;
    Fixture f;
    auto* piece = CollapseTest::PlaceObstacle<PZGameBlockObstacleBillboard>(f.board, 1, 1, 2);
    // Of the two layers, the first hit takes one and is already counted, though the piece stays.
    // The second hit removes it and leaves the count at 1.
    EXPECT_FALSE(piece->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, false));
    EXPECT_EQ(f.Counted(), 1);
    EXPECT_TRUE(piece->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, false));
    EXPECT_EQ(f.Counted(), 1);
    auto* lone = CollapseTest::PlaceObstacle<PZGameBlockObstacleBillboard>(f.board, 0, 0, 1);
    // With a single layer the first hit is also the last, so the same call both counts and removes
    // the piece, taking the total from 1 to 2.
    EXPECT_TRUE(lone->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, false));
    EXPECT_EQ(f.Counted(), 2);
}

TEST(ObstacleGroups, AStoneGroupGoesWithAnyOfItsPiecesUnlessSilently) {
    // Each pass needs its own World and Fixture, because the hit changes the board.
    for (bool silent : {false, true}) {
        Engine::Testing::World world;
        Fixture f;
        auto* a = CollapseTest::PlaceObstacle<PZGameBlockObstacleStone>(f.board, 0, 0, 1);
        // The neighbours hold 3 and 5 layers, so their removal by a hit on the one-layer piece
        // shows that the group ignores the layers its other members still have.
        CollapseTest::PlaceObstacle<PZGameBlockObstacleStone>(f.board, 0, 1, 3);
        CollapseTest::PlaceObstacle<PZGameBlockObstacleStone>(f.board, 1, 1, 5);
        CollapseTest::PlaceObstacle<PZGameBlockObstacleStone>(f.board, 2, 2, 1); // a diagonal: its own group
        a->OnBeginTurn();
        ASSERT_NE(a->stoneGroup, nullptr);
        EXPECT_EQ(a->stoneGroup->size(), 3u);
        EXPECT_TRUE(a->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, silent));
        // A silent hit removes just the struck piece at (0, 0) and leaves its two neighbours
        // standing. Otherwise all three go, and the diagonal stone stays in both cases.
        EXPECT_EQ(f.board->Picture(), silent ? ".../oo./..o" : ".../.../..o") << silent;
    }
}

TEST(ObstacleGroups, ConnectedPiecesNeverFlashOrShake) {
    Engine::Testing::World world;
    Fixture f;
    auto* billboard = CollapseTest::PlaceObstacle<PZGameBlockObstacleBillboard>(f.board, 0, 0, 3);
    auto* stone = CollapseTest::PlaceObstacle<PZGameBlockObstacleStone>(f.board, 2, 2, 3);
    auto* plain = CollapseTest::PlaceObstacle(f.board, 1, 1, 3);
    // The three stand on a diagonal, so none touches another, and the zeros below come from the
    // class of the piece and not from being in a larger group.
    PZGameBlockObstacle* pieces[] = {billboard, stone, plain};
    for (PZGameBlockObstacle* o : pieces) {
        // The flag is set on all three, so that a zero for the billboard and the stone can't be
        // put down to shaking being switched off. Three layers let each piece survive the one hit.
        o->shouldShakeWhenDamagedButNotDead = true;
        o->gridCell->ShowInvalidClick();
        EXPECT_FALSE(o->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true));
    }
    EXPECT_EQ(billboard->invalidClicks, 0);
    EXPECT_EQ(stone->invalidClicks, 0);
    EXPECT_EQ(plain->invalidClicks, 2) << "a plain obstacle flashes on the tap and shakes on the hit";
}

TEST(ObstacleGroups, AStonesPictureFollowsItsConnectionsAndItsStage) {
    Engine::Testing::World world;
    Fixture f;
    auto* stone = CollapseTest::PlaceObstacle<PZGameBlockObstacleStone>(f.board, 1, 1, 7);
    auto* above = CollapseTest::PlaceObstacle<PZGameBlockObstacleStone>(f.board, 1, 0, 1);
    for (int i = 0; i < 80; ++i) {
        stone->stoneSprites.push_back(Engine::Sprite::Create("s" + std::to_string(i), {8, 8}));
    }
    struct Case {
        int counter, index;
    };
    // The index is the connection plus an offset for the stage. The stone above contributes 1, and
    // the offset is 0 at 7 layers, 32 at 3 and 64 at 1, giving 1, 33 and 65.
    for (const Case& c : {Case{7, 1}, Case{3, 1 + 32}, Case{1, 1 + 64}}) {
        stone->_SetCounter(c.counter, false);
        stone->SetupSprite();
        EXPECT_EQ(stone->currSpriteIndex, c.index) << c.counter;
    }
    // Moving, it shows its unconnected picture.
    stone->MoveTo({900, 900, 0}, 0.001f, 0.001f);
    // The world is not stepped after MoveTo, so the move is still under way here. The counter is
    // still 1 from the last case, so the stage offset 64 remains and only the connection's 1 drops
    // out.
    stone->SetupSprite();
    EXPECT_EQ(stone->currSpriteIndex, 64);
    (void)above;
}

// The driver's icon pass reaches a piece through its own rule: the icon style stays, and only a
// connection that changed since the last picture repaints it.
TEST(ObstacleGroups, TheIconPassRepaintsAPieceOnlyForAChangedConnection) {
    Engine::Testing::World world;
    Fixture f;
    auto* billboard = CollapseTest::PlaceObstacle<PZGameBlockObstacleBillboard>(f.board, 0, 0, 1);
    CollapseTest::PlaceObstacle<PZGameBlockObstacleBillboard>(f.board, 1, 0, 1);
    auto* stone = CollapseTest::PlaceObstacle<PZGameBlockObstacleStone>(f.board, 0, 2, 5);
    CollapseTest::PlaceObstacle<PZGameBlockObstacleStone>(f.board, 1, 2, 5);
    for (int i = 0; i < 16; ++i) {
        billboard->billboardSprites.push_back(Engine::Sprite::Create("b" + std::to_string(i), {8, 8}));
    }
    for (int i = 0; i < 80; ++i) {
        stone->stoneSprites.push_back(Engine::Sprite::Create("s" + std::to_string(i), {8, 8}));
    }
    // These first calls set the connection that the later passes compare against.
    billboard->SetupSprite();
    stone->SetupSprite();
    ASSERT_EQ(billboard->currentConnectionType, PZGameBlockObstacleBillboard::BillboardConnectionType::Right);
    // At 5 layers the stage offset is 0, so the index equals the connection value alone.
    ASSERT_EQ(stone->currSpriteIndex, int(PZGameBlockObstacleStone::StoneConnectionType::Right));
    PZGame* driver = PZGame::Instance();
    driver->UpdateMatchedGemIcons(false);
    EXPECT_EQ(billboard->currentConnectionType, PZGameBlockObstacleBillboard::BillboardConnectionType::Right);
    // Their neighbours leave without a repaint of their own; the next pass shows the change.
    f.board->ClearGridCell(f.board->GetGridCell(1, 0), true);
    // Clearing the cells leaves the remembered connections out of date, so a change seen after the
    // next call must come from the icon pass.
    f.board->ClearGridCell(f.board->GetGridCell(1, 2), true);
    driver->UpdateMatchedGemIcons(false);
    EXPECT_EQ(billboard->currentConnectionType,
              PZGameBlockObstacleBillboard::BillboardConnectionType::Unconnected);
    EXPECT_EQ(billboard->gameObject()->GetComponent<Engine::Image>()->sprite(),
              billboard->billboardSprites[0]);
    EXPECT_EQ(stone->currSpriteIndex, 0);
    EXPECT_EQ(stone->gameObject()->GetComponent<Engine::Image>()->sprite(), stone->stoneSprites[0]);
    // The casts give both pointers one type, which the braced list needs.
    for (const PZGameBlock* piece :
         {static_cast<PZGameBlock*>(billboard), static_cast<PZGameBlock*>(stone)}) {
        EXPECT_EQ(piece->iconGemSpriteType, PZGameBlock::IconGemSpriteType::Normal);
    }
}

} // namespace
