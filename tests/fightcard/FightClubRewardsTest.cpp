// The lineup's rewards column: each match tile's first state, the fills the progress animation
// runs to, the focus scroll of a preview, paging that wraps, and a tile's covers and fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "fightcard/FightCardHubScreen.h"
#include "fightcard/FightClubRewardsTile.h"

namespace {

using Tile = FightClubRewardsTileScript;
using State = Tile::State;

// The states of a five-match column, first match first.
std::vector<State> Column(int unlocked, int playerTier, int rowTier, bool joined) {
    std::vector<State> out;
    for (int m = 0; m < 5; ++m) {
        out.push_back(Tile::InitialState(unlocked, playerTier, rowTier, m, joined));
    }
    return out;
}

TEST(FightClubRewards, EachMatchTileStartsLockedNextOrCollected) {
    const State L = State::Locked, N = State::NextMatch, C = State::Collected;
    struct Case {
        const char* what;
        int unlocked, playerTier, rowTier;
        bool joined;
        std::vector<State> expected;
    };
    const Case cases[] = {
        {"not joined, nothing won", 0, 1, 1, false, {L, L, L, L, L}},
        {"joined, 3 of 5 won", 3, 1, 1, true, {C, C, C, N, L}},
        {"joined, every match won", 5, 1, 1, true, {C, C, C, C, C}},
        {"a row above the player's tier", 3, 1, 2, true, {L, L, L, L, L}},
        {"no progress known", -1, 1, 1, true, {L, L, L, L, L}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Column(c.unlocked, c.playerTier, c.rowTier, c.joined), c.expected) << c.what;
    }
}

TEST(FightClubRewards, TheAnimationFillsWonMatchesAndAQuarterOfTheNext) {
    // 3 won of 5: four animated tiles, the top one (index 0 of the animated list) the next match.
    EXPECT_EQ(FightCardRewardsScreen::AnimationFill(0, 3, 4), 0.25f);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(FightCardRewardsScreen::AnimationFill(i, 3, 4), 1.0f) << i;
    }
    // Every match won: the top tile fills too.
    EXPECT_EQ(FightCardRewardsScreen::AnimationFill(0, 5, 5), 1.0f);
}

TEST(FightClubRewards, APreviewScrollsToItsMatchAndPagingWraps) {
    const auto focus = FightCardRewardsScreen::FocusScrollFor(2, 5);
    EXPECT_FLOAT_EQ(focus.endPos, 0.6f);
    EXPECT_FLOAT_EQ(focus.duration, 0.3f);
    EXPECT_FLOAT_EQ(FightCardRewardsScreen::FocusScrollFor(9, 5).endPos, 1.0f);
    EXPECT_EQ(FightCardRewardsScreen::PagedRow(2, 1, 3), 0);
    EXPECT_EQ(FightCardRewardsScreen::PagedRow(0, -1, 3), 2);
    EXPECT_EQ(FightCardRewardsScreen::PagedRow(0, 1, 0), 0);
}

TEST(FightClubRewards, ATileShowsItsStateAndFillsItsHexagonMidway) {
    Engine::Testing::World world;
    Engine::GameObject* root = Engine::GameObject::Create("Root");
    Tile* tile = Tile::Create(root->transform(), {0, 0});
    tile->SetVisualState(State::Collected);
    EXPECT_TRUE(tile->checkMark->activeSelf());
    EXPECT_FALSE(tile->lockedCover->activeSelf());
    EXPECT_FLOAT_EQ(tile->itemGroup->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(tile->progressFill(), 1.0f);
    tile->SetVisualState(State::Locked);
    EXPECT_FALSE(tile->checkMark->activeSelf());
    EXPECT_TRUE(tile->lockedCover->activeSelf());
    EXPECT_FLOAT_EQ(tile->itemGroup->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(tile->progressFill(), 0.0f);
    tile->SetVisualState(State::NextMatch);
    EXPECT_FLOAT_EQ(tile->lineFill->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(tile->hexFill->fillAmount(), 0.0f) << "below 0.285 the hexagon is empty";
    tile->SetProgressFill(0.5f);
    EXPECT_NEAR(tile->hexFill->fillAmount(), 0.5f, 1e-3);
    tile->SetProgressFill(0.8f);
    EXPECT_FLOAT_EQ(tile->hexFill->fillAmount(), 1.0f);

    // The fill runs over the tween's time and stops at its target.
    tile->StartRoutine(tile->FillSequence(0.4f, 0.25f));
    world.StepSeconds(0.05f);
    EXPECT_GT(tile->progressFill(), 0.0f);
    EXPECT_LT(tile->progressFill(), 0.25f);
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(tile->progressFill(), 0.25f);
    Engine::Object::DestroyImmediate(root);
}

} // namespace
