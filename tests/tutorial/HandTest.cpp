/*
 * Drives a TutorialHand through its cycle in a stepped test world and checks alpha, position,
 * direction and sounds at the turning points. A test calls Setup with its targets, then steps
 * until a condition holds. A destAlpha of 0 marks the start of the fade-out and an alpha of 0 its
 * end, so the waits have to follow the order of the cycle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "tutorial/presentation/TutorialHand.h"

namespace {

class HandTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject* object = Engine::GameObject::Create("Hand");
        object->AddComponent<Engine::Image>();
        hand = object->AddComponent<TutorialHand>();
        // Both are set here so that the 100-unit trip between the targets fits the 300-step limit
        // the tests wait for.
        hand->ACCELERATION = 200;
        hand->MAX_VELOCITY = 200;
        // The order counts: targets[0] stands at x = 0 and targets[1] at x = 100, and the tests
        // expect these positions.
        for (float x : {0.0f, 100.0f}) {
            Engine::GameObject* target = Engine::GameObject::Create("Target");
            target->transform()->SetPosition(Engine::Vector3(x, 0, 0));
            targets.push_back(target);
        }
    }
    float X() const { return hand->transform()->position().x; }
    // Steps until the hand's alpha reaches the value, at most the given seconds.
    bool UntilAlpha(float value, float seconds) {
        // The compare is exact, so it suits 0 and 1, where a fade ends, but not a value between
        // them that a step can jump over. The cast rounds the step limit down.
        return world.StepUntil([&] { return hand->alpha == value; },
                               static_cast<int>(seconds / Engine::Testing::World::kFrame));
    }
    Engine::Testing::World world;
    TutorialHand* hand = nullptr;
    std::vector<Engine::GameObject*> targets;
};

TEST_F(HandTest, TheHandFadesInSlidesFadesOutAndSlidesBack) {
    hand->Setup(targets, false);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(hand->alpha, 0.0f);
    ASSERT_TRUE(UntilAlpha(1, 1.5f));
    EXPECT_EQ(X(), 0.0f) << "no travel while fading in";
    ASSERT_TRUE(world.StepUntil([&] { return hand->destAlpha == 0; }, 300));
    EXPECT_EQ(X(), 100.0f) << "snapped onto the last target";
    ASSERT_TRUE(UntilAlpha(0, 1.5f));
    // Alpha has just reached 0; these steps let the hand turn round before its direction is read.
    world.Step(2);
    EXPECT_EQ(hand->currDir, -1) << "back the other way";
    EXPECT_EQ(X(), 100.0f);
    ASSERT_TRUE(UntilAlpha(1, 1.5f));
    ASSERT_TRUE(world.StepUntil([&] { return hand->destAlpha == 0; }, 300));
    EXPECT_EQ(X(), 0.0f);
}

// A target drawn by another camera than the hand is reached where that camera shows it: through
// the screen from the target's camera into the hand's.
TEST_F(HandTest, ATargetOfAnotherCameraIsReachedWhereItShowsOnScreen) {
    auto camera = [](const char* name, int layer, float x, float size) {
        auto* c = Engine::GameObject::Create(name)->AddComponent<Engine::Camera>();
        c->orthographic = true;
        c->orthographicSize = size;
        // One bit per camera: layer 0 gives mask 1 and layer 5 gives mask 32, so neither camera
        // draws the other's layer.
        c->cullingMask = 1 << layer;
        c->transform()->SetPosition(Engine::Vector3(x, 0, -10));
        return c;
    };
    camera("WorldCamera", 0, 0, 5);
    camera("HandCamera", 5, 1000, 10);
    hand->gameObject()->layer = 5;
    targets[0]->transform()->SetPosition(Engine::Vector3(1, 2, 0));
    hand->Setup({targets[0]}, false);
    // The target is 1 right of and 2 above a camera of size 5. At size 10 the same screen point is
    // 2 right and 4 up, and from the camera at x = 1000 that gives (1002, 4).
    EXPECT_NEAR(X(), 1002.0f, 1e-3f) << "twice as far from a camera that sees twice as much";
    EXPECT_NEAR(hand->transform()->position().y, 4.0f, 1e-3f);
    // Both on one camera's layer: the target's own position.
    hand->gameObject()->layer = 0;
    hand->Setup({targets[0]}, false);
    EXPECT_NEAR(X(), 1.0f, 1e-3f);
}

TEST_F(HandTest, PlayingForwardStartsAgainFromTheFirstTarget) {
    hand->Setup(targets, true);
    ASSERT_TRUE(world.StepUntil([&] { return hand->destAlpha == 0; }, 300));
    ASSERT_TRUE(UntilAlpha(0, 1.5f));
    world.Step(2);
    EXPECT_EQ(hand->currDir, 1);
    EXPECT_EQ(X(), 0.0f);
    // The new fade-in is already under way, so the restart needs no further call.
    EXPECT_EQ(hand->destAlpha, 1.0f);
}

TEST_F(HandTest, OneTargetFadesInAndOutInPlace) {
    hand->Setup({targets[1]}, false);
    ASSERT_TRUE(UntilAlpha(1, 1.5f));
    // Ten steps are enough because a single target leaves no distance to travel.
    ASSERT_TRUE(world.StepUntil([&] { return hand->destAlpha == 0; }, 10));
    EXPECT_EQ(X(), 100.0f);
    // Hidden just as the fade-out begins, when a visible hand's alpha would go on falling.
    hand->SetVisible(false);
    const float before = hand->alpha;
    world.Step(5);
    EXPECT_EQ(hand->alpha, before) << "a hidden hand stands still";
}

// The hand sounds once when it is set up, as it fades out after the last target, and at each
// restart.
TEST_F(HandTest, TheHandSoundsAtItsSetupItsLastTargetAndEachRestart) {
    auto clip = [](const char* name) { return std::make_shared<Engine::AudioClip>(Engine::AudioClip{name, 0.5f}); };
    hand->HandShowSoundOnce = clip("Hand_ShowOnce");
    hand->HandHideSound = clip("Hand_Hide");
    hand->HandShowSoundRepeat = clip("Hand_ShowRepeat");
    // The counter is static and may hold plays from earlier tests, so the difference is what gets
    // checked.
    const int before = OrvCore::OrvSoundPlayer::playCount();
    hand->Setup(targets, false);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "Hand_ShowOnce");
    ASSERT_TRUE(world.StepUntil([&] { return hand->destAlpha == 0; }, 300));
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "Hand_Hide");
    ASSERT_TRUE(UntilAlpha(0, 1.5f));
    world.Step(2);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "Hand_ShowRepeat");
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount() - before, 3);
}

} // namespace
