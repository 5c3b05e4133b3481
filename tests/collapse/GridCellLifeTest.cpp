// A cell's life with the blocks in it and its own pictures: an overlay tile's effect follows the
// block through parking, release, clearing and landings; a block over several cells hears the turn
// once; the edge pieces' pictures are taken even from a hidden piece; a made cell's tile shows
// while its counter lasts; a cage shown again after the shadow picture stays as the tile stands.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BoardKit.h"
#include "ObstacleKit.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/cells/PZGameGridCellOverlayTiles.h"
#include "collapse/board/driver/PZGame.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

using GXProto::GemType;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using GXProto::PZGameGridCell;

std::string Level(int width, int height, const std::string& extra) {
    std::string text = "{\"gridWidth\": " + std::to_string(width) +
                       ", \"gridHeight\": " + std::to_string(height) +
                       ", \"hiddenRowCount\": 0, \"topRow\": 0, \"maxMoves\": -1";
    for (int c = 0; c < 9; ++c) {
        text += ", \"spawner" + std::to_string(c) + "_spawnList\": null";
    }
    return text + extra + "}";
}

PZGameBlock* TemplateOf(GemType type) {
    return Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Block_" + Engine::EnumToString(type))
        ->GetComponent<PZGameBlock>();
}

// The effect stands where the gem rests in the cell (a landing's shake moves the gem about it).
bool FxAtRest(const GXProto::PZGameGridCellOverlayTile* tile) {
    if (!tile->fx || !tile->block) {
        return false;
    }
    const Engine::Vector3 fx = tile->fx->transform()->position(), at = tile->transform()->position();
    return std::abs(fx.x - at.x) < 1e-3f && std::abs(fx.y - at.y) < 1e-3f;
}

// The bubble's effect is around the gem while it sits in the bubble: a gem the level parks there
// brings it when released, a cleared cell loses it, and a gem that falls in shows it where it lands.
TEST(OverlayTileEffects, TheEffectFollowsTheGemThroughParkingReleaseClearingAndALanding) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    CollapseTest::RegisterObstacleTemplates();
    PZGameBoard* board = CollapseTest::MakeBoard(68);
    std::string error;
    board->Setup(Level(3, 3,
                       ", \"gridcell6_prefab\": \"Prefabs_GX/Battle/GridCells/GridCell_Bubble\","
                       " \"gridcell6_objectprefab\": \"Prefabs_GX/Battle/Blocks/Block_Red\""),
                 &error);
    ASSERT_EQ(error, "");
    auto* bubble = dynamic_cast<GXProto::PZGameGridCellBubbleTile*>(board->GetGridCell(0, 2));
    ASSERT_TRUE(bubble);
    ASSERT_TRUE(bubble->HasPreInstantiatedBlock());
    bubble->fxPrefab = Engine::GameObject::Create("BubbleFX");
    bubble->SetupFX();
    ASSERT_TRUE(bubble->fx);
    EXPECT_FALSE(bubble->fx->activeSelf()) << "nothing in the bubble while the gem is parked";

    // The fill releases the parked gem into the bubble.
    board->FillBoard(false, false, nullptr, false, true, false);
    PZGameBlock* parked = bubble->block.Get();
    ASSERT_TRUE(parked);
    EXPECT_FALSE(bubble->HasPreInstantiatedBlock());
    ASSERT_TRUE(world.StepUntil([&] { return parked->landings == 1; }));
    EXPECT_TRUE(bubble->fx->activeSelf()) << "the released gem sits in the bubble";
    EXPECT_TRUE(FxAtRest(bubble));

    bubble->InstantiateObjectPrefab(nullptr, "", std::nullopt, false);
    EXPECT_FALSE(bubble->block);
    EXPECT_FALSE(bubble->fx->activeSelf()) << "a cleared bubble shows no effect";

    // The gem above drops into the bubble.
    PZGameBlock* falling = board->GetGridCell(0, 1)->block.Get();
    if (!falling) {
        falling = board->SpawnBlock(0, 1, 0, 0, "", std::nullopt, false, TemplateOf(GemType::Blue), "", false,
                                    true);
    }
    ASSERT_TRUE(falling);
    ASSERT_TRUE(board->DropBlock(0, 1, false));
    ASSERT_EQ(bubble->block.Get(), falling);
    EXPECT_FALSE(bubble->fx->activeSelf()) << "not while the gem is on its way";
    const int landed = falling->landings;
    ASSERT_TRUE(world.StepUntil([&] { return falling->landings == landed + 1; }));
    EXPECT_TRUE(bubble->fx->activeSelf()) << "shown once it has landed";
    EXPECT_TRUE(FxAtRest(bubble)) << "around the gem where it landed";
}

