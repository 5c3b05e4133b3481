// A block's colour rules and kind tests, and the modifier half's count rule agreeing with the
// board's match test.
#include <gtest/gtest.h>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"

namespace {

using GXProto::GemType;
using GXProto::PZGameBlock;
using Match = PZGameBlock::BlockColorMatchType;

// The columns any, all and exact are the answers of DoGemTypesMatch in its three modes. The column
// board is the answer of DoBlockColorsMatch, and the modifier half must give the same one, so
// changing either of those two rules alone fails here.
TEST(Blocks, ColourRulesByMatchKind) {
    struct Case {
        GemType block, tile;
        bool any, all, exact, board;
    };
    // Order matters for MatchAll: Rainbow against Red passes, Red against Rainbow does not, so the
    // block must hold all of the tile's colours and not the reverse. None against None shares
    // nothing, so MatchAny fails, yet it passes the other two modes. The board's answer is not
    // simply MatchAny: it accepts two different powers and refuses two obstacles.
    const Case cases[] = {
        {GemType::Red, GemType::Red, true, true, true, true},
        {GemType::Rainbow, GemType::Red, true, true, false, true},
        {GemType::Red, GemType::Rainbow, true, false, false, true},
        {GemType::Red, GemType::Blue, false, false, false, false},
        {GemType::Loot, GemType::Rainbow, true, false, false, true},
        {GemType::Power_ClearVertical, GemType::Power_ClearRed, false, false, false, true},
        {GemType::Power_ClearRed, GemType::Red, false, false, false, false},
        {GemType::Obstacle, GemType::Obstacle, true, true, true, false},
        {GemType::Item, GemType::Item, true, true, true, true},
        {GemType::Item, GemType::Chest, false, false, false, false},
        {GemType::None, GemType::None, false, true, true, false},
    };
    for (const Case& c : cases) {
        // The pair of names goes into each failure message, since the loop would otherwise not
        // show which row failed.
        const auto what = Engine::EnumToString(c.block) + " / " + Engine::EnumToString(c.tile);
        EXPECT_EQ(PZGameBlock::DoGemTypesMatch(c.block, c.tile, Match::MatchAny), c.any) << what;
        EXPECT_EQ(PZGameBlock::DoGemTypesMatch(c.block, c.tile, Match::MatchAll), c.all) << what;
        EXPECT_EQ(PZGameBlock::DoGemTypesMatch(c.block, c.tile, Match::ExactMatch), c.exact) << what;
        EXPECT_EQ(PZGameBlock::DoBlockColorsMatch(c.block, c.tile, Match::MatchAny), c.board) << what;
        EXPECT_EQ(GXProto::PZGameBlockModifiers::GemTypesMatchAny(c.block, c.tile), c.board) << what;
    }
}

TEST(Blocks, ColourIndexAndKindTests) {
    // No colour gives -1, so a caller must check the index before using it to look something up.
    EXPECT_EQ(PZGameBlock::GetBlockColorIndex(GemType::None), -1);
    EXPECT_EQ(PZGameBlock::GetBlockColorIndex(GemType::Black), 0);
    EXPECT_EQ(PZGameBlock::GetBlockColorIndex(GemType::Purple), 5);
    // The index is the position of the highest set bit: 6 is binary 110, so bit 2 decides and the
    // answer is 2.
    EXPECT_EQ(PZGameBlock::GetBlockColorIndex(GemType(6)), 2);
    EXPECT_EQ(PZGameBlock::GetBlockColorIndex(GemType::Rainbow), 18);
    // The colour of the highest bit; white for none and from bit 7 on.
    EXPECT_EQ(PZGameBlock::GetBlockColor(GemType::None), Engine::Color::white());
    // 5 is binary 101. Bit 2 decides and bit 0 adds nothing, so the mixed value gets exactly
    // Blue's colour.
    EXPECT_EQ(PZGameBlock::GetBlockColor(GemType(5)), PZGameBlock::GetBlockColor(GemType::Blue));
    EXPECT_FLOAT_EQ(PZGameBlock::GetBlockColor(GemType::Blue).g, 90 / 255.0f);
    EXPECT_EQ(PZGameBlock::GetBlockColor(GemType::Black), Engine::Color(1, 0.5f, 0));
    EXPECT_EQ(PZGameBlock::GetBlockColor(GemType::White), Engine::Color::white());
    EXPECT_EQ(PZGameBlock::GetBlockColor(GemType::Power_ClearVertical), Engine::Color::white());
    EXPECT_EQ(PZGameBlock::GetBlockColor(GemType::Rainbow), Engine::Color::white());
    // Black gives (1, 0.5, 0) and White (1, 1, 1), so halfway green is 0.5 + 0.5 * 0.5 = 0.75 and
    // blue is 0.5.
    const Engine::Color half = PZGameBlock::GetTweenedColor(GemType::Black, GemType::White, 0.5f);
    EXPECT_FLOAT_EQ(half.g, 0.75f);
    EXPECT_FLOAT_EQ(half.b, 0.5f);
    // Blue runs from 0 to 1, so a factor of 2 carries it on to 2. A caller that needs a valid
    // colour has to keep the factor between 0 and 1 itself.
    EXPECT_FLOAT_EQ(PZGameBlock::GetTweenedColor(GemType::Black, GemType::White, 2).b, 2.0f) << "not clamped";
    EXPECT_EQ(PZGameBlock::GetTweenedColor(GemType::Red, GemType::Red, 0.5f), PZGameBlock::GetBlockColor(GemType::Red));
    EXPECT_TRUE(PZGameBlock::CanMatchMultipleColors(GemType::Rainbow));
    // An obstacle block counts as an obstacle only with a named obstacle kind.
    Engine::Testing::World world;
    auto* stuck = Engine::GameObject::Create("Stuck")->AddComponent<GXProto::PZGameBlockObstacle>();
    EXPECT_FALSE(stuck->IsObstacle());
    stuck->obstacleType = GXProto::ObstacleType::CharacterGem_Stuck;
    EXPECT_TRUE(stuck->IsObstacle());
    // The named kind is still set here, so the gem type has to agree as well: a red block is no
    // obstacle whatever its obstacle kind.
    stuck->gemType = GemType::Red;
    EXPECT_FALSE(stuck->IsObstacle());
    EXPECT_FALSE(PZGameBlock::CanMatchMultipleColors(GemType::Red));
    PZGameBlock block;
    EXPECT_TRUE(block.IsEmptyBlock());
    block.blockType = PZGameBlock::BlockType::Gem;
    block.gemType = GemType::Red;
    EXPECT_FALSE(block.IsEmptyBlock());
    EXPECT_TRUE(block.CanBeMatched());
    // The block type stays Gem from here on, so the gem type alone turns the match off, first for
    // a power and then for an obstacle.
    block.gemType = GemType::Power_ClearArea;
    EXPECT_FALSE(block.CanBeMatched());
    block.gemType = GemType::Obstacle;
    EXPECT_FALSE(block.CanBeMatched());
    EXPECT_EQ(block.GetBlockScore(3), 100);
}

} // namespace

