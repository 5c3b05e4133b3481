/*
 * Drives each zone's label, collider and reveal from the level of the building its slot group
 * requires, and switches slot views on as slots are unlocked. A zone reads its requirement and the
 * current level in Refresh, then listens for build jobs; both paths end in UpdateZoneText, which
 * shows the label, hides it or starts the reveal. The unlocker indexes the zones by slot group,
 * registers itself with the city view so zones can find it, and reacts to unlocked slots and to
 * the arrival of slot data. Zones and unlocker keep listener handles, with -1 meaning not
 * registered, and give them back in OnDestroy. Routines and callbacks hold a Ref to their owner
 * and test it, because they can outlast the object.
 */
#include "city/views/CityZones.h"

#include <algorithm>

#include "city/CityFeature.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/Slotter.h"
#include "city/views/BuildingMenuView.h"
#include "city/views/CityCamController.h"
#include "city/views/CityLockedBuildingsPopup.h"
#include "city/views/CityView.h"
#include "city/views/SlotView.h"
#include "city/views/UpgradeBuildingPanel.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/util/Journey.h"
#include "engine/util/Math.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

using Orv::GameFeatures::CityFeature;

namespace {

constexpr const char* kMoveScreen = "UI_City_MoveBuilding";

CityFeature* City() { return CityFeature::HasInstance() ? CityFeature::Instance() : nullptr; }

// Looked up on every call, so a zone that runs before the unlocker has registered itself gets
// nullptr and has to cope without it.
CityZoneUnlocker* Unlocker() {
    if (!CityView::HasInstance() || !CityView::Instance()->ZoneUnlocker) {
        return nullptr;
    }
    return CityView::Instance()->ZoneUnlocker.Get();
}

} // namespace

// ---- one zone ----------------------------------------------------------------------------------------

int CityZoneEventTrigger::HQLevelRequirement() const {
    // Without a requirement row the result is 9999, so any lower InitialHQLevel keeps
    // UpdateZoneText out of its reveal branch.
    return JobHouseLevelRequired ? JobHouseLevelRequired->lvl : kNoRequirement;
}

std::optional<std::string> CityZoneEventTrigger::BuildingId() const {
    return JobHouseLevelRequired ? std::optional<std::string>(JobHouseLevelRequired->bid) : std::nullopt;
}

bool CityZoneEventTrigger::IsTextShown() const { return ZoneText && ZoneText->gameObject()->activeSelf(); }

void CityZoneEventTrigger::Awake() {
    if (!ZoneRenderer) {
        ZoneRenderer.Reset(gameObject()->GetComponentInChildren<Engine::Renderer>(true));
    }
}

void CityZoneEventTrigger::Start() { Refresh(); }

void CityZoneEventTrigger::Refresh() {
    CityFeature* city = City();
    if (!city) {
        return;
    }
    // An already unlocked group needs no listener and no requirement. The object itself stays
    // active here; the unlocker is what deactivates zones.
    if (city->city.IsSlotGroupUnlocked(ZoneGroupID)) {
        DisableText();
        return;
    }
    // Refresh can run many times, from Start and from each RefreshZones, so the handle check keeps
    // the zone to a single registration.
    if (listener_ < 0) {
        Engine::Ref<CityZoneEventTrigger> self(this);
        listener_ = city->city.jobEventManager().AddListener<Orv::Jobs::BuildJobEvent>(
            [self](const Orv::Jobs::BuildJobEvent& ev) {
                if (self) {
                    self->OnBuildJobComplete(ev);
                }
            });
    }
    JobHouseLevelRequired = BuildingDataManager::Instance().GetRequirementToUnlockSlotGroup(ZoneGroupID);
    if (JobHouseLevelRequired) {
        InitialHQLevel = city->city.jobHouses.GetHighestLevel(JobHouseLevelRequired->bid);
    }
    // The label lives under the canvas while the zone is locked. DisableText takes it back, and
    // OnDestroy has to allow for either parent.
    if (ZoneText && CityView::HasInstance() && CityView::Instance()->canvasRoot) {
        ZoneText->transform()->SetParent(CityView::Instance()->canvasRoot->transform(), false);
    }
    UpdateZoneText();
}

void CityZoneEventTrigger::OnDestroy() {
    if (CityFeature* city = City(); city && listener_ >= 0) {
        city->city.jobEventManager().RemoveListener<Orv::Jobs::BuildJobEvent>(listener_);
    }
    listener_ = -1;
    // A label still under the canvas would not go away with the zone's own hierarchy, so it is
    // destroyed explicitly. One that DisableText has already taken back goes with the zone.
    if (ZoneText && ZoneText->transform()->parent() != transform()) {
        Engine::Object::Destroy(ZoneText->gameObject());
    }
}