// A block over four cells counts its turns by the turn, not by the cells it covers.
class TurnCountingBlock : public PZGameBlock {
public:
    void OnBeginTurn() override { ++turns; }
    int turns = 0;
};

TEST(GridCellTurns, ABlockOverFourCellsHearsTheTurnOnce) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    Engine::GameObject* shape = Engine::GameObject::Create("Block_Large");
    auto* large = shape->AddComponent<TurnCountingBlock>();
    large->gemType = GemType::Obstacle;
    large->blockType = PZGameBlock::BlockType::Obstacle;
    large->gridWidth = 2;
    large->gridHeight = 2;
    auto* placed = dynamic_cast<TurnCountingBlock*>(
        board->GetGridCell(0, 0)->InstantiateObjectPrefab(large, "", std::nullopt, false));
    ASSERT_TRUE(placed);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            ASSERT_EQ(board->GetGridCell(c, r)->block.Get(), placed) << c << "," << r;
        }
    }
    board->OnBeginTurn();
    EXPECT_EQ(placed->turns, 1);
    board->OnBeginTurn();
    EXPECT_EQ(placed->turns, 2);
}

// An edge piece hidden when the cell is made still shows later: its own pictures are taken, and
// those of its children that are on.
TEST(GridCellEdges, AHiddenPiecesPicturesAreTakenAtCreation) {
    Engine::Testing::World world;
    Engine::GameObject* shape = Engine::GameObject::Create("GridCell_Edges");
    PZGameGridCell* templateCell = shape->AddComponent<PZGameGridCell>();
    Engine::GameObject* piece = Engine::GameObject::Create("Edge_L", shape->transform());
    Engine::Image* own = piece->AddComponent<Engine::Image>();
    Engine::GameObject* shine = Engine::GameObject::Create("Shine", piece->transform());
    shine->AddComponent<Engine::Image>();
    Engine::GameObject* off = Engine::GameObject::Create("Off", piece->transform());
    off->AddComponent<Engine::Image>();
    off->SetActive(false);
    piece->SetActive(false);
    templateCell->edgeCornerSprites = {own};

    PZGameGridCell* made = Engine::Instantiate(shape)->GetComponent<PZGameGridCell>();
    ASSERT_EQ(made->allEdgeCornerSprites.size(), 1u);
    const auto& images = made->allEdgeCornerSprites[0];
    ASSERT_EQ(images.size(), 2u) << "the piece's own picture and its shown child's";
    EXPECT_EQ(images[0]->gameObject()->name, "Edge_L");
    EXPECT_EQ(images[1]->gameObject()->name, "Shine");
}

