// The tutorial's follower keeps its object on the target and its children shown as the target's.
#include <gtest/gtest.h>

#include "core/features/FeatureGateDataManager.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/TableRows.h"
#include "tutorial/presentation/TutorialObjectFollower.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "ui/screens/ScreenLayout.h"

namespace {

// Position and child visibility are both refreshed at intervals, so after a change on the target
// the test steps 0.1 s before it expects the arrow to follow.
TEST(Follower, ItHidesItsChildrenWhileTheTargetIsHiddenAndMatchesThemOtherwise) {
    Engine::Testing::World world;
    Engine::GameObject* target = Engine::GameObject::Create("Target");
    Engine::GameObject::Create("Shown", target->transform());
    Engine::GameObject* hiddenPart = Engine::GameObject::Create("Hidden", target->transform());
    // Hidden by itself under a shown parent, which separates matching child by child from hiding
    // everything with the target.
    hiddenPart->SetActive(false);
    Engine::GameObject* arrow = Engine::GameObject::Create("Arrow");
    Engine::GameObject* first = Engine::GameObject::Create("First", arrow->transform());
    Engine::GameObject* second = Engine::GameObject::Create("Second", arrow->transform());
    target->transform()->SetPosition({100, 200, 0});
    auto* follower = arrow->AddComponent<TutorialObjectFollower>();
    // The offset is added to the target's position: (100 + 5, 200 - 5) gives (105, 195). No frame
    // has run when this is checked.
    follower->StartFollow(target, {5, -5}, 0, false);
    EXPECT_EQ(arrow->transform()->position(), Engine::Vector3(105, 195, 0))
        << "placed at once, with the offset";
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf()) << "child by child as the target's";

    target->transform()->SetPosition({0, 0, 0});
    // A single frame is shorter than the interval, so the arrow must still be at its old place.
    world.Step();
    EXPECT_EQ(arrow->transform()->position(), Engine::Vector3(105, 195, 0)) << "not before the interval";
    world.StepSeconds(0.1f);
    EXPECT_EQ(arrow->transform()->position(), Engine::Vector3(5, -5, 0));

    target->SetActive(false);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    // Showing the target again must bring the first child back, so hiding is not a one-way change.
    target->SetActive(true);
    world.StepSeconds(0.1f);
    EXPECT_TRUE(first->activeSelf());
}

// A highlight copy takes the target's sizes and scales part by part, its positions on the parts
// below the top (the top keeps the follow position), and its transparency without taking taps.
TEST(Follower, AHighlightCopyTakesTheTargetsLookPartByPart) {
    Engine::Testing::World world;
    // Builds a top box with one part of half its size, both with a canvas group. Target and copy
    // have the same shape, so their parts can be paired by position in the tree.
    auto tree = [](const char* name, Engine::Vector2 size, Engine::Vector2 childAt, float alpha) {
        Engine::GameObject* top = ScreenLayout::Box(name, nullptr, {0, 0}, size);
        Engine::GameObject* child = ScreenLayout::Box("Part", top->transform(), childAt, size * 0.5f);
        for (Engine::GameObject* go : {top, child}) {
            go->AddComponent<Engine::CanvasGroup>()->SetAlpha(alpha);
        }
        return top;
    };
    // The two trees differ in size, part position and alpha, and the part's scale is changed next,
    // so equal values later can only have been copied over.
    Engine::GameObject* target = tree("Target", {300, 100}, {40, 10}, 0.5f);
    target->transform()->GetChild(0)->SetLocalScale({2, 2, 1});
    target->transform()->SetPosition({100, 50, 0});
    Engine::GameObject* copy = tree("Copy", {10, 10}, {0, 0}, 1.0f);
    copy->AddComponent<TutorialObjectFollower>()->StartFollow(target, {0, 0}, 0, true);
    // Takes -1 for the top and otherwise a child index. The cast is needed because GetChild
    // returns a plain Transform.
    auto rect = [](Engine::GameObject* go, int child) {
        Engine::Transform* t = child < 0 ? go->transform() : go->transform()->GetChild(child);
        return dynamic_cast<Engine::RectTransform*>(t);
    };
    for (int part : {-1, 0}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(rect(copy, part)->sizeDelta(), rect(target, part)->sizeDelta());
        EXPECT_EQ(rect(copy, part)->localScale(), rect(target, part)->localScale());
    }
    // The top is compared by world position and the part by local position, because (40, 10) is
    // the part's place inside its parent.
    EXPECT_EQ(copy->transform()->position(), Engine::Vector3(100, 50, 0)) << "the top follows";
    EXPECT_EQ(rect(copy, 0)->localPosition(), rect(target, 0)->localPosition());
    // The argument includes inactive objects, so a hidden part could not escape the check.
    for (auto* group : copy->GetComponentsInChildren<Engine::CanvasGroup>(true)) {
        EXPECT_FALSE(group->blocksRaycasts());
        EXPECT_EQ(group->alpha(), 0.5f);
    }
}

