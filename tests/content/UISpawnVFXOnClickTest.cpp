// The tween group's effect spawner: a play puts the effect on the particle canvas.
#include <gtest/gtest.h>

#include "content/fx/ParticleCanvasController.h"
#include "content/fx/UISpawnVFXOnClick.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "ui/tweens/TweenGroupTesting.h"

using namespace Engine;
using namespace TweenGroupTest;

namespace {

TEST_F(GroupTest, PlayingSpawnsTheEffectOnTheParticleCanvas) {
    // The effect has a child so that the test can tell a layer set on the whole tree from one set
    // on the root only.
    Resources::RegisterTemplate("Tests/Sparkle", [] {
        auto* fx = GameObject::Create("Sparkle");
        GameObject::Create("Glow", fx->transform());
        return fx;
    });
    auto* canvasObject = UiObject("ParticleCanvas");
    canvasObject->layer = 5;
    auto* canvas = canvasObject->AddComponent<ParticleCanvasController>();
    auto* point = UiObject("SpawnPoint", canvasObject->transform());
    // The depth of 10 marks the spawn point, so the effect's position shows where it was taken
    // from.
    point->transform()->SetPosition({0, 0, 10});
    canvas->VFXSpawnPoint = point->transform();

    root = UiObject("group");
    // Kept off until the prefab is set, so the group and spawner wake fully configured.
    root->SetActive(false);
    auto* group = root->AddComponent<UITweenController>();
    auto* spawner = root->AddComponent<UISpawnVFXOnClick>();
    spawner->VFXPrefab = Resources::Load("Tests/Sparkle");
    root->SetActive(true);
    group->Play(false);

    GameObject* spawned = spawner->mSpawnedObject.Get();
    ASSERT_NE(spawned, nullptr);
    // The parent is the canvas object itself, while the position comes from the spawn point below
    // it.
    EXPECT_EQ(spawned->transform()->parent(), canvasObject->transform());
    EXPECT_FLOAT_EQ(spawned->transform()->position().z, 10.0f);
    EXPECT_EQ(spawned->layer, 5);
    EXPECT_EQ(spawned->transform()->GetChild(0)->gameObject()->layer, 5);
}

} // namespace