// A board on a canvas makes its cells with a tile picture: off on a plain cell, on while a tile's
// counter lasts and off once it runs out.
TEST(GridCellTiles, AMadeCellShowsItsTileWhileItsCounterLasts) {
    Engine::Testing::World world;
    CollapseTest::RegisterBlockTemplates();
    Engine::GameObject* canvas = Engine::GameObject::Create("BoardCanvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    Engine::GameObject* object = Engine::GameObject::Create("GXGameBoard", canvas->transform());
    object->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
    PZGameBoard* board = object->AddComponent<PZGameBoard>();
    board->gridCellSpacing = {68, 68};
    std::string error;
    board->Setup(Level(3, 3, ", \"gridcell1_maxCounter\": 2, \"gridcell1_startingCounter\": 2"), &error);
    ASSERT_EQ(error, "");
    PZGameGridCell* plain = board->GetGridCell(0, 0);
    PZGameGridCell* tile = board->GetGridCell(1, 0);
    ASSERT_TRUE(plain->tileImage && tile->tileImage);
    EXPECT_FALSE(plain->tileImage->enabled()) << "a plain cell has no tile";
    EXPECT_TRUE(plain->tileImage->gameObject()->activeInHierarchy());
    EXPECT_TRUE(tile->tileImage->enabled());
    tile->ApplyDamage(1, PZGameBlock::DestroyType::Ability, true);
    EXPECT_TRUE(tile->tileImage->enabled()) << "one step left";
    tile->ApplyDamage(1, PZGameBlock::DestroyType::Ability, true);
    EXPECT_TRUE(tile->isDestroyed);
    EXPECT_FALSE(tile->tileImage->enabled()) << "gone with its last step";
    EXPECT_FALSE(plain->tileImage->enabled());
}

// A made cell gets its tile image after it woke: what its pictures are fitted into is still taken
// from that image.
TEST(GridCellTiles, AMadeCellFitsItsTilePicturesIntoTheTileItWasMadeWith) {
    Engine::Testing::World world;
    CollapseTest::RegisterBlockTemplates();
    Engine::GameObject* canvas = Engine::GameObject::Create("BoardCanvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    Engine::GameObject* object = Engine::GameObject::Create("GXGameBoard", canvas->transform());
    object->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
    PZGameBoard* board = object->AddComponent<PZGameBoard>();
    board->gridCellSpacing = {68, 68};
    std::string error;
    board->Setup(Level(3, 3, ", \"gridcell1_maxCounter\": 2, \"gridcell1_startingCounter\": 2"), &error);
    ASSERT_EQ(error, "");
    PZGameGridCell* tile = board->GetGridCell(1, 0);
    ASSERT_TRUE(tile->tileImage);
    const auto* rect = Engine::AsRectTransform(tile->tileImage->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(tile->origImageRect.width, 64.0f);
    EXPECT_EQ(tile->origImageRect.height, 64.0f);
    EXPECT_EQ(tile->origImageScale, tile->tileImage->transform()->localScale());
    tile->dontFixSpriteAspect = false;
    tile->FixImageAspect();
    EXPECT_GT(rect->rect().width, 0.0f) << "fitted into an empty rectangle";
    EXPECT_GT(rect->rect().height, 0.0f);
}

// The shadow picture hides the cage for a moment; shown again, a cage broken meanwhile stays gone
// and the effect shows only around a gem.
TEST(CageTiles, ACageShownAgainAfterTheShadowPictureIsAsTheTileStands) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    CollapseTest::RegisterObstacleTemplates();
    PZGameBoard* board = CollapseTest::BoardFromPicture("RRR/.../...");
    auto* standing = CollapseTest::MakeTile<GXProto::PZGameGridCellCageTile>(board, 0, 1, "Cage");
    auto* broken = CollapseTest::MakeTile<GXProto::PZGameGridCellCageTile>(board, 1, 1, "Cage");
    ASSERT_TRUE(standing && broken);
    broken->fxPrefab = Engine::GameObject::Create("CageFX");
    broken->SetupFX();
    broken->ApplyDamage(broken->CurrCounter(), PZGameBlock::DestroyType::Ability, true);
    ASSERT_TRUE(broken->isDestroyed);
    ASSERT_FALSE(broken->cageSprite->enabled());
    for (auto* cage : {standing, broken}) {
        cage->HideGridCellsForShadowPrerender(true);
        EXPECT_FALSE(cage->cageSprite->enabled());
        cage->HideGridCellsForShadowPrerender(false);
    }
    EXPECT_TRUE(standing->cageSprite->enabled()) << "a standing cage shows again";
    EXPECT_FALSE(broken->cageSprite->enabled()) << "a broken one does not come back";
    EXPECT_FALSE(broken->fx->activeSelf()) << "no gem in it: no effect";
}

} // namespace
