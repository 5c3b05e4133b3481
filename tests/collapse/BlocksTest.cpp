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

TEST(Blocks, ColourRulesByMatchKind) {
    struct Case {
        GemType block, tile;
        bool any, all, exact, board;
    };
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
        const auto what = Engine::EnumToString(c.block) + " / " + Engine::EnumToString(c.tile);
        EXPECT_EQ(PZGameBlock::DoGemTypesMatch(c.block, c.tile, Match::MatchAny), c.any) << what;
        EXPECT_EQ(PZGameBlock::DoGemTypesMatch(c.block, c.tile, Match::MatchAll), c.all) << what;
        EXPECT_EQ(PZGameBlock::DoGemTypesMatch(c.block, c.tile, Match::ExactMatch), c.exact) << what;
        EXPECT_EQ(PZGameBlock::DoBlockColorsMatch(c.block, c.tile, Match::MatchAny), c.board) << what;
        EXPECT_EQ(GXProto::PZGameBlockModifiers::GemTypesMatchAny(c.block, c.tile), c.board) << what;
    }
}

TEST(Blocks, ColourIndexAndKindTests) {
    EXPECT_EQ(PZGameBlock::GetBlockColorIndex(GemType::None), -1);
    EXPECT_EQ(PZGameBlock::GetBlockColorIndex(GemType::Black), 0);
    EXPECT_EQ(PZGameBlock::GetBlockColorIndex(GemType::Purple), 5);
    EXPECT_EQ(PZGameBlock::GetBlockColorIndex(GemType(6)), 2);
    EXPECT_EQ(PZGameBlock::GetBlockColorIndex(GemType::Rainbow), 18);
    // The colour of the highest bit; white for none and from bit 7 on.
    EXPECT_EQ(PZGameBlock::GetBlockColor(GemType::None), Engine::Color::white());
    EXPECT_EQ(PZGameBlock::GetBlockColor(GemType(5)), PZGameBlock::GetBlockColor(GemType::Blue));
    EXPECT_FLOAT_EQ(PZGameBlock::GetBlockColor(GemType::Blue).g, 90 / 255.0f);
    EXPECT_EQ(PZGameBlock::GetBlockColor(GemType::Black), Engine::Color(1, 0.5f, 0));
    EXPECT_EQ(PZGameBlock::GetBlockColor(GemType::White), Engine::Color::white());
    EXPECT_EQ(PZGameBlock::GetBlockColor(GemType::Power_ClearVertical), Engine::Color::white());
    EXPECT_EQ(PZGameBlock::GetBlockColor(GemType::Rainbow), Engine::Color::white());
    const Engine::Color half = PZGameBlock::GetTweenedColor(GemType::Black, GemType::White, 0.5f);
    EXPECT_FLOAT_EQ(half.g, 0.75f);
    EXPECT_FLOAT_EQ(half.b, 0.5f);
    EXPECT_FLOAT_EQ(PZGameBlock::GetTweenedColor(GemType::Black, GemType::White, 2).b, 2.0f) << "not clamped";
    EXPECT_EQ(PZGameBlock::GetTweenedColor(GemType::Red, GemType::Red, 0.5f), PZGameBlock::GetBlockColor(GemType::Red));
    EXPECT_TRUE(PZGameBlock::CanMatchMultipleColors(GemType::Rainbow));
    // An obstacle block counts as an obstacle only with a named obstacle kind.
    Engine::Testing::World world;
    auto* stuck = Engine::GameObject::Create("Stuck")->AddComponent<GXProto::PZGameBlockObstacle>();
    EXPECT_FALSE(stuck->IsObstacle());
    stuck->obstacleType = GXProto::ObstacleType::CharacterGem_Stuck;
    EXPECT_TRUE(stuck->IsObstacle());
    stuck->gemType = GemType::Red;
    EXPECT_FALSE(stuck->IsObstacle());
    EXPECT_FALSE(PZGameBlock::CanMatchMultipleColors(GemType::Red));
    PZGameBlock block;
    EXPECT_TRUE(block.IsEmptyBlock());
    block.blockType = PZGameBlock::BlockType::Gem;
    block.gemType = GemType::Red;
    EXPECT_FALSE(block.IsEmptyBlock());
    EXPECT_TRUE(block.CanBeMatched());
    block.gemType = GemType::Power_ClearArea;
    EXPECT_FALSE(block.CanBeMatched());
    block.gemType = GemType::Obstacle;
    EXPECT_FALSE(block.CanBeMatched());
    EXPECT_EQ(block.GetBlockScore(3), 100);
}

} // namespace
