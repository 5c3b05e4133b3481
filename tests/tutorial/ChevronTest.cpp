/*
 * Drives the swipe hint through a simulated world: a fixture hand-builds a chevron with its hand,
 * echo root and three targets, and the tests advance time and read back positions, alpha, rotation
 * and echo counts. Setup gives the hand its targets, later frames move it, and SetVisible or
 * StopMove ends the pass, so the checks depend on stepping the world in between. Two tests leave
 * the fixture's chevron aside and use a separate arrow and the tutorial panel's own hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "classic/board/driver/PZGame.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "tutorial/presentation/TutorialChevron.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "ui/tweens/UITweenController.h"

namespace {

class ChevronTest : public ::testing::Test {
protected:
    // The hand and the echo root are siblings under the chevron. The echo template stays inactive
    // and outside the echo root, so the root's child count is purely the number of live echoes.
    void SetUp() override {
        Engine::GameObject* root = Engine::GameObject::Create("Chevron");
        chevron = root->AddComponent<TutorialChevron>();
        Engine::GameObject* hand = Engine::GameObject::Create("Hand", root->transform());
        chevron->mainChevron.Reset(hand->AddComponent<Engine::CanvasGroup>());
        chevron->uprightHandRoot.Reset(Engine::GameObject::Create("Upright", hand->transform()));
        chevron->echoRoot.Reset(Engine::GameObject::Create("Echoes", root->transform()));
        Engine::GameObject* echo = Engine::GameObject::Create("Echo");
        Engine::GameObject::Create("Art", echo->transform());
        echo->SetActive(false);
        chevron->echoTemplate.Reset(echo);
        // An L-shaped path: the first two targets share y 0 and the last two share x 200. The
        // first pair therefore gives a horizontal swipe, the second a vertical one, and any move
        // towards the third shows up as a change in y.
        for (Engine::Vector3 at :
             {Engine::Vector3(0, 0, 0), Engine::Vector3(200, 0, 0), Engine::Vector3(200, 300, 0)}) {
            Engine::GameObject* target = Engine::GameObject::Create("Target");
            target->transform()->SetPosition(at);
            targets.push_back(target);
        }
    }
    // The time scale is static and would otherwise stay at 0 for later tests.
    void TearDown() override { Engine::Time::SetTimeScale(1); }
    Engine::Vector3 Hand() const { return chevron->mainChevron->transform()->position(); }
    Engine::Testing::World world;
    TutorialChevron* chevron = nullptr;
    std::vector<Engine::GameObject*> targets;
};

TEST_F(ChevronTest, TheHandGlidesOnRealTimeWhileGameTimeIsStopped) {
    Engine::Time::SetTimeScale(0);
    chevron->Setup({targets[0], targets[1]}, false);
    // The checkpoints add up: 0.2 s for the fade, 0.7 s for the glide and 1.4 s for the turn back,
    // all in real seconds because the scale is 0.
    world.StepSeconds(0.2f);
    EXPECT_GT(chevron->mainChevron->alpha(), 0.0f) << "fading in";
    world.StepSeconds(0.5f);
    EXPECT_GT(Hand().x, 0.0f) << "gliding";
    EXPECT_GT(chevron->echoRoot->transform()->childCount(), 1) << "a trail of echoes";
    world.StepSeconds(0.7f);
    EXPECT_EQ(chevron->targetIndex, 0) << "the next pass runs the other way";
    chevron->SetVisible(false);
    // The echoes and the alpha are read one frame after the hide.
    world.Step();
    EXPECT_EQ(chevron->echoRoot->transform()->childCount(), 0);
    EXPECT_EQ(chevron->mainChevron->alpha(), 0.0f);
}

TEST_F(ChevronTest, OneTargetDoesNotMoveAndTheFlagKeepsEveryPassOnTheFirstTwo) {
    chevron->Setup({targets[0]}, false);
    // The first test sees the hand within 0.2 s, so a full second without it shows that no pass
    // began.
    world.StepSeconds(1.0f);
    EXPECT_EQ(chevron->mainChevron->alpha(), 0.0f);
    EXPECT_EQ(chevron->echoRoot->transform()->childCount(), 0);
    chevron->Setup(targets, true);
    // Three seconds is over twice the 1.4 s by which the unflagged pass has turned round, yet the
    // index must still be 1.
    world.StepSeconds(3.0f);
    EXPECT_EQ(chevron->targetIndex, 1);
    EXPECT_EQ(Hand().y, 0.0f) << "never towards the third target";
}

TEST_F(ChevronTest, AVerticalSwipeTurnsTheUprightHandAQuarterTurn) {
    // From (200, 0) to (200, 300) is straight up, and the angle is expected as -90, not 270.
    chevron->Setup({targets[1], targets[2]}, true);
    world.Step();
    EXPECT_FLOAT_EQ(chevron->uprightHandRoot->transform()->localEulerAngles().z, -90.0f);
    // Back to a horizontal pair on the same hand: the angle must return to 0 and not build on the
    // previous turn.
    chevron->Setup({targets[0], targets[1]}, true);
    world.Step();
    EXPECT_FLOAT_EQ(chevron->uprightHandRoot->transform()->localEulerAngles().z, 0.0f);
}

TEST_F(ChevronTest, AnArrowLowOnTheScreenPointsTheOtherWay) {
    Engine::GameObject* arrowObject = Engine::GameObject::Create("Arrow");
    auto* arrow = arrowObject->AddComponent<TutorialArrow>();
    arrow->rotationOffsetRoot.Reset(Engine::GameObject::Create("Offset", arrowObject->transform()));
    // The two heights bracket the switch point, which lies between -3.7 and -3.5. The same arrow
    // is moved, so the second case also proves that it turns back.
    for (auto [y, z] : {std::pair{-3.7f, 180.0f}, std::pair{-3.5f, 0.0f}}) {
        arrowObject->transform()->SetPosition(Engine::Vector3(0, y, 0));
        world.Step();
        EXPECT_FLOAT_EQ(arrow->rotationOffsetRoot->transform()->localEulerAngles().z, z) << y;
    }
}

// The panel's hand plays the swipe of its pass's direction, the bounds going to the pass that
// starts at them: [-45, 45) left to right, [45, 135) down to up, from 135 right to left, below -45
// up to down.
TEST_F(ChevronTest, ThePanelsHandPlaysTheSwipeOfItsDirection) {
    TutorialPanel* panel = TutorialPanel::GetController();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->chev);
    TutorialChevron& hand = *panel->chev;
    ASSERT_TRUE(hand.HandSwipingLRTween && hand.HandSwipingRLTween && hand.HandSwipingUDTween &&
                hand.HandSwipingDUTween);
    struct Case {
        float degrees;
        const Engine::Ref<UITweenController>& played;
    };
    // The cases sit one degree either side of the bounds, such as 44 and 46, and avoid the bounds
    // themselves.
    const Case cases[] = {
        {0, hand.HandSwipingLRTween},   {-44, hand.HandSwipingLRTween}, {44, hand.HandSwipingLRTween},
        {46, hand.HandSwipingDUTween},  {90, hand.HandSwipingDUTween},  {134, hand.HandSwipingDUTween},
        {136, hand.HandSwipingRLTween}, {180, hand.HandSwipingRLTween}, {-90, hand.HandSwipingUDTween},
        {-46, hand.HandSwipingUDTween}, {-179, hand.HandSwipingUDTween}};
    Engine::GameObject* from = Engine::GameObject::Create("From");
    Engine::GameObject* to = Engine::GameObject::Create("To");
    const UITweenController* groups[] = {hand.HandSwipingLRTween.Get(), hand.HandSwipingRLTween.Get(),
                                         hand.HandSwipingUDTween.Get(), hand.HandSwipingDUTween.Get()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // At 46 degrees the target lands on (208, 216), which is still just above the diagonal, so
        // rounding does not move a case into its neighbour.
        const float radians = c.degrees * 3.14159265f / 180.0f;
        // Rounded to whole units (and -0 made 0), so that 180 stays on the upper side of the cut at -180.
        to->transform()->SetPosition(Engine::Vector3(std::round(300 * std::cos(radians)) + 0.0f,
                                                     std::round(300 * std::sin(radians)) + 0.0f, 0));
        // The play counts run on from case to case, so the check compares differences.
        int before[4];
        for (int i = 0; i < 4; ++i) {
            before[i] = groups[i]->timesPlayed;
        }
        hand.Setup({from, to}, true);
        world.Step();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(groups[i]->timesPlayed - before[i], groups[i] == c.played.Get() ? 1 : 0) << i;
        }
        hand.StopMove();
    }
}

// A show waits while the classic board is between moves and applies on the first frame it is in
// play; a hide applies at once, ending the pass and its echoes.
TEST_F(ChevronTest, AShowWaitsForTheBoardToBeInPlayAndAHideDoesNot) {
    Engine::GameObject* shown = Engine::GameObject::Create("Visibility");
    shown->SetActive(false);
    chevron->visiblilityRoot.Reset(shown);
    PZGame* game = Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
    game->StopGame();
    chevron->SetVisible(true);
    world.Step(3);
    EXPECT_FALSE(shown->activeSelf()) << "held while the board is not in play";
    EXPECT_TRUE(chevron->needToSetVisible);
    game->SetPuzzleState(PZGame::PuzzleState::Play, false);
    world.Step();
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(chevron->needToSetVisible);

    chevron->Setup({targets[0], targets[1]}, false);
    world.StepSeconds(0.6f);
    // Without echoes at this point, the later count of 0 would prove nothing.
    ASSERT_GT(chevron->echoRoot->transform()->childCount(), 0);
    game->StopGame();
    chevron->SetVisible(false);
    // Read before any step, so the hide must have happened inside the call.
    EXPECT_FALSE(shown->activeSelf()) << "a hide does not wait for the board";
    EXPECT_FALSE(chevron->needToSetVisible);
    world.Step();
    EXPECT_EQ(chevron->echoRoot->transform()->childCount(), 0);
    const Engine::Vector3 stopped = Hand();
    world.StepSeconds(0.3f);
    EXPECT_EQ(Hand().x, stopped.x) << "the pass has ended";
    Engine::Object::Destroy(game->gameObject());
    world.Step();
}

} // namespace