#include "engine/components/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

// The picture's two sizes, its centre, its camera and the pictures tinted with it.
TEST(Blocks, ThePicturesSizesCentreCameraAndTintedPictures) {
    Engine::Testing::World world;
    Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<Engine::RectTransform>();
    Engine::Canvas* canvas = canvasObject->AddComponent<Engine::Canvas>();
    Engine::Camera* camera = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    canvas->SetWorldCamera(camera);
    // The block hangs under the canvas, which is where GetCamera gets its answer from below.
    Engine::GameObject* object = Engine::GameObject::Create("Block", canvasObject->transform());
    auto* rect = object->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({64, 64});
    // A corner pivot sets the transform apart from the middle of the rectangle. With a centred
    // pivot both would coincide and the centre check would prove nothing.
    rect->SetPivot({0, 0});
    object->AddComponent<Engine::Image>();
    GXProto::PZGameBlock* block = object->AddComponent<GXProto::PZGameBlock>();
    // The full size comes last on purpose: the centre check below expects 32, half of 64, and
    // would get 30 after the small size.
    for (const bool small : {true, false}) {
        block->UpdateGemSize(small);
        EXPECT_FLOAT_EQ(rect->sizeDelta().x, small ? 60.0f : 64.0f);
        EXPECT_FLOAT_EQ(rect->sizeDelta().y, small ? 60.0f : 64.0f);
    }
    const Engine::Vector3 centre = block->GetCenter();
    EXPECT_FLOAT_EQ(centre.x - object->transform()->position().x, 32) << "the middle of the rectangle";
    EXPECT_FLOAT_EQ(centre.y - object->transform()->position().y, 32);
    EXPECT_EQ(block->GetCamera(), camera) << "the canvas's camera";

    Engine::Image* tinted = Engine::GameObject::Create("Shadow", object->transform())->AddComponent<Engine::Image>();
    // A half grey shows that the override multiplies: (0.5, 0.5, 0.5) times (1, 0, 1) gives (0.5,
    // 0, 0.5), where a plain replacement would give (1, 0, 1).
    tinted->SetColor({0.5f, 0.5f, 0.5f, 1});
    block->imagesToColorize = {tinted};
    block->spriteColorOverride = {1, 0, 1, 1};
    block->SetupSprite();
    EXPECT_EQ(tinted->color(), (Engine::Color{0.5f, 0, 0.5f, 1}));
    // Green is 0 by now, and multiplying that by white would leave it 0. Getting 0.5 back needs
    // the colour stored before the first tint.
    block->spriteColorOverride = Engine::Color::white();
    block->SetupSprite();
    EXPECT_EQ(tinted->color(), (Engine::Color{0.5f, 0.5f, 0.5f, 1})) << "from the colour it first had";
}

} // namespace