// A pointer that follows a target drawn by another camera turns upside down: by where the target
// shows on the panel's canvas (low fifth) with the aspect gate off, by its animation with it on.
// On one camera it never turns.
TEST(Follower, APointerOverATargetLowOnTheScreenTurnsUpsideDown) {
    Engine::Testing::World world;
    Engine::Screen::SetResolution(1080, 1920);
    TutorialPanel::GetController();
    auto camera = [](const char* name, int layer, float x) {
        auto* c = Engine::GameObject::Create(name)->AddComponent<Engine::Camera>();
        c->orthographic = true;
        // The view is 10 units high, from -5 to 5, so -3.5 is at 0.15 of the height and -2.5 at
        // 0.25, one on either side of the fifth.
        c->orthographicSize = 5; // y -3 is a fifth of the way up
        c->cullingMask = 1 << layer;
        c->transform()->SetPosition(Engine::Vector3(x, 0, -10));
        return c;
    };
    camera("WorldCamera", 0, 0);
    // Draws just layer 5 and stands far off to the side, so a pointer on that layer is seen by a
    // different camera from a pointer on layer 0.
    camera("PointerCamera", 5, 1000);
    // With the gate off, height decides: -3.5 turns and -2.5 does not, even with animation 1. With
    // it on, animation 1 turns at any height tried, 4.0 included, and 0 and 2 do not. The layer 0
    // rows repeat a turning case on a single camera and stay upright.
    const struct {
        bool gate;
        int animation;
        float y;
        int pointerLayer;
        float scaleY;
    } cases[] = {
        {false, 0, -3.5f, 5, -1}, {false, 0, -2.5f, 5, 1}, {false, 1, -2.5f, 5, 1},
        {false, 0, -3.5f, 0, 1},  {true, 0, -3.5f, 5, 1},  {true, 1, -2.5f, 5, -1},
        {true, 1, 4.0f, 5, -1},   {true, 2, -3.5f, 5, 1},  {true, 1, -3.5f, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gate " << c.gate << " animation " << c.animation << " y " << c.y
                                          << " layer " << c.pointerLayer);
        // The gate table is rebuilt before the pointer starts to follow, because the turn is
        // checked straight after StartFollow without a frame in between.
        TableRows::Reload(FeatureGateDataManager::Instance(),
                          std::string(R"([{"id": "aspectPointer", "a": )") + (c.gate ? "true" : "false") +
                              R"(, "f": false}])");
        Engine::GameObject* target = Engine::GameObject::Create("Target");
        target->transform()->SetPosition({0, c.y, 0});
        Engine::GameObject* pointer = Engine::GameObject::Create("Pointer");
        pointer->layer = c.pointerLayer;
        pointer->AddComponent<TutorialObjectFollower>()->StartFollow(target, {0, 0}, c.animation, false);
        EXPECT_EQ(pointer->transform()->localScale(), Engine::Vector3(1, c.scaleY, 1));
        // Removed at once and not at the end of a frame, since no frame is stepped in this loop
        // and the pairs would otherwise pile up.
        Engine::Object::DestroyImmediate(pointer);
        Engine::Object::DestroyImmediate(target);
    }
    // The gates and the screen size are global, so both are put back for the tests that follow.
    FeatureGateDataManager::Instance().Unload();
    Engine::Screen::Reset();
}

} // namespace
