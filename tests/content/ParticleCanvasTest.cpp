// The particle canvas: what it spawns takes the default spawn point's depth and the canvas's
// layer and stays off while effects are disabled; a board position reaches the canvas through
// the same screen point of the canvas's own camera, and is kept when that camera is the board's.
#include <gtest/gtest.h>

#include "content/fx/ParticleCanvasController.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"

namespace {

class ParticleCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject* go = Engine::GameObject::Create("ParticleCanvas");
        go->layer = 5;
        canvas = go->AddComponent<ParticleCanvasController>();
        Engine::GameObject* point = Engine::GameObject::Create("VFXSpawnPoint", go->transform());
        point->transform()->SetPosition({0, 0, 7});
        canvas->VFXSpawnPoint = point->transform();
        elsewhere = Engine::GameObject::Create("Elsewhere", go->transform())->transform();
        elsewhere->SetPosition({3, 4, -2});
        effect = Engine::GameObject::Create("Spark");
        effect->layer = 0;
        Engine::GameObject::Create("Glow", effect->transform())->layer = 0;
    }
    Engine::Testing::World world;
    ParticleCanvasController* canvas = nullptr;
    Engine::Transform* elsewhere = nullptr;
    Engine::GameObject* effect = nullptr;
};

TEST_F(ParticleCanvas, SpawnedEffectsTakeTheSpawnDepthAndTheCanvasLayerAndStayOffWhenDisabled) {
    Engine::GameObject* spawned = canvas->SpawnVFX(effect, elsewhere);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->transform()->position(), (Engine::Vector3{3, 4, 7}));
    EXPECT_EQ(spawned->layer, 5);
    EXPECT_EQ(spawned->transform()->GetChild(0)->gameObject()->layer, 5);
    EXPECT_TRUE(spawned->activeSelf());
    Engine::GameObject* empty = canvas->SpawnEmptyVFX();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->name, "VFXObject");
    canvas->ForceDisableVFX = true;
    EXPECT_FALSE(canvas->SpawnVFX(effect)->activeSelf());
    EXPECT_FALSE(canvas->SpawnEmptyVFX()->activeSelf());
}

// An effect spawned at a tile belongs to the canvas: it stays where it was spawned when the tile
// moves on, and outlives the tile.
TEST_F(ParticleCanvas, SpawnedEffectsLeaveTheirSpawnPointForTheCanvas) {
    Engine::GameObject* tile = Engine::GameObject::Create("Tile");
    tile->transform()->SetPosition({-6, 2, 1});
    Engine::GameObject* spawned = canvas->SpawnVFX(effect, tile->transform());
    Engine::GameObject* empty = canvas->SpawnEmptyVFX(tile->transform());
    for (Engine::GameObject* go : {spawned, empty}) {
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->transform()->parent(), canvas->transform());
        EXPECT_EQ(go->transform()->position(), (Engine::Vector3{-6, 2, 7}));
    }
    tile->transform()->SetPosition({10, 10, 1});
    EXPECT_EQ(spawned->transform()->position(), (Engine::Vector3{-6, 2, 7}));
    const Engine::Ref<Engine::GameObject> kept(spawned);
    Engine::Object::Destroy(tile);
    world.Step(1);
    EXPECT_TRUE(kept);
}

TEST_F(ParticleCanvas, ABoardPositionIsCarriedThroughTheCanvasCamera) {
    auto* board = Engine::GameObject::Create("BoardCamera")->AddComponent<Engine::Camera>();
    board->cullingMask = 1 << 0;
    board->orthographic = true;
    board->orthographicSize = 5;
    const Engine::Vector3 at{1, 2, 0};
    // Without a camera for the canvas: the board camera's screen point at the canvas's depth.
    const Engine::Vector3 screen = board->WorldToScreenPoint(at);
    EXPECT_EQ(canvas->GetProjectedGemUIPos(at, board), (Engine::Vector3{screen.x, screen.y, 0}));
    // The board camera that also renders the canvas keeps the position.
    board->cullingMask = -1;
    EXPECT_EQ(canvas->GetProjectedGemUIPos(at, board), at);
    // Another camera for the canvas: back to the world through its own view of that screen point.
    board->cullingMask = 1 << 0;
    auto* ui = Engine::GameObject::Create("CanvasCamera")->AddComponent<Engine::Camera>();
    ui->cullingMask = 1 << 5;
    ui->orthographic = true;
    ui->orthographicSize = 10;
    const Engine::Vector3 carried = canvas->GetProjectedGemUIPos(at, board);
    const Engine::Vector3 back = ui->WorldToScreenPoint(carried);
    EXPECT_NEAR(back.x, screen.x, 1e-3f);
    EXPECT_NEAR(back.y, screen.y, 1e-3f);
    EXPECT_NE(carried, at);
    // The court's form takes the cameras it is given, the canvas camera by default.
    EXPECT_EQ(canvas->GetProjectedUIPosVRN(at, board, board), at);
    EXPECT_EQ(canvas->GetProjectedUIPosVRN(at, board), carried);
}

} // namespace
