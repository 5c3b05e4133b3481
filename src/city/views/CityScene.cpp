// The city scene's content: the view with its templates and effects, the world camera that shows
// the plots and buildings (taps reach them through its physics raycaster) with the scroll view the
// player drags, the UI camera and its canvas of building labels, the parallax layers behind the
// plots, and one slot view per row of the slot table.
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "city/CityFeature.h"
#include "city/CityODBManager.h"
#include "city/views/BuildingTextView.h"
#include "city/views/BuildingView.h"
#include "city/views/CityCamController.h"
#include "city/views/CityCollectPopup.h"
#include "city/views/CityView.h"
#include "city/views/CityWalkers.h"
#include "city/views/CityZones.h"
#include "city/views/SlotView.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/components/Physics.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/Selectable.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"

using namespace ScreenLayout;

namespace {

// Plots stand in rows of three, a row per slot group, two world units apart.
constexpr float kColumnStep = 3.0f;
constexpr float kRowStep = 3.0f;
constexpr int kPerRow = 3;
// Both cameras show this many world units above and below their centre.
constexpr float kViewHalfHeight = 8.0f;
// How far the city can be dragged from its rest, in world units each way.
constexpr Engine::Vector2 kScrollReach{6.0f, 5.0f};

Engine::GameObject* Template(const std::string& name, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    go->SetActive(false);
    return go;
}

Engine::SpriteQuad* FlatSprite(const std::string& name, Engine::Transform* parent, Engine::Vector2 size) {
    auto* quad = Engine::GameObject::Create(name, parent)->AddComponent<Engine::SpriteQuad>();
    quad->size = size;
    return quad;
}

Engine::GameObject* BuildBuildingTemplate(Engine::Transform* parent) {
    // No box on the building: its picture's touch area, fitted once the sprite shows, is what a
    // tap reaches, and it stands in front of the plot so the plot answers only beside it.
    Engine::GameObject* go = Template("Building", parent);
    Engine::GameObject* craft = Engine::GameObject::Create("CRAFTING", go->transform());
    craft->SetActive(false);
    auto* view = go->AddComponent<BuildingView>();
    view->craftVFX.Reset(craft);
    Engine::SpriteQuad* base = FlatSprite("Base", go->transform(), {2, 2});
    base->transform()->SetLocalPosition({0, 0, -0.3f});
    base->SetSharedMaterial(std::make_shared<Engine::Material>(Engine::Shader::Find("Standard")));
    view->BaseSpriteRenderer.Reset(base);
    auto darken = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    darken->name = "CityBuildingDarken";
    darken->SetColor("_Color", Engine::Color(0.45f, 0.45f, 0.45f));
    view->DarkenMaterial = darken;
    return go;
}

// The move mode's blink: a fill colour over the sprite by a ratio.
std::shared_ptr<Engine::Material> MakeBlinkMaterial() {
    std::shared_ptr<Engine::Shader> shader = Engine::Shader::Register("City/FillBlink");
    shader->properties = {"_FillRatio", "_FillColor", "_MainTex"};
    auto material = std::make_shared<Engine::Material>(shader);
    material->name = "CityBlink";
    return material;
}

// The two cameras under one object that the bottom menu switches, the world camera carrying the
// scroll view: dragging the city's ground moves the world camera against the finger.
void BuildCameras(CityView* view) {
    Engine::GameObject* cameras = Engine::GameObject::Create("CityCameras");
    auto* controller = cameras->AddComponent<CityCamController>();

    Engine::GameObject* worldObject = Engine::GameObject::Create("CityCamWorld", cameras->transform());
    worldObject->transform()->SetPosition({0, 0, -10});
    auto* world = worldObject->AddComponent<Engine::Camera>();
    world->orthographic = true;
    world->orthographicSize = kViewHalfHeight;
    world->depth = -1;
    worldObject->AddComponent<Engine::PhysicsRaycaster>();
    worldObject->AddComponent<CameraZoomAndDrag>();
    controller->CityCamWorld.Reset(world);
    Engine::ScreenCapture::SetWorldCamera(world);

    // Far off the plots, so that nothing of the city stands in the labels' view.
    Engine::GameObject* uiObject = Engine::GameObject::Create("CityCamUI", cameras->transform());
    uiObject->transform()->SetPosition({1000, 0, -10});
    auto* ui = uiObject->AddComponent<Engine::Camera>();
    ui->orthographic = true;
    ui->orthographicSize = kViewHalfHeight;
    controller->CityCamUI.Reset(ui);
    view->canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    view->canvas->SetWorldCamera(ui);

    // The ground the player drags: the viewport stands in the plots' plane, its collider behind
    // every plot so that a press on a plot still reaches the plot.
    Engine::GameObject* scrollObject = Engine::GameObject::Create("CityScroll", worldObject->transform());
    scrollObject->transform()->SetLocalPosition({0, 0, 10});
    auto* viewport = scrollObject->AddComponent<Engine::RectTransform>();
    const Engine::Vector2 viewSize{2 * kViewHalfHeight * world->aspect(), 2 * kViewHalfHeight};
    viewport->SetSizeDelta(viewSize);
    auto* ground = scrollObject->AddComponent<Engine::BoxCollider>();
    ground->center = {0, 0, 2};
    ground->size = {viewSize.x * 3, viewSize.y * 3, 0.1f};
    Engine::GameObject* contentObject = Engine::GameObject::Create("CityScrollContent", scrollObject->transform());
    auto* content = contentObject->AddComponent<Engine::RectTransform>();
    content->SetSizeDelta(viewSize + kScrollReach * 2.0f);
    auto* scroll = scrollObject->AddComponent<CameraZoomAndDragScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    scroll->movementType = Engine::ScrollRect::MovementType::Elastic;
    Engine::Ref<Engine::Transform> camera(worldObject->transform());
    Engine::Ref<Engine::RectTransform> moved(content);
    const Engine::Vector3 cameraRest = worldObject->transform()->position();
    scroll->onValueChanged.AddListener([camera, moved, cameraRest](Engine::Vector2) {
        if (camera && moved) {
            const Engine::Vector2 offset = moved->anchoredPosition();
            camera->SetPosition({cameraRest.x - offset.x, cameraRest.y - offset.y, cameraRest.z});
        }
    });
}

// Backdrops behind the plots, the farther one following the camera more closely.
void BuildParallaxLayers() {
    Engine::GameObject* layers = Engine::GameObject::Create("CityBackdrop");
    struct Layer {
        const char* name;
        float depth;
        Engine::Vector2 speed;
    };
    for (const Layer& layer : {Layer{"City_BG_Far", 9.0f, {0.6f, 0.5f}}, Layer{"City_BG_Near", 6.0f, {0.2f, 0.1f}}}) {
        Engine::SpriteQuad* quad = FlatSprite(layer.name, layers->transform(), {48, 32});
        // A backdrop names nothing a player could read on it.
        quad->gameObject()->name.clear();
        quad->transform()->SetPosition({0, 0, layer.depth});
        auto* scroller = quad->gameObject()->AddComponent<CityParallaxScroller>();
        scroller->relativeSpeedX = layer.speed.x;
        scroller->relativeSpeedY = layer.speed.y;
        if (CityODBManager* art = CityODBManager::Instance()) {
            art->LoadBuildingSprite(layer.name, quad, "", nullptr);
        }
    }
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
    Engine::GameObject* pulse = Box("FillPulse", bar->transform(), {0, 0}, {260, 36});
    Paint(pulse, Engine::Color(0.95f, 0.6f, 0.2f, 0.6f));
    pulse->SetActive(false);
    label->progressFillPulse.Reset(pulse);
    Engine::GameObject* icon = Box("ProgressIcon", bar->transform(), {-150, 0}, {44, 44});
    label->ProgressIcon.Reset(Paint(icon, Engine::Color::white()));
    // Each icon by the colour it mostly shows.
    const auto barIcon = ScreenLayout::ColourSprite;
    label->BuildingSprite = barIcon("UI_City_Bar_Build", Engine::Color(0.85f, 0.55f, 0.2f));
    label->CraftingSprite = barIcon("UI_City_Bar_Craft", Engine::Color(0.3f, 0.6f, 0.9f));
    label->TrainingSprite = barIcon("UI_City_Bar_Train", Engine::Color(0.4f, 0.75f, 0.35f));
    label->ForgingSprite = barIcon("UI_City_Bar_Forge", Engine::Color(0.75f, 0.35f, 0.3f));
    label->ProgressBarParent.Reset(bar);
    bar->SetActive(false);
    Engine::GameObject* resource = Box("Resource", go->transform(), {0, 60}, {80, 80});
    Paint(resource, Engine::Color(0.9f, 0.75f, 0.2f));
    resource->SetActive(false);
    label->resourceRoot.Reset(resource);
    // The bubble alone of the label takes a tap: it collects what is ready.
    auto* tipGroup = resource->AddComponent<Engine::CanvasGroup>();
    tipGroup->SetIgnoreParentGroups(true);
    tipGroup->SetBlocksRaycasts(true);
    Engine::GameObject* collect = Box("CollectButton", resource->transform(), {0, 0}, {80, 80});
    Paint(collect, Engine::Color(0, 0, 0, 0));
    collect->AddComponent<Engine::Button>()->onClick.AddPersistentListener(label, "OnClickCollectNow");
    // How many repeats of a craft are done, over the bubble's corner.
    Engine::GameObject* badge = Box("StackBubble", resource->transform(), {32, 32}, {30, 30});
    label->stackSpawner.Reset(badge->AddComponent<StackBubbleSpawner>());
    badge->SetActive(false);
    label->ShowResourceTipTween.Reset(Scale(resource, go->transform(), "ShowResourceTip", 0.0f, 1.0f, 0.15f));
    label->HideResourceTipTween.Reset(Scale(resource, go->transform(), "HideResourceTip", 1.0f, 0.0f, 0.1f));
    // A full store answers a tap with a short swell of the bubble.
    label->ResourceTipErrorTween.Reset(
        Scale(resource, go->transform(), "ResourceTipError", 1.3f, 1.0f, 0.25f));
    label->ShowNameTween.Reset(Fade(name, go->transform(), "ShowName", true, 0.15f, false));
    label->HideNameTween.Reset(Fade(name, go->transform(), "HideName", false, 0.15f, false));
    // Where the menu ring and the name stand beside the building, the headquarters' farther out;
    // they close in as the city camera zooms out.
    auto anchor = [go](const char* name, Engine::Vector3 at) {
        Engine::GameObject* point = Engine::GameObject::Create(name, go->transform());
        point->transform()->SetLocalPosition(at);
        return Engine::Ref<Engine::Transform>(point->transform());
    };
    label->AnchorRight = anchor("AnchorRight", {160, 0, 0});
    label->AnchorHead = anchor("AnchorHead", {0, 120, 0});
    label->AnchorRightHQ = anchor("AnchorRightHQ", {240, 0, 0});
    label->AnchorHeadHQ = anchor("AnchorHeadHQ", {0, 180, 0});
    label->VignetteScaleOffset = anchor("VignetteScaleOffset", {0, 0, 0});
    // The highlight behind the building while its menu is open: first in the label, so every
    // other part draws over it; shown at alpha 0 until its fade brings it in.
    label->VignetteScaleOffset->SetAsFirstSibling();
    Engine::GameObject* vignette = Box("Vignette", label->VignetteScaleOffset.Get(), {0, 0}, {360, 300});
    Paint(vignette, Engine::Color(1.0f, 0.95f, 0.7f, 0.45f));
    label->vignetteRoot.Reset(vignette);
    label->ShowVignetteTween.Reset(Fade(vignette, go->transform(), "ShowVignette", true, 0.2f, false));
    label->HideVignetteTween.Reset(Fade(vignette, go->transform(), "HideVignette", false, 0.2f, false));
    label->vignetteCancasGroup.Reset(vignette->GetComponent<Engine::CanvasGroup>());
    label->vignetteCancasGroup->SetAlpha(0);
    label->zoomAdjustCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    label->collectOilSound = Engine::AudioClip::Named("SFX_City_CollectOil");
    label->collectCurrencySound = Engine::AudioClip::Named("SFX_City_CollectCurrency");
    label->collectSupplySound = Engine::AudioClip::Named("SFX_City_CollectSupply");
    return go;
}

// A zone over one slot group's row: its cover, its touch area in front of the plots and the
// requirement text on the city's canvas.
void BuildZone(const std::string& groupId, float y, Engine::Transform* parent, CityView* view) {
    Engine::GameObject* zone = Engine::GameObject::Create("Zone_" + groupId, parent);
    zone->transform()->SetPosition({0, y, -1});
    auto* collider = zone->AddComponent<Engine::BoxCollider>();
    collider->size = {3 * kColumnStep, kRowStep - 0.2f, 0.5f};
    // The zone's requirement is written on the city's canvas; its cover names nothing.
    Engine::SpriteQuad* cover = FlatSprite("", zone->transform(), {3 * kColumnStep, kRowStep - 0.2f});
    if (CityODBManager* art = CityODBManager::Instance()) {
        art->LoadBuildingSprite("City_Zone_Locked", cover, CityView::kSlotTypeFallbackSprite, nullptr);
    }
    Engine::GameObject* anchor = Engine::GameObject::Create("ZoneTextAnchor", zone->transform());
    auto* trigger = zone->AddComponent<CityZoneEventTrigger>();
    trigger->ZoneGroupID = groupId;
    trigger->ZoneCollider.Reset(collider);
    trigger->ZoneRenderer.Reset(cover);
    trigger->ZoneTextAnchor.Reset(anchor);
    trigger->RevealFXAnchor.Reset(anchor);
    Engine::GameObject* text = Box("ZoneText_" + groupId, view->canvasRoot->transform(), {0, 0}, {300, 60});
    text->AddComponent<Engine::CanvasGroup>()->SetBlocksRaycasts(false);
    trigger->ZoneText.Reset(Label(text, "", 34));
    text->SetActive(false);
}

// The walkers: the picture template, the model space far off the plots with its camera-rig
// template, and one loop of streets around the plots (the last waypoint closes the loop).
void BuildWalkers(Engine::Transform* templates, float top, float bottom) {
    Engine::GameObject* worldView = Engine::GameObject::Create("NPCWorldView");
    auto* pictures = worldView->AddComponent<NPCWorldView>();
    Engine::GameObject* picture = Template("CityWalker", templates);
    FlatSprite("", picture->transform(), {1.2f, 1.2f})
        ->SetSharedMaterial(std::make_shared<Engine::Material>(Engine::Shader::Find("Standard")));
    pictures->TankViewRTPrefab.Reset(picture);

    Engine::GameObject* space = Engine::GameObject::Create("NPCCameraSpace");
    space->transform()->SetPosition({-1000, 0, 0});
    auto* rigs = space->AddComponent<NPCCameraSpaceController>();
    Engine::GameObject* rig = Template("NPCCameraSet", templates);
    auto* set = rig->AddComponent<NPCCameraSet>();
    set->TankSpawnPoint.Reset(Engine::GameObject::Create("TankSpawnPoint", rig->transform())->transform());
    Engine::GameObject* camParent = Engine::GameObject::Create("TankCamParent", rig->transform());
    // The rig's camera looks at the model from above its side; each walker gets its own picture.
    Engine::GameObject* tankCam = Engine::GameObject::Create("TankCam", camParent->transform());
    const Engine::Vector3 eye{0, 2, -6};
    tankCam->transform()->SetLocalPosition(eye);
    tankCam->transform()->SetLocalRotation(
        Engine::Quaternion::LookRotation(set->TankSpawnPoint->localPosition() - eye));
    tankCam->AddComponent<Engine::Camera>()->fieldOfView = 30;
    set->TankCamParent.Reset(camParent->transform());
    rigs->NPCCamSetPrefab.Reset(rig);

    // In front of the plots' bases, so a walker passes over the streets between them.
    Engine::GameObject* streets = Engine::GameObject::Create("CityStreets");
    streets->transform()->SetPosition({0, 0, -0.5f});
    auto* navigator = streets->AddComponent<NPCWaypointNavigator>();
    // Outside the outer plots (one column step off the middle, 1.25 units wide each side).
    const float side = kColumnStep + 2.0f;
    const Engine::Vector2 corners[] = {{-side, top}, {side, top}, {side, bottom}, {-side, bottom}, {-side, top}};
    int index = 0;
    for (const Engine::Vector2 corner : corners) {
        Engine::GameObject* point = Engine::GameObject::Create("Waypoint_" + std::to_string(index++), streets->transform());
        point->transform()->SetLocalPosition({corner.x, corner.y, 0});
        point->AddComponent<NPCWaypoint>();
        navigator->waypoints.emplace_back(point->transform());
    }
}

} // namespace

