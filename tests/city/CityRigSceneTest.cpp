// The city scene's camera rig and the touches over it: the world camera's rig, a building menu that
// keeps its drags from the city, and the reveal of a locked area when the headquarters reaches
// its level (the menu and label vignettes put away, the effect placed upright).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CityTesting.h"
#include "city/CityFeature.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/JobTypes.h"
#include "city/views/BuildingMenuView.h"
#include "city/views/BuildingTextView.h"
#include "city/views/BuildingView.h"
#include "city/views/CityCamController.h"
#include "city/views/CityView.h"
#include "city/views/CityZones.h"
#include "city/views/SlotView.h"
#include "city/views/UpgradeBuildingPanel.h"
#include "core/features/GameFeatureManager.h"
#include "engine/components/Camera.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Canvas.h"
#include "engine/util/Json.h"
#include "engine/util/Math.h"
#include "home/MenusFixture.h"
#include "session/economy/EconomyFixture.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

namespace {

using namespace MenusTest;
using namespace CityTesting;
using Orv::GameFeatures::CityFeature;

constexpr const char* kSlots = R"([
  {"id": "Slot_10_01", "t": "HQ", "g": "G10", "i": "BLD_HQ", "o": true, "p": true},
  {"id": "Slot_10_02", "t": "Production", "g": "G10", "o": true},
  {"id": "Slot_20_01", "t": "Production", "g": "G20"},
  {"id": "Slot_30_01", "t": "Production", "g": "G30"}
])";

std::string House(const std::string& uid, const std::string& building, int level) {
    return R"({"UniqueID": ")" + uid + R"(", "BaseDataID": ")" + building + R"(", "Level": )" +
           std::to_string(level) + R"(, "ActiveJobList": []})";
}

class CityRig : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        LoadJobs("[]");
        LoadBuildings(R"([
          {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME", "a": "BLD_HQ_01"},
          {"id": "BLD_HQ_2", "bid": "BLD_HQ", "lvl": 2, "t": "HQ", "nm": "!!BLD_HQ_NAME", "a": "BLD_HQ_02",
           "r": [{"t": "UnlockSlotGroup", "r": "G20"}]},
          {"id": "BLD_HQ_3", "bid": "BLD_HQ", "lvl": 3, "t": "HQ", "nm": "!!BLD_HQ_NAME", "a": "BLD_HQ_03",
           "r": [{"t": "UnlockSlotGroup", "r": "G30"}]},
          {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
           "a": "BLD_OilRig_01"}])");
        EconomyTest::Reload(CityDataManager::Instance(), kSlots);
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<CityFeature>());
        city = CityFeature::Instance();
        ASSERT_NE(city, nullptr);
        city->Initialize();
        city->city.Populate(Engine::Json::Parse(R"({"UniqueID": "S1", "OwnerID": "p1", "SlotDict": {
          "Slot_10_01": {"slot_type": "HQ", "item_id": "jh-1"},
          "Slot_10_02": {"slot_type": "Production", "item_id": "jh-2"}}})")
                                .as_object());
        SetHq(1);
        CityView::BuildScene();
        Frames(2);
        view = CityView::Instance();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        if (auto* features = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(features->gameObject());
        }
        CityDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    void SetHq(int level) {
        city->city.jobHouses.Populate(Engine::Json::Parse("[" + House("jh-1", "BLD_HQ", level) + "," +
                                                          House("jh-2", "BLD_Oil_Rig", 1) + "]")
                                          .as_array());
    }
    CityZoneEventTrigger* Zone(const std::string& group) const {
        if (!view->ZoneUnlocker) {
            return nullptr;
        }
        auto it = view->ZoneUnlocker->zoneDict.find(group);
        return it == view->ZoneUnlocker->zoneDict.end() ? nullptr : it->second.Get();
    }
    // Whether the slot's view shows its empty plot.
    bool PlotShown(const std::string& slot) const {
        auto it = view->Slots.find(slot);
        return it != view->Slots.end() && it->second && it->second->SlotBase &&
               it->second->SlotBase->activeSelf();
    }
    Engine::Camera* WorldCamera() const { return CityCamController::Instance()->CityCamWorld.Get(); }

    CityFeature* city = nullptr;
    CityView* view = nullptr;
};