// With a requirement of 5, level 4 shows "HQ Level 5" if this group is the next to unlock.
// Reaching 5 while that label is showing starts the reveal. Every other case, such as a group that
// is not next or a level of 6, falls through to the end and hides label and collider.
void CityZoneEventTrigger::UpdateZoneText() {
    CityFeature* city = City();
    if (!city) {
        return;
    }
    const int required = HQLevelRequirement();
    if (InitialHQLevel < required) {
        // The search for the next group is given only the groups that have a zone; without an
        // unlocker the optional stays empty.
        std::optional<std::vector<std::string>> groups;
        if (CityZoneUnlocker* unlocker = Unlocker()) {
            groups = unlocker->ZoneGroups();
        }
        if (city->city.GetNextSlotGroupToUnlock(groups) == ZoneGroupID) {
            std::string text = OrvCore::OrvLocalization::Get("!!ZONE_HQ_REQUIREMENT");
            // An empty result or the key itself counts as a missing translation and gets the
            // English fallback.
            if (text.empty() || text == "!!ZONE_HQ_REQUIREMENT") {
                text = "HQ Level <val1>";
            }
            // The placeholder is six characters long, and only its first occurrence is replaced. A
            // translation without it is shown unchanged.
            if (const std::size_t at = text.find("<val1>"); at != std::string::npos) {
                text.replace(at, 6, std::to_string(required));
            }
            // Read before the label is switched on, so the log entry is written only when the
            // label goes from hidden to shown, not on every update.
            const bool wasShown = IsTextShown();
            UIUtils::SetText(ZoneText, text);
            UIUtils::SetShown(ZoneText ? ZoneText->gameObject() : nullptr, true);
            if (ZoneCollider) {
                ZoneCollider->SetEnabled(true);
            }
            if (ZoneRenderer) {
                ZoneRenderer->SetEnabled(true);
            }
            if (!wasShown) {
                Engine::Journey::Log("city zone " + ZoneGroupID + " shown " + std::to_string(required));
            }
            return;
        }
    } else if (InitialHQLevel == required && IsTextShown()) {
        // Further build events can arrive during the reveal. The flag is never cleared, so they
        // cannot start a second one, and the early return leaves label and collider for DoReveal
        // to remove.
        if (!revealing_) {
            revealing_ = true;
            if (CityZoneUnlocker* unlocker = Unlocker()) {
                unlocker->StartRoutine(DoReveal(), "ZoneReveal");
            } else {
                StartRoutine(DoReveal(), "ZoneReveal");
            }
        }
        return;
    }
    // The renderer is deliberately not touched on this path: a locked zone that is not next in
    // line keeps its cover but has no label and takes no taps.
    if (ZoneCollider) {
        ZoneCollider->SetEnabled(false);
    }
    UIUtils::SetShown(ZoneText ? ZoneText->gameObject() : nullptr, false);
}

void CityZoneEventTrigger::DisableText() {
    if (ZoneCollider) {
        ZoneCollider->SetEnabled(false);
    }
    if (ZoneRenderer) {
        ZoneRenderer->SetEnabled(false);
    }
    // Only the parent changes here; the label's own active flag stays as it was, which is why
    // DoReveal hides it separately.
    if (ZoneText) {
        ZoneText->transform()->SetParent(transform(), false);
    }
}

void CityZoneEventTrigger::OnBuildJobComplete(const Orv::Jobs::BuildJobEvent& ev) {
    const OrvCore::JobHouse* house = ev.jobHouse;
    // Only the required building changes the stored level, yet the zone is updated after every
    // build job, since the next group to unlock may have changed.
    if (house && BuildingId() && house->DataID == BuildingId()) {
        InitialHQLevel = house->Level;
    }
    UpdateZoneText();
}

