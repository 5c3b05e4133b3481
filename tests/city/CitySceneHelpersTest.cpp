// Small pieces of the city scene: the scene's own event system gives way inside another scene,
// the demo tile follows its building, and plot pictures are found by name with the plain plot as
// the fallback.
#include <gtest/gtest.h>

#include <memory>

#include "city/views/CityCamController.h"
#include "city/views/CityDebugScript.h"
#include "city/views/CityView.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"

namespace {

// Runs small city components inside a test World and checks what one step, or one lookup, leaves
// behind. The first two tests build game objects by hand, wire the component's references
// themselves and then call Step, so the result comes from the component's own start or update
// code. The picture test needs no step, because GetSlotTypeSprite answers directly from the list
// it is given.
class CitySceneHelpers : public ::testing::Test {
protected:
    Engine::Testing::World world;
};

TEST_F(CitySceneHelpers, TheCitysOwnEventSystemGoesWhenTheCityIsLoadedIntoAnotherScene) {
    ASSERT_NE(Engine::SceneManager::GetActiveScene(), nullptr);
    // The check only means something while the active scene is not the city itself.
    ASSERT_NE(Engine::SceneManager::GetActiveScene()->name(), CityView::kSceneName);
    Engine::GameObject* events = Engine::GameObject::Create("CityEventSystem");
    // The Ref reads as empty once its object is destroyed, which the raw pointer could not show.
    Engine::Ref<Engine::GameObject> kept(events);
    Engine::GameObject* go = Engine::GameObject::Create("CityDebug");
    // Inactive until its field is set, so that the script finds EventSystemObject in place when it
    // is activated.
    go->SetActive(false);
    go->AddComponent<CityDebugScript>()->EventSystemObject.Reset(events);
    go->SetActive(true);
    world.Step();
    EXPECT_FALSE(kept);
}

TEST_F(CitySceneHelpers, TheDemoTileFollowsItsBuildingAfterItMoves) {
    auto* camera = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    auto* cameras = Engine::GameObject::Create("CityCameras")->AddComponent<CityCamController>();
    // One camera for both: the projection hands the position back unchanged.
    cameras->CityCamWorld.Reset(camera);
    cameras->CityCamUI.Reset(camera);
    Engine::GameObject* building = Engine::GameObject::Create("Building");
    auto* tile = Engine::GameObject::Create("DemoTile")->AddComponent<CityDemoBuildlingTileScript>();
    tile->Init(building);
    // Moved after Init, so a position copied once by Init would not pass.
    building->transform()->SetPosition({3, -2, 0});
    world.Step();
    EXPECT_EQ(tile->transform()->position(), (Engine::Vector3{3, -2, 0}));
}

TEST_F(CitySceneHelpers, APlotPictureIsFoundByNameElseThePlainPlot) {
    auto* view = Engine::GameObject::Create("CityView")->AddComponent<CityView>();
    EXPECT_EQ(view->GetSlotTypeSprite("SLOT_Storage"), nullptr) << "no pictures at all";
    auto storage = Engine::Sprite::Create("SLOT_Storage", {64, 64});
    auto plain = Engine::Sprite::Create(CityView::kSlotTypeFallbackSprite, {64, 64});
    // The leading null entry must be stepped over, not read for its name.
    view->SlotTypeSprites = {nullptr, storage, plain};
    EXPECT_EQ(view->GetSlotTypeSprite("SLOT_Storage"), storage);
    EXPECT_EQ(view->GetSlotTypeSprite("SLOT_Workshop"), plain);
    view->SlotTypeSprites = {storage};
    EXPECT_EQ(view->GetSlotTypeSprite("SLOT_Workshop"), nullptr);
}

} // namespace