TEST_F(CityRig, TheWorldCameraIsAnOrthographicRigWithTheScrollViewUnderIt) {
    Engine::Camera* camera = WorldCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_GT(camera->orthographicSize, 0);
    EXPECT_TRUE(camera->gameObject()->GetComponent<CameraZoomAndDrag>());
    EXPECT_TRUE(camera->gameObject()->GetComponentInChildren<CameraZoomAndDragScrollRect>(true));
}

// A drag that starts on an open building menu stays on the menu; the same drag on the ground moves
// the city.
TEST_F(CityRig, ADragOnTheBuildingMenuNeverMovesTheCity) {
    view->InstantiateBuildingMenuAtSlot("Slot_10_01");
    Frames(2);
    ASSERT_TRUE(view->BuildingMenuObj);
    auto* pass = view->BuildingMenuObj->GetComponent<PassDragToCameraZoomAndDrag>();
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->cityScrollRect.Get(),
              WorldCamera()->gameObject()->GetComponentInChildren<CameraZoomAndDragScrollRect>(true));

    Engine::GameObject* tile = nullptr;
    for (BuildingMenuItemView* item :
         view->BuildingMenuObj->GetComponentsInChildren<BuildingMenuItemView>(false)) {
        tile = item->gameObject();
        break;
    }
    ASSERT_NE(tile, nullptr) << "the menu shows its items";
    const auto from = Engine::Testing::ScreenPointOf(tile);
    ASSERT_TRUE(from);
    const Engine::Vector3 rest = WorldCamera()->transform()->position();
    Engine::Testing::Drag(*from, *from + Engine::Vector2{250, 0}, 10);
    Frames(2);
    EXPECT_EQ(WorldCamera()->transform()->position(), rest) << "the drag stayed on the menu";

    view->ClearActiveBuildingMenu();
    Frames(1);
    Engine::Testing::Drag(*from, *from + Engine::Vector2{250, 0}, 10);
    Frames(2);
    EXPECT_NE(WorldCamera()->transform()->position(), rest) << "on the ground the drag moves the city";
}

// The headquarters' level-up reveals the next locked area: at once the building menu closes and
// every label's vignette goes away, the open menu's building's and any other; the effect stands
// upright under its anchor.
TEST_F(CityRig, TheRevealPutsAwayMenuAndVignettesAndPlacesTheEffectUpright) {
    Engine::GameObject* zoneObject = Engine::GameObject::Find("Zone_G20");
    ASSERT_NE(zoneObject, nullptr);
    auto* zone = zoneObject->GetComponent<CityZoneEventTrigger>();
    ASSERT_TRUE(zone && zone->IsTextShown()) << "G20 is the next area to open";
    Engine::GameObject* effect = Engine::GameObject::Create("RevealFX");
    effect->SetActive(false);
    effect->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, 45));
    effect->transform()->SetLocalScale({3, 3, 3});
    zone->RevealFXPrefab.Reset(effect);

    view->InstantiateBuildingMenuAtSlot("Slot_10_01");
    BuildingTextView* label = view->GetBuildingViewInSlot("Slot_10_02")->GetBuildingText();
    ASSERT_NE(label, nullptr);
    // The label's template draws no highlight of its own: it gets one that fades in and out.
    Engine::GameObject* lit = ScreenLayout::Box("Vignette", label->transform(), {0, 0}, {100, 100});
    label->ShowVignetteTween.Reset(
        ScreenLayout::Fade(lit, label->transform(), "ShowVignette", true, 0.1f, false));
    label->HideVignetteTween.Reset(
        ScreenLayout::Fade(lit, label->transform(), "HideVignette", false, 0.1f, false));
    label->vignetteCancasGroup.Reset(lit->GetComponent<Engine::CanvasGroup>());
    label->vignetteCancasGroup->SetAlpha(0);
    label->ToggleVignette(true, true);
    Frames(12);
    ASSERT_TRUE(label->isVignetteShown());

    SetHq(2);
    Orv::Jobs::BuildJobEvent ev;
    ev.jobHouse = city->city.jobHouses.GetJobHouse("jh-1");
    ASSERT_NE(ev.jobHouse, nullptr);
    zone->OnBuildJobComplete(ev);
    Frames(12);
    EXPECT_FALSE(label->isVignetteShown()) << "the vignettes fade before the reveal's wait is over";
    world.StepSeconds(1.0f);
    EXPECT_FALSE(view->BuildingMenuObj);
    Engine::GameObject* copy = nullptr;
    for (Engine::Transform* child : zone->RevealFXAnchor->transform()->children()) {
        copy = child->gameObject();
    }
    ASSERT_NE(copy, nullptr) << "the effect plays under its anchor";
    const Engine::Quaternion rotation = copy->transform()->localRotation();
    EXPECT_NEAR(rotation.x, 0, 1e-5);
    EXPECT_NEAR(rotation.y, 0, 1e-5);
    EXPECT_NEAR(rotation.z, 0, 1e-5);
    EXPECT_NEAR(std::abs(rotation.w), 1, 1e-5);
    EXPECT_EQ(copy->transform()->localScale(), Engine::Vector3(1, 1, 1));
}