// With the default RevealFXTime the whole sequence lasts about two seconds: one before the zone is
// cleared and one for the effect. After each wait the zone is tested again before any member is
// used.
Engine::Routine CityZoneEventTrigger::DoReveal() {
    Engine::Ref<CityZoneEventTrigger> self(this);
    if (CityView::HasInstance() && CityView::Instance()->BuildingMenuObj) {
        if (auto* menu = CityView::Instance()->BuildingMenuObj->GetComponent<BuildingMenuView>()) {
            menu->OnClickOutside(true);
        }
    }
    if (CityView::HasInstance()) {
        CityView::Instance()->ClearVisibleVignette();
    }
    co_await Engine::WaitForSeconds{1.0f};
    if (!self) {
        co_return;
    }
    if (UIManager::HasInstance()) {
        if (auto* panel = UIManager::Instance()->TryGetScreen<UpgradeBuildingPanel>()) {
            panel->Close();
        }
    }
    DisableText();
    UIUtils::SetShown(ZoneText ? ZoneText->gameObject() : nullptr, false);
    Engine::Journey::Log("city zone " + ZoneGroupID + " revealed");
    // Only the construction-finish sequence holds the input lock here, and it releases its own
    // scoped count when it is stopped: no count is released for it.
    if (CityView::HasInstance()) {
        CityView::Instance()->ResetViewsToTrigger();
    }
    if (RevealFXPrefab && RevealFXAnchor) {
        Engine::GameObject* fx = ScenicExtensions::InstantiateAsChild(RevealFXAnchor.Get(), RevealFXPrefab.Get());
        // Resetting the local transform puts the effect exactly on its anchor, whatever offset,
        // rotation or scale the prefab carries.
        fx->transform()->SetLocalPosition({0, 0, 0});
        fx->transform()->SetLocalRotation(Engine::Quaternion::identity());
        fx->transform()->SetLocalScale({1, 1, 1});
        fx->SetActive(true);
    }
    // This wait takes place even when no effect was created, so the zone's object always goes
    // inactive after the same delay.
    co_await Engine::WaitForSeconds{RevealFXTime};
    if (self) {
        gameObject()->SetActive(false);
    }
}

void CityZoneEventTrigger::LateUpdate() {
    if (!IsTextShown() || !ZoneTextAnchor || !CityCamController::HasInstance()) {
        return;
    }
    // The label is not a child of the anchor, so its canvas position is projected again from the
    // anchor's world position to follow the camera. IsTextShown has already established that
    // ZoneText is set.
    ZoneText->transform()->SetPosition(
        CityCamController::Instance()->GetProjectedUIPos(ZoneTextAnchor->transform()->position()));
}

void CityZoneEventTrigger::OnPointerClick(Engine::PointerEventData& eventData) {
    if (TutorialHooks::IsRestrictingOnPointerClick(eventData.dragging, gameObject())) {
        return;
    }
    if (UIManager::HasInstance()) {
        // While the move-building screen is on top, a tap on a zone does nothing.
        if (UIScreen* top = UIManager::Instance()->TopScreen(); top && top->m_PrefabShortName == kMoveScreen) {
            return;
        }
    }
    CityLockedBuildingsPopup::RaiseLockedBuildingsPopup(HQLevelRequirement(), ZoneGroupID);
}

// ---- the unlocker -------------------------------------------------------------------------------------------

std::vector<std::string> CityZoneUnlocker::ZoneGroups() const {
    std::vector<std::string> out;
    for (const auto& [group, zone] : zoneDict) {
        out.push_back(group);
    }
    return out;
}

void CityZoneUnlocker::Start() {
    if (CityView::HasInstance()) {
        CityView::Instance()->ZoneUnlocker.Reset(this);
    }
    for (auto* zone : gameObject()->GetComponentsInChildren<CityZoneEventTrigger>(true)) {
        // emplace keeps the first zone of a group. A duplicate is logged and stays out of the map,
        // so the unlocker never refreshes or deactivates it.
        if (!zoneDict.emplace(zone->ZoneGroupID, Engine::Ref<CityZoneEventTrigger>(zone)).second) {
            Engine::Debug::LogError("CityZoneUnlocker: two zones for slot group " + zone->ZoneGroupID);
        }
    }
    CityFeature* city = City();
    if (!city) {
        return;
    }
    Engine::Ref<CityZoneUnlocker> self(this);
    listener_ = city->city.AddSlotsUnlockedListener([self](const std::vector<std::string>& slots) {
        if (self) {
            self->UnlockSlots(slots);
        }
    });
    // The slot map may arrive after the scene: the zones are decided again when it does.
    slotterListener_ = city->EventManager.AddGotSlotterListener([self](const OrvCore::SlotterEventArgs&) {
        if (self) {
            self->RefreshZones();
        }
    });
    std::vector<std::string> held;
    for (const auto& slot : city->city.GetSlots()) {
        held.push_back(slot->SlotID());
    }
    UnlockSlots(held);
    InitZonesForUnlockedSlots(held);
}

