#include <gtest/gtest.h>

#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "tutorial/presentation/TutorialChevron.h"

namespace {

class ChevronTest : public ::testing::Test {
protected:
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
        for (Engine::Vector3 at :
             {Engine::Vector3(0, 0, 0), Engine::Vector3(200, 0, 0), Engine::Vector3(200, 300, 0)}) {
            Engine::GameObject* target = Engine::GameObject::Create("Target");
            target->transform()->SetPosition(at);
            targets.push_back(target);
        }
    }
    void TearDown() override { Engine::Time::SetTimeScale(1); }
    Engine::Vector3 Hand() const { return chevron->mainChevron->transform()->position(); }
    Engine::Testing::World world;
    TutorialChevron* chevron = nullptr;
    std::vector<Engine::GameObject*> targets;
};

TEST_F(ChevronTest, TheHandGlidesOnRealTimeWhileGameTimeIsStopped) {
    Engine::Time::SetTimeScale(0);
    chevron->Setup({targets[0], targets[1]}, false);
    world.StepSeconds(0.2f);
    EXPECT_GT(chevron->mainChevron->alpha(), 0.0f) << "fading in";
    world.StepSeconds(0.5f);
    EXPECT_GT(Hand().x, 0.0f) << "gliding";
    EXPECT_GT(chevron->echoRoot->transform()->childCount(), 1) << "a trail of echoes";
    world.StepSeconds(0.7f);
    EXPECT_EQ(chevron->targetIndex, 0) << "the next pass runs the other way";
    chevron->SetVisible(false);
    world.Step();
    EXPECT_EQ(chevron->echoRoot->transform()->childCount(), 0);
    EXPECT_EQ(chevron->mainChevron->alpha(), 0.0f);
}

TEST_F(ChevronTest, OneTargetDoesNotMoveAndTheFlagKeepsEveryPassOnTheFirstTwo) {
    chevron->Setup({targets[0]}, false);
    world.StepSeconds(1.0f);
    EXPECT_EQ(chevron->mainChevron->alpha(), 0.0f);
    EXPECT_EQ(chevron->echoRoot->transform()->childCount(), 0);
    chevron->Setup(targets, true);
    world.StepSeconds(3.0f);
    EXPECT_EQ(chevron->targetIndex, 1);
    EXPECT_EQ(Hand().y, 0.0f) << "never towards the third target";
}

TEST_F(ChevronTest, AVerticalSwipeTurnsTheUprightHandAQuarterTurn) {
    chevron->Setup({targets[1], targets[2]}, true);
    world.Step();
    EXPECT_FLOAT_EQ(chevron->uprightHandRoot->transform()->localEulerAngles().z, -90.0f);
    chevron->Setup({targets[0], targets[1]}, true);
    world.Step();
    EXPECT_FLOAT_EQ(chevron->uprightHandRoot->transform()->localEulerAngles().z, 0.0f);
}

TEST_F(ChevronTest, AnArrowLowOnTheScreenPointsTheOtherWay) {
    Engine::GameObject* arrowObject = Engine::GameObject::Create("Arrow");
    auto* arrow = arrowObject->AddComponent<TutorialArrow>();
    arrow->rotationOffsetRoot.Reset(Engine::GameObject::Create("Offset", arrowObject->transform()));
    for (auto [y, z] : {std::pair{-3.7f, 180.0f}, std::pair{-3.5f, 0.0f}}) {
        arrowObject->transform()->SetPosition(Engine::Vector3(0, y, 0));
        world.Step();
        EXPECT_FLOAT_EQ(arrow->rotationOffsetRoot->transform()->localEulerAngles().z, z) << y;
    }
}

} // namespace