// The unlocker puts away the zones of the groups the player holds; a slot the slotter unlocks
// becomes an empty plot, or stays hidden under the building it already holds.
TEST_F(CityRig, TheUnlockerPutsAwayHeldGroupsAndTurnsUnlockedSlotsIntoPlots) {
    CityZoneEventTrigger* held = Zone("G10");
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->gameObject()->activeSelf());
    EXPECT_FALSE(held->ZoneCollider->enabled());
    EXPECT_FALSE(held->ZoneRenderer->enabled());
    ASSERT_NE(Zone("G20"), nullptr);
    EXPECT_TRUE(Zone("G20")->gameObject()->activeSelf());

    ASSERT_TRUE(view->Slots.count("Slot_20_01"));
    EXPECT_FALSE(PlotShown("Slot_20_01"));
    city->city.RaiseSlotsUnlockedEvent({"Slot_20_01"});
    Frames(2);
    EXPECT_TRUE(PlotShown("Slot_20_01")) << "an empty slot shows its plot";

    ASSERT_TRUE(view->Slots.count("Slot_10_02"));
    view->Slots["Slot_10_02"]->SlotBase->SetActive(true);
    city->city.RaiseSlotsUnlockedEvent({"Slot_10_02"});
    Frames(2);
    EXPECT_FALSE(PlotShown("Slot_10_02")) << "a slot with a building hides its plot";
}

// Only the group the next headquarters level opens shows its requirement; the one after stays
// quiet until then, also when another building's build job ends.
TEST_F(CityRig, OnlyTheNextGroupsZoneShowsItsRequirement) {
    CityZoneEventTrigger* next = Zone("G20");
    CityZoneEventTrigger* later = Zone("G30");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(later, nullptr);
    const auto check = [&](const char* when) {
        EXPECT_TRUE(next->IsTextShown()) << when;
        EXPECT_EQ(next->ZoneText->text(), "HQ Level 2") << when;
        EXPECT_TRUE(next->ZoneCollider->enabled()) << when;
        EXPECT_FALSE(later->IsTextShown()) << when;
        EXPECT_FALSE(later->ZoneCollider->enabled()) << when;
        EXPECT_TRUE(later->gameObject()->activeSelf()) << when;
    };
    check("at start");
    Orv::Jobs::BuildJobEvent ev;
    ev.jobHouse = city->city.jobHouses.GetJobHouse("jh-2"); // the oil rig
    ASSERT_NE(ev.jobHouse, nullptr);
    city->city.jobEventManager().RaiseEvent(ev);
    Frames(2);
    EXPECT_EQ(next->InitialHQLevel, 1) << "another building's level is not the headquarters'";
    check("after the oil rig's build job");
}