void CityZoneUnlocker::RefreshZones() {
    CityFeature* city = City();
    if (!city) {
        return;
    }
    std::vector<std::string> held;
    for (const auto& slot : city->city.GetSlots()) {
        held.push_back(slot->SlotID());
    }
    // Zones of held slots are deactivated first, so the loop below refreshes only those still
    // standing.
    InitZonesForUnlockedSlots(held);
    for (const auto& [group, zone] : zoneDict) {
        if (zone && zone->gameObject()->activeSelf()) {
            zone->Refresh();
        }
    }
}

void CityZoneUnlocker::OnDestroy() {
    if (CityFeature* city = City()) {
        if (listener_ >= 0) {
            city->city.RemoveSlotsUnlockedListener(listener_);
        }
        if (slotterListener_ >= 0) {
            city->EventManager.RemoveGotSlotterListener(slotterListener_);
        }
    }
    listener_ = slotterListener_ = -1;
}

void CityZoneUnlocker::UnlockSlots(const std::vector<std::string>& slotIDs) {
    for (const std::string& id : slotIDs) {
        StartRoutine(UnlockSlot(id), "UnlockSlot");
    }
}

// One held slot is enough to remove the zone of its whole group. Slots without a data row are
// skipped, and two slots of the same group yield one entry.
void CityZoneUnlocker::InitZonesForUnlockedSlots(const std::vector<std::string>& slotIDs) {
    CityFeature* city = City();
    if (!city || !city->city.slotterDataManager) {
        return;
    }
    std::vector<std::string> groups;
    for (const std::string& id : slotIDs) {
        if (const OrvCore::SlotterData* row = city->city.slotterDataManager->GetSlotRow(id)) {
            if (std::find(groups.begin(), groups.end(), row->SlotGroupID()) == groups.end()) {
                groups.push_back(row->SlotGroupID());
            }
        }
    }
    for (const std::string& group : groups) {
        if (auto it = zoneDict.find(group); it != zoneDict.end() && it->second) {
            it->second->DisableText();
            it->second->gameObject()->SetActive(false);
        }
    }
}

void CityZoneUnlocker::UnlockZone(const std::string& zoneName) {
    if (auto it = zoneDict.find(zoneName); it != zoneDict.end() && it->second) {
        it->second->DisableText();
        it->second->gameObject()->SetActive(false);
    }
    CityFeature* city = City();
    if (!city || !city->city.slotterDataManager) {
        return;
    }
    for (const OrvCore::SlotterData* row : city->city.slotterDataManager->GetSlotsInGroup(zoneName)) {
        if (row) {
            StartRoutine(UnlockSlot(row->ID()), "UnlockSlot");
        }
    }
}

bool CityZoneUnlocker::AllZonesUnlocked() const {
    return std::none_of(zoneDict.begin(), zoneDict.end(),
                        [](const auto& entry) { return entry.second && entry.second->gameObject()->activeSelf(); });
}

std::vector<const OrvCore::SlotterData*> CityZoneUnlocker::GetUnlockedSlots(const std::string& zoneName) const {
    std::vector<const OrvCore::SlotterData*> out;
    CityFeature* city = City();
    if (!city || !city->city.slotterDataManager || !CityView::HasInstance()) {
        return out;
    }
    const auto& slots = CityView::Instance()->Slots;
    for (const OrvCore::SlotterData* row : city->city.slotterDataManager->GetSlotsInGroup(zoneName)) {
        // The test is whether the city view has an entry for the slot's ID; the state of that slot
        // is not consulted.
        if (row && slots.count(row->ID())) {
            out.push_back(row);
        }
    }
    return out;
}

// The ID is taken by value because the routine can wait long after the caller's list is gone; a
// reference would dangle.
Engine::Routine CityZoneUnlocker::UnlockSlot(std::string slotID) {
    while (!CityView::HasInstance() || !CityView::Instance()->IsInitialized()) {
        co_await Engine::WaitForSeconds{1.0f};
    }
    CityView* view = CityView::Instance();
    auto it = view->Slots.find(slotID);
    CityFeature* city = City();
    if (it == view->Slots.end() || !it->second || !city) {
        co_return;
    }
    // A slot that already holds a building has its plot hidden; an empty one becomes active.
    it->second->ToggleSlot(city->city.GetJobHouse(slotID) ? OrvCore::eSlotStateParam::SLOT_HIDDEN
                                                          : OrvCore::eSlotStateParam::SLOT_ACTIVE);
}