void CityView::BuildScene() {
    // The city is always loaded beside the front end and uses the front end's input event system:
    // it makes none of its own for a CityDebugScript to put away. It stands no demo tile either.
    Engine::GameObject* root = Engine::GameObject::Create("CityView");
    auto* view = root->AddComponent<CityView>();

    // Under the home's own canvases.
    Engine::GameObject* canvasRoot = ScreenRoot("CityCanvas", -10);
    view->canvasRoot.Reset(canvasRoot);
    view->canvas.Reset(canvasRoot->GetComponent<Engine::Canvas>());
    view->toggleCanvases.emplace_back(canvasRoot);
    BuildCameras(view);
    BuildParallaxLayers();

    Engine::Transform* templates = Template("Templates", root->transform())->transform();
    view->buildingPrefab.Reset(BuildBuildingTemplate(templates));
    view->buildingTextPrefab.Reset(BuildLabelTemplate(templates));
    view->BlinkMaterial = MakeBlinkMaterial();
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
    // A zone over each slot group; the unlocker puts away those of groups the player holds.
    Engine::GameObject* zones = Engine::GameObject::Create("CityZones");
    zones->SetActive(false);
    auto* unlocker = zones->AddComponent<CityZoneUnlocker>();
    std::map<std::string, int> groupRows;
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
        groupRows.try_emplace(group, row);
        Engine::GameObject* slot = Engine::GameObject::Create(slotRow->ID(), map->transform());
        slot->transform()->SetPosition({(float(column) - 1) * kColumnStep, 3.0f - float(row) * kRowStep, 0});
        ++column;
        auto* collider = slot->AddComponent<Engine::BoxCollider>();
        collider->size = {2.5f, 2.5f, 0.5f};
        // The plot's base shows its slot type's sprite, else the plain plot.
        Engine::SpriteQuad* base = FlatSprite("SlotBase", slot->transform(), {2.5f, 2.5f});
        const OrvCore::SlotTypeData* type = city->city.slotTypeDataManager
                                                ? city->city.slotTypeDataManager->GetSlotTypeRow(slotRow->InitialSlotType())
                                                : nullptr;
        // The plot is named by its slot type's text (none without one).
        base->gameObject()->name = type ? OrvCore::OrvLocalization::Get(type->nm, "") : std::string();
        if (CityODBManager* art = CityODBManager::Instance()) {
            art->LoadBuildingSprite(type && !type->a.empty() ? type->a : std::string(kSlotTypeFallbackSprite), base,
                                    kSlotTypeFallbackSprite, nullptr);
        }
        auto* slotView = slot->AddComponent<SlotView>();
        slotView->SlotId = slotRow->ID();
        slotView->SlotBase.Reset(base->gameObject());
    }
    for (const auto& [groupId, groupRow] : groupRows) {
        BuildZone(groupId, 3.0f - float(groupRow) * kRowStep, zones->transform(), view);
    }
    (void)unlocker;
    zones->SetActive(true);
    // The shop building beside the plots: a tap collects the whole city's production.
    Engine::GameObject* shop = Engine::GameObject::Create("ShopBuilding", map->transform());
    shop->transform()->SetPosition({0, 3.0f - float(row + 1) * kRowStep, 0});
    // The shop's touch area follows the picture it shows (its view refits it on every change).
    auto* shopView = shop->AddComponent<CustomBuildingViewVRN>();
    shopView->BaseSpriteRenderer.Reset(
        FlatSprite(OrvCore::OrvLocalization::Get("!!CITY_SHOP_BUILDING"), shop->transform(), {2.5f, 2.5f}));
    Engine::GameObject* marker = Engine::GameObject::Create("CollectMarker", shop->transform());
    marker->transform()->SetLocalPosition({0, 1.5f, -0.1f});
    FlatSprite("", marker->transform(), {0.8f, 0.8f});
    marker->SetActive(false);
    shopView->CollectNotificationSprite.Reset(marker);
    BuildWalkers(templates, 3.0f + kRowStep * 0.5f, 3.0f - float(row + 1) * kRowStep - kRowStep * 0.5f);
}