// The end of a reveal: the upgrade panel closes after the first second with the zone's text and
// collider, and the zone itself goes once the effect's time has run.
TEST_F(CityRig, TheRevealClosesTheUpgradePanelAfterASecondAndTheZoneAfterItsEffect) {
    UpgradeBuildingPanel::RegisterTemplate();
    CityZoneEventTrigger* zone = Zone("G20");
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(zone->IsTextShown());
    zone->RevealFXTime = 2.0f;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set(UpgradeBuildingPanel::infoSlotId, std::string("Slot_10_01"));
    info->Set(UpgradeBuildingPanel::infoUniqueId, std::string("jh-1"));
    info->Set(UpgradeBuildingPanel::infoPanelType, int(UpgradeBuildingPanel::PanelType::Upgrade));
    Push(UpgradeBuildingPanel::kShortName, info);
    ASSERT_NE(manager->TryGetScreen<UpgradeBuildingPanel>(), nullptr);

    SetHq(2);
    Orv::Jobs::BuildJobEvent ev;
    ev.jobHouse = city->city.jobHouses.GetJobHouse("jh-1");
    city->city.jobEventManager().RaiseEvent(ev);
    world.StepSeconds(0.8f);
    EXPECT_NE(manager->TryGetScreen<UpgradeBuildingPanel>(), nullptr) << "open through the first second";
    EXPECT_TRUE(zone->IsTextShown());
    world.StepSeconds(0.3f);
    Settle();
    EXPECT_EQ(manager->TryGetScreen<UpgradeBuildingPanel>(), nullptr);
    EXPECT_FALSE(zone->IsTextShown());
    EXPECT_FALSE(zone->ZoneCollider->enabled());
    EXPECT_FALSE(zone->ZoneRenderer->enabled());
    EXPECT_TRUE(zone->gameObject()->activeSelf()) << "the effect still plays";
    world.StepSeconds(1.6f);
    EXPECT_TRUE(zone->gameObject()->activeSelf()) << "before the effect's 2 s are over";
    world.StepSeconds(0.5f);
    EXPECT_FALSE(zone->gameObject()->activeSelf());
}

// Unlocking a whole zone at once puts it away and opens its slots; every zone away is all
// unlocked.
TEST_F(CityRig, UnlockingAZoneOpensItsSlotsUntilNoZoneIsLeft) {
    CityZoneUnlocker* unlocker = view->ZoneUnlocker.Get();
    ASSERT_NE(unlocker, nullptr);
    EXPECT_FALSE(unlocker->AllZonesUnlocked());
    unlocker->UnlockZone("G20");
    Frames(2);
    EXPECT_FALSE(Zone("G20")->gameObject()->activeSelf());
    EXPECT_FALSE(Zone("G20")->ZoneCollider->enabled());
    EXPECT_FALSE(Zone("G20")->ZoneRenderer->enabled());
    EXPECT_TRUE(PlotShown("Slot_20_01"));
    EXPECT_FALSE(unlocker->AllZonesUnlocked()) << "G30 is still covered";
    unlocker->UnlockZone("G30");
    Frames(2);
    EXPECT_TRUE(PlotShown("Slot_30_01"));
    EXPECT_TRUE(unlocker->AllZonesUnlocked());
}

// The unlocker starts in the scene's first frame, before the city view sets itself up in its
// first update: the held slots it switches then wait for the view, and are switched within a
// second of it, not at once.
TEST_F(CityRig, SlotsUnlockedBeforeTheViewIsSetUpAreSwitchedWithinASecondAfter) {
    ASSERT_TRUE(view->IsInitialized());
    ASSERT_TRUE(view->Slots.count("Slot_10_02"));
    view->Slots["Slot_10_02"]->SlotBase->SetActive(true);
    world.StepSeconds(0.8f);
    EXPECT_TRUE(PlotShown("Slot_10_02")) << "still waiting";
    world.StepSeconds(0.3f);
    EXPECT_FALSE(PlotShown("Slot_10_02")) << "the held slot is hidden under its building";
}

} // namespace
