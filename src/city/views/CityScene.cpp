// The city scene's content: the view with its templates and effects, the world camera that shows
// the plots and buildings (taps reach them through its physics raycaster), the canvas of the
// building labels, and one slot view per row of the slot table.
#include <cmath>

#include "city/CityFeature.h"
#include "city/views/BuildingTextView.h"
#include "city/views/BuildingView.h"
#include "city/views/CityCamController.h"
#include "city/views/CityView.h"
#include "city/views/SlotView.h"
#include "ui/tweens/UITweenController.h"
#include "engine/components/Camera.h"
#include "engine/components/Physics.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/ScreenLayout.h"

using namespace ScreenLayout;

namespace {

// Plots stand in rows of three, a row per slot group, two world units apart.
constexpr float kColumnStep = 3.0f;
constexpr float kRowStep = 3.0f;
constexpr int kPerRow = 3;
// The labels' canvas reads world units as this many of its pixels.
constexpr float kPixelsPerUnit = 120.0f;

Engine::GameObject* Template(const std::string& name, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    go->SetActive(false);
    return go;
}

Engine::GameObject* BuildBuildingTemplate(Engine::Transform* parent) {
    Engine::GameObject* go = Template("Building", parent);
    auto* collider = go->AddComponent<Engine::BoxCollider>();
    collider->size = {2, 2, 1};
    Engine::GameObject* craft = Engine::GameObject::Create("CRAFTING", go->transform());
    craft->SetActive(false);
    auto* view = go->AddComponent<BuildingView>();
    view->craftVFX.Reset(craft);
    return go;
}

Engine::GameObject* BuildLabelTemplate(Engine::Transform* parent) {
    Engine::GameObject* go = Box("BuildingText", parent, {0, 0}, {320, 150});
    go->SetActive(false);
    // Labels never take a tap meant for the plot or building under them.
    go->AddComponent<Engine::CanvasGroup>()->SetBlocksRaycasts(false);
    auto* label = go->AddComponent<BuildingTextView>();
    // The name shows only while the building's menu is open.
    Engine::GameObject* name = Box("Name", go->transform(), {0, 50}, {320, 44});
    label->NameLabel.Reset(Label(name, "", 30));
    name->SetActive(false);
    Engine::GameObject* level = Box("Level", go->transform(), {0, 0}, {90, 50});
    Paint(level, Engine::Color(0.15f, 0.2f, 0.35f));
    label->LevelLabel.Reset(Label(Box("LevelText", level->transform(), {0, 0}, {90, 50}), "", 30));
    label->LevelParent.Reset(level);
    Engine::GameObject* bar = Box("ProgressBar", go->transform(), {0, -10}, {260, 36});
    Paint(bar, Engine::Color(0.1f, 0.1f, 0.1f));
    Engine::GameObject* fill = Box("Fill", bar->transform(), {0, 0}, {260, 36});
    Paint(fill, Engine::Color(0.3f, 0.8f, 0.3f));
    label->progressTrackRect.Reset(bar->GetComponent<Engine::RectTransform>());
    label->progressFillRect.Reset(fill->GetComponent<Engine::RectTransform>());
    label->TimerLabel.Reset(Label(Box("Timer", bar->transform(), {0, 0}, {260, 36}), "", 26));
    label->ProgressBarParent.Reset(bar);
    bar->SetActive(false);
    Engine::GameObject* resource = Box("Resource", go->transform(), {0, 60}, {80, 80});
    Paint(resource, Engine::Color(0.9f, 0.75f, 0.2f));
    resource->SetActive(false);
    label->resourceRoot.Reset(resource);
    return go;
}

} // namespace

void CityView::BuildScene() {
    Engine::GameObject* root = Engine::GameObject::Create("CityView");
    auto* view = root->AddComponent<CityView>();

    Engine::GameObject* cameraObject = Engine::GameObject::Create("CityCamWorld");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 8.0f;
    camera->depth = -1;
    cameraObject->AddComponent<Engine::PhysicsRaycaster>();
    cameraObject->AddComponent<CityCamController>()->CityCam.Reset(camera);

    // Under the home's own canvases.
    Engine::GameObject* canvasRoot = ScreenRoot("CityCanvas", -10);
    view->canvasRoot.Reset(canvasRoot);
    view->canvas.Reset(canvasRoot->GetComponent<Engine::Canvas>());
    view->toggleCanvases.emplace_back(canvasRoot);

    Engine::Transform* templates = Template("Templates", root->transform())->transform();
    view->buildingPrefab.Reset(BuildBuildingTemplate(templates));
    view->buildingTextPrefab.Reset(BuildLabelTemplate(templates));
    auto fx = [templates](const char* name) { return Engine::Ref<Engine::GameObject>(Template(name, templates)); };
    view->ConstructionStartFX = fx("FX_ConstructionStart");
    view->ConstructionStartFXHQ = fx("FX_ConstructionStartHQ");
    view->ConstructionActiveFX = fx("FX_ConstructionActive");
    view->ConstructionActiveFXHQ = fx("FX_ConstructionActiveHQ");
    view->ConstructionFinishFX = fx("FX_ConstructionFinish");
    view->ConstructionFinishFXHQ = fx("FX_ConstructionFinishHQ");

    Orv::GameFeatures::CityFeature* city =
        Orv::GameFeatures::CityFeature::HasInstance() ? Orv::GameFeatures::CityFeature::Instance() : nullptr;
    if (!city || !city->city.slotterDataManager) {
        return;
    }
    Engine::GameObject* map = Engine::GameObject::Create("CityMap");
    std::string group;
    int row = -1, column = 0;
    for (const OrvCore::SlotterData* slotRow : city->city.slotterDataManager->SlotRows()) {
        if (!slotRow) {
            continue;
        }
        if (slotRow->SlotGroupID() != group || column >= kPerRow) {
            group = slotRow->SlotGroupID();
            ++row;
            column = 0;
        }
        Engine::GameObject* slot = Engine::GameObject::Create(slotRow->ID(), map->transform());
        slot->transform()->SetPosition({(float(column) - 1) * kColumnStep, 3.0f - float(row) * kRowStep, 0});
        ++column;
        auto* collider = slot->AddComponent<Engine::BoxCollider>();
        collider->size = {2.5f, 2.5f, 0.5f};
        Engine::GameObject* base = Engine::GameObject::Create("SlotBase", slot->transform());
        auto* slotView = slot->AddComponent<SlotView>();
        slotView->SlotId = slotRow->ID();
        slotView->SlotBase.Reset(base);
    }
}

Engine::Vector2 CityView::LabelPosition(Engine::Vector3 world) {
    return {world.x * kPixelsPerUnit, world.y * kPixelsPerUnit + 100.0f};
}
