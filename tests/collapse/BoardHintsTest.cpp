// The hint: one possible move shines every five seconds in Play, not while a block is dragged or
// a move is forced; the shine's rise, hold and fall on the level's clock.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "PlayKit.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LevelTime.h"
#include "engine/objects/Object.h"
#include "engine/objects/Time.h"

namespace {

using GXProto::PZGame;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using CollapseTest::Recorder;

// The cells whose block started shining after `since`.
int Shining(PZGameBoard* board, float since) {
    int n = 0;
    for (const auto& b : board->blocks) {
        // The bool adds 0 or 1, and the null test comes first, so an empty entry counts as
        // nothing. The comparison is strict: a block whose start time is still 0 stays out for any
        // positive bound.
        n += b && b->hintShineStartTime > since;
    }
    return n;
}

// The red pair in column 0 is the only group of two or more in this picture, so a hint can light
// exactly two blocks.
TEST(BoardHints, AMoveShinesEveryFiveSecondsOnlyInPlayWithoutADragOrAForcedMove) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RGB/RYP/BGY");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    ASSERT_TRUE(board->AreThereAnyPotentialMatches(false, true));
    ASSERT_FALSE(board->GetPossibleMatchList().empty());
    board->ResetHintDelay();
    // 4.9 s and then 0.2 s put the two checks on either side of the five-second mark, at about 4.9
    // s and 5.1 s.
    world.StepSeconds(4.9f, 0.1f);
    EXPECT_EQ(Shining(board, 0.5f), 0) << "not before 5 s";
    world.StepSeconds(0.2f, 0.1f);
    EXPECT_EQ(Shining(board, 0.5f), 2) << "the two reds of the group shine";
    const float first = Engine::Time::timeSinceLevelLoad();
    world.StepSeconds(5.0f, 0.1f);
    // The first shine was seen at about 5.1 s and this stretch ends near 10.1 s. The bound of
    // first + 1 leaves out the shine already counted, so the 2 must come from new starts.
    EXPECT_EQ(Shining(board, first + 1), 2) << "again five seconds later";

    // A forced move or a state other than Play: none.
    const float now = Engine::Time::timeSinceLevelLoad();
    board->forcedPlayGridCell1 = board->GetGridCell(0, 0);
    board->ShowHintNow();
    world.Step(2, 0.1f);
    EXPECT_EQ(Shining(board, now), 0);
    board->forcedPlayGridCell1 = nullptr;
    driver->SetPuzzleState(PZGame::PuzzleState::Ready, false);
    board->ShowHintNow();
    world.Step(2, 0.1f);
    EXPECT_EQ(Shining(board, now), 0);
    // The same request in Play, with nothing forced, gives two. Without this the zeros above would
    // also pass if ShowHintNow had no effect at all.
    driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
    board->ShowHintNow();
    world.Step(2, 0.1f);
    EXPECT_EQ(Shining(board, now), 2);
}

TEST(BoardHints, ALongestChainHintFollowsAResetAfterAFifthOfASecond) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RGB/RYP/BGY");
    Recorder host;
    CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    ASSERT_TRUE(board->AreThereAnyPotentialMatches(false, true));
    // The switch is class-wide: it is put back for the tests after this one.
    PZGameBoard::showLongestChain = true;
    // Only EXPECTs may follow until the switch is cleared: a failed ASSERT returns from the test
    // at once and would leave it on for later tests.
    board->ResetHintDelay();
    world.StepSeconds(0.15f, 0.05f);
    // The checks fall at about 0.15 s and 0.25 s, around the 0.2 s delay. The bound is 0.01
    // because a start near 0.2 s would not pass the 0.5 used in the test above.
    EXPECT_EQ(Shining(board, 0.01f), 0);
    world.StepSeconds(0.1f, 0.05f);
    EXPECT_EQ(Shining(board, 0.01f), 2);
    PZGameBoard::showLongestChain = false;
}

TEST(BlockFeedback, TheShineRisesHoldsAndFallsAndBlocksOfTheFirstMomentsShine) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RGB/YPB/BGY");
    PZGameBlock* block = board->GetGridCell(0, 0)->block.Get();
    // The start time is 0: a block of the level's first 1.5 s shines then.
    world.StepSeconds(0.2f, 0.05f);
    EXPECT_NEAR(block->HintShine(), 0.5f, 0.01f);
    world.StepSeconds(1.5f, 0.05f);
    EXPECT_EQ(block->HintShine(), 0.0f);
    const float start = Engine::Time::timeSinceLevelLoad();
    block->ShowHint(true);
    struct Point {
        float t, shine;
    };
    // The points fit a rise over 0.4 s, a hold at 1 and a fall from 1.1 s to 1.5 s: at 1.3 s half
    // of the fall is done, which gives 0.5.
    for (const Point p : {Point{0.2f, 0.5f}, Point{0.4f, 1.0f}, Point{1.0f, 1.0f}, Point{1.3f, 0.5f}, Point{1.6f, 0.0f}}) {
        // Stepping by what is left until start + t keeps the error of one stretch from adding to
        // the next. A frame of 0.01 s moves the shine by 0.025 on a slope, within the tolerance of
        // 0.05.
        world.StepSeconds(start + p.t - Engine::Time::timeSinceLevelLoad(), 0.01f);
        EXPECT_NEAR(block->HintShine(), p.shine, 0.05f) << p.t;
    }
    world.StepSeconds(-0.85f + 1.6f, 0.01f);
    block->ShowHint(true);
    world.StepSeconds(0.75f, 0.01f);
    EXPECT_NEAR(Engine::ShaderValues::Get("_BrightShineTime"), 1.0f, 0.05f) << "the first block drives the shared value";
}

} // namespace

