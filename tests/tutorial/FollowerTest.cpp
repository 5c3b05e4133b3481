// The tutorial's follower keeps its object on the target and its children shown as the target's.
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "tutorial/presentation/TutorialObjectFollower.h"

namespace {

TEST(Follower, ItHidesItsChildrenWhileTheTargetIsHiddenAndMatchesThemOtherwise) {
    Engine::Testing::World world;
    Engine::GameObject* target = Engine::GameObject::Create("Target");
    Engine::GameObject::Create("Shown", target->transform());
    Engine::GameObject* hiddenPart = Engine::GameObject::Create("Hidden", target->transform());
    hiddenPart->SetActive(false);
    Engine::GameObject* arrow = Engine::GameObject::Create("Arrow");
    Engine::GameObject* first = Engine::GameObject::Create("First", arrow->transform());
    Engine::GameObject* second = Engine::GameObject::Create("Second", arrow->transform());
    target->transform()->SetPosition({100, 200, 0});
    auto* follower = arrow->AddComponent<TutorialObjectFollower>();
    follower->StartFollow(target, {5, -5}, 0, false);
    EXPECT_EQ(arrow->transform()->position(), Engine::Vector3(105, 195, 0)) << "placed at once, with the offset";
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf()) << "child by child as the target's";

    target->transform()->SetPosition({0, 0, 0});
    world.Step();
    EXPECT_EQ(arrow->transform()->position(), Engine::Vector3(105, 195, 0)) << "not before the interval";
    world.StepSeconds(0.1f);
    EXPECT_EQ(arrow->transform()->position(), Engine::Vector3(5, -5, 0));

    target->SetActive(false);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    target->SetActive(true);
    world.StepSeconds(0.1f);
    EXPECT_TRUE(first->activeSelf());
}

} // namespace