namespace {

TEST(BlockFeedback, ABounceShakesTheTranslationRootAndItComesBackToItsRest) {
    Engine::Testing::World world;
    Engine::GameObject* object = Engine::GameObject::Create("Block");
    PZGameBlock* block = object->AddComponent<PZGameBlock>();
    Engine::GameObject* root = Engine::GameObject::Create("Picture");
    root->transform()->SetParent(object->transform(), false);
    block->translationRoot = root->transform();
    block->spriteOffset = {0, 3, 0};
    block->Bounce();
    EXPECT_TRUE(block->IsBouncing());
    // Four frames make up 0.0625 s, an eighth of a 0.5 s shake: the strength has faded to 0.875
    // while the first 0.25 s wave is at its peak, so y is near 3 + 4.375 = 7.375.
    world.StepSeconds(0.0625f, 0.0625f / 4);
    // A quarter of the first of two waves: (1 - 0.125) x 5 x sin(pi / 2).
    EXPECT_NEAR(root->transform()->localPosition().y, 3 + 0.875f * 5, 0.3f);
    world.StepSeconds(0.25f, 0.01f);
    EXPECT_FALSE(block->IsBouncing()) << "0.25 s";
    // The clock is at about 0.31 s here: the block no longer counts as bouncing, but the 0.5 s
    // shake has not run out. Another 0.3 s takes it past the end.
    world.StepSeconds(0.3f, 0.01f);
    EXPECT_FLOAT_EQ(root->transform()->localPosition().y, 3) << "back to its rest";
    block->ShakeRotate();
    EXPECT_TRUE(block->IsShaking());
    block->CancelDrag(true);
    EXPECT_FALSE(block->IsShaking()) << "resetting the springs stops every shake";
}

} // namespace

#include "engine/ui/Graphic.h"

namespace {

TEST(BlockFeedback, AFadedCellsBlockIsRepaintedEveryFrame) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RGB/YPB/BGY");
    world.StepSeconds(1.6f, 0.1f); // past the level's opening shine
    PZGameBlock* block = board->GetGridCell(1, 0)->block.Get();
    auto* image = block->gameObject()->AddComponent<Engine::Image>();
    board->HighlightTutorialGridCells(true, {board->GetGridCell(0, 0)});
    image->SetColor(Engine::Color::white());
    world.Step(1);
    EXPECT_FLOAT_EQ(image->color().g, 0.4f) << "the fade came back within a frame";
    board->HighlightTutorialGridCells(false, {});
    // Green 0.5 is neither the full 1 nor the faded 0.4, so a repaint of either kind would show.
    image->SetColor({1, 0.5f, 1, 1});
    world.Step(1);
    EXPECT_FLOAT_EQ(image->color().g, 0.5f) << "a cell neither highlighted nor faded is left alone";
}

} // namespace

namespace {

// A picture listed for the block's tint keeps the colour it had at the first repaint and takes the
// fade and the tint on every channel, alpha included, with or without a main picture.
TEST(BlockFeedback, AListedPictureTakesTheFadeAndTheTintOnEveryChannel) {
    struct Case {
        const char* name;
        bool faded, highlighted, mainImage;
        Engine::Color override;
        float sideScale;
        Engine::Color expected; // from its own (0.5, 1, 0.25, 0.8)
    };
    const Engine::Color white = Engine::Color::white();
    // The fade multiplies by 0.4 and the override works channel by channel, while the side's scale
    // leaves alpha out. The last case joins fade and override on alpha: 0.8 x 0.4 x 0.5 = 0.16.
    const Case cases[] = {
        {"plain", false, false, true, white, 1, {0.5f, 1, 0.25f, 0.8f}},
        {"faded", true, false, true, white, 1, {0.2f, 0.4f, 0.1f, 0.32f}},
        {"faded but highlighted", true, true, true, white, 1, {0.5f, 1, 0.25f, 0.8f}},
        {"half-clear override", false, false, true, {1, 0.5f, 1, 0.5f}, 1, {0.5f, 0.5f, 0.25f, 0.4f}},
        {"the other side's scale leaves alpha", false, false, true, white, 0.75f, {0.375f, 0.75f, 0.1875f, 0.8f}},
        {"faded, no main picture", true, false, false, {1, 1, 1, 0.5f}, 1, {0.2f, 0.4f, 0.1f, 0.16f}},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        PZGameBoard* board = CollapseTest::BoardFromPicture("RGB/YPB/BGY");
        PZGameBlock* block = board->GetGridCell(1, 1)->block.Get();
        if (c.mainImage) {
            block->gameObject()->GetOrAddComponent<Engine::Image>();
        } else if (auto* own = block->gameObject()->GetComponent<Engine::Image>()) {
            Engine::Object::DestroyImmediate(own);
        }
        Engine::GameObject* badge = Engine::GameObject::Create("Badge", block->transform());
        auto* listed = badge->AddComponent<Engine::Image>();
        listed->SetColor({0.5f, 1, 0.25f, 0.8f});
        block->imagesToColorize = {listed};
        block->playerTurnColorScale = c.sideScale;
        board->GetGridCell(1, 1)->SetFaded(c.faded);
        board->GetGridCell(1, 1)->SetHighlighted(c.highlighted);
        block->SetSpriteColorOverride(c.override);
        // A second repaint working from the painted colour would fade twice: red would be 0.5 x
        // 0.4 x 0.4 = 0.08 instead of 0.2.
        block->SetSpriteColorOverride(c.override); // the recorded colour, not the painted one
        const Engine::Color got = listed->color();
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.name;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.name;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.name;
        EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << c.name;
    }
}

} // namespace
