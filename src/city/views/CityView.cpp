/*
 * Keeps the city's scene in step with its data, with one view per unique id for job houses and for
 * buildings on locked slots. Slot views register in Slots, and SetupBuildingsAndSlots then fills
 * Buildings; until that has worked, Update tries it again on each frame. Afterwards Update hands
 * out staggered refreshes and starts the sequence that plays finished constructions. Menus, deep
 * links and tutorial targets find their objects through the same two maps. Buildings are removed
 * by raising a city event, so the maps may change while a loop is calling out, and such loops work
 * on copies.
 */
#include "city/views/CityView.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "city/CityFeature.h"
#include "city/CityODBManager.h"
#include "city/JobHouseAutoClaimer.h"
#include "city/jobs/JobTypes.h"
#include "city/views/BuildingManager.h"
#include "city/views/BuildingMenuView.h"
#include "city/views/BuildingTextView.h"
#include "city/views/BuildingView.h"
#include "city/views/CityCamController.h"
#include "city/views/CityWalkers.h"
#include "city/views/NewBuildingPanel.h"
#include "city/views/SlotView.h"
#include "core/ScenicExtensions.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Application.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "navigation/DeepLinkHooks.h"
#include "navigation/MainMenuStackRoot.h"
#include "navigation/TopMenuController.h"
#include "navigation/loading/LoadingScreenController.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UIScreen.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/KQWaitIndicator.h"

using Orv::GameFeatures::CityFeature;
using OrvCore::eJobHouseState;
using OrvCore::eSlotStateParam;

namespace {

// The name the new-building screen is pushed under; AutoPanToBuildingMenu also looks for it in
// UIPrefabs::Paths first.
constexpr const char* kNewBuildingScreen = "UI_City_NewBuilding";
// How long a deep link waits for the way home before giving up.
constexpr float kHeadingHomeTimeout = 10.0f;

// Gives null when there is no city feature, so the result has to be tested before use.
CityFeature* City() { return CityFeature::HasInstance() ? CityFeature::Instance() : nullptr; }


} // namespace

// ---- life ------------------------------------------------------------------------------------------

void CityView::Awake() { OrvCore::Singleton<CityView>::Awake(); }

void CityView::Start() {
    // Drives the auto-claims every frame from now on.
    BuildingManager::Instance();
    // The building art; sprite requests made before it arrives wait for it.
    if (CityODBManager* art = CityODBManager::Instance()) {
        art->LoadCityAssetBundleAsync({}, {});
    }
    CityFeature* city = City();
    if (!city) {
        return;
    }
    // The listeners hold a Ref and test it on each call instead of capturing a bare this, so an
    // event that arrives after the view is gone does nothing.
    Engine::Ref<CityView> self(this);
    // The slotter in the event may hold other job houses than the ones the views were made from,
    // so the standing views are replaced and not just added to.
    slotterListener_ = city->EventManager.AddGotSlotterListener([self](const OrvCore::SlotterEventArgs& e) {
        if (self) {
            self->SetupBuildingsAndSlots(e.Slotter, true);
        }
    });
    // Nothing in the game raises the slot-clicked event today (a plot's tap opens the build menu
    // itself); a raiser gets the new-building panel for its slot.
    clickedListener_ = city->EventManager.AddSlotClickedListener([self](const OrvCore::SlotEventArgs& e) {
        if (self) {
            self->OnSlotClicked(e);
        }
    });
    unlockedListener_ = city->city.AddSlotsUnlockedListener([self](const std::vector<std::string>& slots) {
        if (self) {
            self->OnSlotsUnlocked(slots);
        }
    });
}

void CityView::OnSlotClicked(const OrvCore::SlotEventArgs& e) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // AutoPanToBuildingMenu fills the same key and adds a building id; without that id the panel
    // is told only which slot was chosen.
    info->Set("SlotId", e.SlotId);
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kNewBuildingScreen, info);
    }
}

void CityView::OnEnable() {
    // Jobs may have finished while the view was disabled, so they are queued for claiming on its
    // return. ToggleCanvas does the same for a canvas that was hidden while the view stayed
    // enabled.
    if (CityFeature* city = City(); city && city->AutoJobClaimer) {
        city->AutoJobClaimer->EnqeueFinishedJobs();
    }
}

void CityView::OnDestroy() {
    if (CityFeature* city = City()) {
        // An id below 0 stands for no registration. All three are set back to -1 below, so a
        // repeated call would remove nothing twice.
        if (slotterListener_ >= 0) {
            city->EventManager.RemoveGotSlotterListener(slotterListener_);
        }
        if (unlockedListener_ >= 0) {
            city->city.RemoveSlotsUnlockedListener(unlockedListener_);
        }
        if (clickedListener_ >= 0) {
            city->EventManager.RemoveSlotClickedListener(clickedListener_);
        }
    }
    clickedListener_ = slotterListener_ = unlockedListener_ = -1;
    CityWalkers::StopAll();
    OrvCore::Singleton<CityView>::OnDestroy();
}

void CityView::Update() {
    // Setup needs registered slots and an initialised feature manager, either of which may come
    // later than this view, so it is tried on each frame until it sets the flag.
    if (!initialized) {
        SetupBuildingsAndSlots(nullptr, true);
    }
    // Lists of unequal size mean that some finished construction has not had its effect yet. The
    // routine handle keeps a second sequence from starting beside a running one.
    if (IsCityInViewForInteraction() && !viewsToTrigger.empty() && triggerListsMade &&
        viewsToTrigger.size() != viewsTriggered.size() && !triggerViewsCo) {
        triggerViewsCo = StartRoutine(TriggerViewsSequence(), "TriggerViewsSequence");
    }
    // The handle of a finished sequence is dropped after the check above, so a new sequence starts
    // on the next frame at the earliest.
    if (triggerViewsCo && !triggerViewsCo->IsRunning()) {
        triggerViewsCo.reset();
    }
    UpdateBuildings();
}

// ---- maps ------------------------------------------------------------------------------------------

void CityView::RegisterSlot(const std::string& slotId, SlotView* slotView) { Slots[slotId].Reset(slotView); }

void CityView::UnRegisterSlot(const std::string& slotId) { Slots.erase(slotId); }

BuildingView* CityView::GetBuildingViewInSlot(const std::string& slotId) const {
    // The search covers placeholders on locked slots as well, since they stand in the same map as
    // real buildings.
    for (const auto& [uid, view] : Buildings) {
        if (view && view->SlotID() == slotId) {
            return view.Get();
        }
    }
    return nullptr;
}

// ---- setup -----------------------------------------------------------------------------------------

std::shared_ptr<Engine::Sprite> CityView::GetSlotTypeSprite(const std::string& name) const {
    // An exact name wins wherever it stands in the list, so the fallback is just remembered during
    // the loop and returned after it. The result is null when neither is there.
    std::shared_ptr<Engine::Sprite> fallback;
    for (const auto& sprite : SlotTypeSprites) {
        if (!sprite) {
            continue;
        }
        if (sprite->name == name) {
            return sprite;
        }
        if (!fallback && sprite->name == kSlotTypeFallbackSprite) {
            fallback = sprite;
        }
    }
    return fallback;
}

void CityView::SetupBuildingsAndSlots(OrvCore::JobHouseSlotter* slotter, bool reload) {
    // With no slots registered there is nowhere to put a building. The flag stays false, so Update
    // comes back to this.
    if (Slots.empty()) {
        return;
    }
    // A null slotter stands for the feature's own city, which is used only once the feature
    // manager reports that it is initialised.
    if (!slotter) {
        CityFeature* city = City();
        auto* features = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false);
        if (!city || !features || !features->IsInitialized()) {
            Engine::Debug::LogError("Error!! Job House Slotter is unavailable!!");
            return;
        }
        slotter = &city->city;
    }
    // Read before the flag is set below, because the walkers and the log entry belong to the first
    // setup alone.
    const bool first = !initialized;
    if (initialized && reload) {
        // The loop runs over a copy because RemoveBuilding raises an event whose listeners may
        // change Buildings. The clear afterwards matters too: a leftover entry would make
        // CreateNewBuildingAtSlot update the old view instead of making a new one.
        const auto old = Buildings;
        for (const auto& [uid, view] : old) {
            RemoveBuilding(uid);
        }
        Buildings.clear();
    }
    int disabled = 0;
    if (CityFeature* city = City()) {
        for (const auto& [slotId, view] : Slots) {
            OrvCore::SlotUpdateEventArgs args;
            args.SlotId = slotId;
            args.SlotObject = view.Get();
            // Being held is tested first, so a slot the player does not hold is disabled even if a
            // placeholder is going to stand on it. A held slot is hidden when a building occupies
            // it and active when it is free.
            if (!BuildingManager::IsSlotHeld(slotId)) {
                args.SlotState = eSlotStateParam::SLOT_DISABLED;
                ++disabled;
            } else if (slotter->GetSlotItemID(slotId)) {
                args.SlotState = eSlotStateParam::SLOT_HIDDEN;
            } else {
                args.SlotState = eSlotStateParam::SLOT_ACTIVE;
            }
            city->EventManager.FireEventSlotUpdated(args);
        }
    }
    for (const auto& house : slotter->jobHouses.JobHouses()) {
        const std::string uid = house->UniqueID.value_or("");
        // Without reload just the missing buildings are added, and standing ones keep their view.
        if (!reload && Buildings.count(uid)) {
            continue;
        }
        const std::optional<std::string> slotId = BuildingManager::GetSlotIdForBuildingUniqueId(uid);
        if (!slotId) {
            Engine::Debug::LogError("Error!! Unable to find the slot Id for building unique Id: " + uid);
            continue;
        }
        // The state follows from the current job: none is idle, a BuildJob is upgrading, and
        // another kind is a running job. The previous state is passed as NONE because a new view
        // has no earlier one.
        const Orv::Jobs::LatentJob* job = house->GetCurrentJob();
        const eJobHouseState state = !job ? eJobHouseState::JOBHOUSESTATE_IDLE
                                     : dynamic_cast<const Orv::Jobs::BuildJob*>(job)
                                         ? eJobHouseState::JOBHOUSESTATE_UPGRADING
                                         : eJobHouseState::JOBHOUSESTATE_JOB_RUNNING;
        CreateNewBuildingAtSlot(*slotId, house.get(), eJobHouseState::JOBHOUSESTATE_NONE, state);
    }
    for (const auto& [slotId, buildingId] : BuildingManager::GetBuildingsOnLockedSlots(false)) {
        // The building id plus the suffix serves as the placeholder's unique id. OnSlotsUnlocked
        // puts the same key together to remove the placeholder, so the two places have to agree.
        const std::string placeholder = buildingId + std::string(BuildingManager::kLockedSuffix);
        if (!reload && Buildings.count(placeholder)) {
            continue;
        }
        // The placeholder's job house stays out of the slot map; the view owns it.
        std::unique_ptr<OrvCore::JobHouse> house = slotter->jobHouses.CreateJobHouse();
        house->Populate(buildingId, 1, slotter->OwnerID.value_or(""), placeholder);
        OrvCore::JobHouse* kept = house.get();
        CreateNewBuildingAtSlot(slotId, kept, eJobHouseState::JOBHOUSESTATE_NONE, eJobHouseState::JOBHOUSESTATE_LOCKED);
        // The view takes over the house once it exists. If no view was made, for instance because
        // the slot is unknown, the house is destroyed at the end of this pass. Moving the
        // unique_ptr does not move the house itself, so the pointer already given to the view
        // stays valid.
        if (auto it = Buildings.find(placeholder); it != Buildings.end() && it->second) {
            it->second->placeholderHouse = std::move(house);
        }
    }
    // Set even if single buildings were skipped with an error above, so Update does not repeat the
    // whole setup on each frame because of them.
    initialized = true;
    if (first) {
        // The streets come alive with the city; the walkers go when the view does.
        CityWalkers::StartAll();
        Engine::Journey::Log("city ready slots " + std::to_string(Slots.size()) + " buildings " +
                             std::to_string(Buildings.size()) + " disabled " + std::to_string(disabled));
    }
}

void CityView::CreateNewBuildingAtSlot(const std::string& slotId, OrvCore::JobHouse* jobHouse,
                                       eJobHouseState currentState, eJobHouseState newState) {
    OrvCore::JobHouseEventArgs args;
    args.jobHouse = jobHouse;
    args.CurrentState = currentState;
    args.NewState = newState;
    CreateNewBuildingAtSlot(slotId, args);
}

void CityView::CreateNewBuildingAtSlot(const std::string& slotId, const OrvCore::JobHouseEventArgs& args) {
    if (!args.jobHouse) {
        return;
    }
    const std::string uid = args.jobHouse->UniqueID.value_or("");
    // One unique id, one view: a standing building takes the change itself.
    if (auto it = Buildings.find(uid); it != Buildings.end() && it->second) {
        it->second->OnJobHouseUpdated(args);
        return;
    }
    // The building's row may name a prefab of its own. If the custom list has none of that name
    // the default stays, and the list is searched only when a default is set.
    Engine::GameObject* prefab = buildingPrefab.Get();
    if (const OrvCore::JobHouseData* row = args.jobHouse->GetData();
        row && !row->p.empty() && prefab && row->p != prefab->name) {
        for (const auto& custom : customBuildingPrefabs) {
            if (custom && custom->name == row->p) {
                prefab = custom.Get();
                break;
            }
        }
    }
    auto slot = Slots.find(slotId);
    if (slot == Slots.end() || !slot->second) {
        Engine::Debug::LogError("Error!! Invalid Slot provided!");
        return;
    }
    if (!prefab) {
        Engine::Debug::LogError("Error!! No building template is set for " + uid + " in " + slotId);
        return;
    }
    Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(slot->second->gameObject(), prefab);
    copy->name = prefab->name + "_" + uid;
    copy->transform()->SetLocalScale(slot->second->transform()->lossyScale());
    copy->transform()->SetLocalPosition({0, 0, 0});
    copy->SetActive(true);
    auto* view = copy->GetComponent<BuildingView>();
    if (!view) {
        Engine::Debug::LogError("prefab is missing BuildingView component! " + prefab->name);
        return;
    }
    // The view gets its job house before it enters Buildings, so code that walks the map meets a
    // view that is already filled in.
    view->OnJobHouseUpdated(args);
    // A real building hides the plot's base, while a locked placeholder leaves it showing.
    if (args.NewState != eJobHouseState::JOBHOUSESTATE_LOCKED && slot->second->SlotBase) {
        slot->second->SlotBase->SetActive(false);
    }
    Buildings[uid].Reset(view);
}

void CityView::RemoveBuilding(const std::string& uniqueId) {
    // The removal is left to the event's listeners. This call itself neither destroys the view nor
    // erases its entry, which is why SetupBuildingsAndSlots still clears the map afterwards.
    if (CityFeature* city = City()) {
        city->EventManager.FireEventRemoveBuilding(uniqueId);
    }
}

void CityView::ClearActiveBuildingMenu() {
    // The reference can be null already if the menu was destroyed elsewhere; the reset below then
    // does no harm.
    if (BuildingMenuObj) {
        Engine::Object::Destroy(BuildingMenuObj.Get());
    }
    BuildingMenuObj.Reset();
}

void CityView::ClearVisibleVignette() {
    for (const auto& [uid, view] : Buildings) {
        BuildingTextView* label = view ? view->GetBuildingText() : nullptr;
        if (label && label->isVignetteShown()) {
            label->ToggleVignette(false, false);
        }
    }
}

void CityView::ToggleCanvas(bool enable) {
    for (const auto& c : toggleCanvases) {
        if (c) {
            c->SetActive(enable);
        }
    }
    if (canvas) {
        canvas->SetEnabled(enable);
    }
    if (enable) {
        if (CityFeature* city = City(); city && city->AutoJobClaimer) {
            city->AutoJobClaimer->EnqeueFinishedJobs();
        }
        // A negative count makes the next UpdateBuildings refresh all views at once. The increment
        // there brings it to 0, and the staggering goes on from that point.
        updateBuildingsCount = -1;
        // Another scene's camera may have drawn the pictures meanwhile.
        if (CityCamController::HasInstance() && CityCamController::Instance()->CityCamWorld) {
            Engine::ScreenCapture::SetWorldCamera(CityCamController::Instance()->CityCamWorld.Get());
        }
    }
}

void CityView::OnSlotsUnlocked(const std::vector<std::string>& slotIDs) {
    const auto placeholders = BuildingManager::GetBuildingsOnLockedSlots(true);
    bool removed = false;
    for (const std::string& slot : slotIDs) {
        auto it = placeholders.find(slot);
        // A placeholder goes only when a real building is now mapped to its slot. A slot that had
        // no placeholder, or has no building yet, is passed over.
        if (it == placeholders.end() || !BuildingManager::GetBuildingUniqueIdForSlotId(slot)) {
            continue;
        }
        RemoveBuilding(it->second + std::string(BuildingManager::kLockedSuffix));
        removed = true;
    }
    // One refresh serves the whole batch, however many placeholders were removed.
    if (removed) {
        StartRoutine(RefreshAfterUnlock(), "RefreshAfterUnlock");
    }
}

Engine::Routine CityView::RefreshAfterUnlock() {
    co_await Engine::WaitForSeconds{0.5f};
    // Without reload the standing views stay, and the real building comes in as a missing one
    // where its placeholder stood.
    SetupBuildingsAndSlots(nullptr, false);
}

// ---- the staggered refresh ---------------------------------------------------------------------------

int CityView::RefreshStride(int targetFrameRate, int buildingCount) {
    const double fps = targetFrameRate < 1 ? 30.0 : double(targetFrameRate);
    // Turns the longest allowed delay into whole frames. The 1e-6 keeps a product that falls a
    // hair below a whole number from being cut to one less. If the delay were 500 ms, 30 frames a
    // second would give 15.
    const int frames = int(std::trunc(fps * REFRESH_BUILDING_JOBS_DELAY_MAX_MILLIS / 1000.0 + 1e-6));
    // The stride stays within the number of buildings, because the counter in UpdateBuildings
    // wraps at that number. It is at least 1, because that method takes a remainder by it.
    return std::max(1, std::min(buildingCount, frames));
}

void CityView::UpdateBuildings() {
    CityFeature* city = City();
    if (Buildings.empty()) {
        return;
    }
    OrvCore::OrderedMap<OrvCore::JobHouseAvailability> availabilities;
    // Worked out once per call for all buildings. Without a city the list stays empty, and no view
    // is reported as upgradable.
    if (city) {
        availabilities = city->city.jobHouses.GetUpgradeAvailabilities(false);
    }
    const int count = int(Buildings.size());
    const int stride = RefreshStride(Engine::Application::targetFrameRate(), count);
    // OrvUpdate may lead to buildings being added or removed, which would upset a loop over the
    // map itself. The copied Refs stay usable, and a view destroyed meanwhile reads as null and is
    // skipped.
    std::vector<Engine::Ref<BuildingView>> snapshot;
    snapshot.reserve(Buildings.size());
    for (const auto& [uid, view] : Buildings) {
        snapshot.push_back(view);
    }
    for (int i = 0; i < int(snapshot.size()); ++i) {
        BuildingView* view = snapshot[i].Get();
        if (!view) {
            continue;
        }
        // OrvUpdate is called on each pass, but the refresh flag moves from view to view. With 6
        // buildings and a stride of 3, count 0 refreshes views 0 and 3, count 1 views 2 and 5, and
        // count 2 views 1 and 4.
        const bool refresh = updateBuildingsCount < 0 || (updateBuildingsCount + i) % stride == 0;
        bool upgradable = false;
        for (const auto& [uid, availability] : availabilities) {
            if (uid == view->UniqueId) {
                upgradable = availability.isAvailable() && availability.CanAfford();
                break;
            }
        }
        view->OrvUpdate(upgradable, refresh);
    }
    // Comparing with >= also brings the count back into range after buildings have been removed.
    if (++updateBuildingsCount >= count) {
        updateBuildingsCount = 0;
    }
}

// ---- finished constructions ------------------------------------------------------------------------------

void CityView::AddViewToTriggerEffects(BuildingView* view) {
    // Update starts no sequence before this flag is set, which the first call to add or remove a
    // view does.
    triggerListsMade = true;
    auto has = [view](const std::vector<Engine::Ref<BuildingView>>& list) {
        return std::any_of(list.begin(), list.end(), [view](const auto& v) { return v.Get() == view; });
    };
    // A building is queued once per sequence: one that has already played is not taken again until
    // both lists are cleared.
    if (!has(viewsToTrigger) && !has(viewsTriggered)) {
        viewsToTrigger.emplace_back(view);
    }
}

void CityView::RemoveViewFromTriggerEffects(BuildingView* view) {
    triggerListsMade = true;
    auto drop = [view](std::vector<Engine::Ref<BuildingView>>& list) {
        // Dead references go out along with the view, and from both lists, because Update and the
        // sequence compare the two sizes to tell whether something is left to play.
        std::erase_if(list, [view](const auto& v) { return !v || v.Get() == view; });
    };
    drop(viewsToTrigger);
    drop(viewsTriggered);
}

void CityView::ResetViewsToTrigger() {
    viewsToTrigger.clear();
    viewsTriggered.clear();
    // Stopping the routine also frees the input lock it may hold, and dropping the handle lets
    // Update start a new sequence later.
    if (triggerViewsCo) {
        StopRoutine(*triggerViewsCo);
        triggerViewsCo.reset();
    }
}

Engine::Routine CityView::TriggerViewsSequence() {
    co_await Engine::NextFrame{};
    // The wait has to come before the lock is taken. IsCityInViewForInteraction is false while
    // input is locked, so a sequence that already held the lock would wait for itself without end.
    while (!IsCityInViewForInteraction()) {
        co_await Engine::NextFrame{};
    }
    // Held by the routine's frame: released when the sequence ends or is stopped.
    InputLock::Scope lock;
    while (viewsToTrigger.size() != viewsTriggered.size()) {
        BuildingView* next = nullptr;
        // The list is read from the back, so the view queued last plays first, and one that joins
        // during the sequence comes next.
        for (auto it = viewsToTrigger.rbegin(); it != viewsToTrigger.rend(); ++it) {
            const bool played = std::any_of(viewsTriggered.begin(), viewsTriggered.end(),
                                            [&](const auto& v) { return v.Get() == it->Get(); });
            if (!played) {
                next = it->Get();
                break;
            }
        }
        if (!next) {
            break;
        }
        // The raw pointer may dangle once the routine has waited, so after the first wait the view
        // is reached through this Ref.
        Engine::Ref<BuildingView> view(next);
        if (TutorialHooks::IsFTUEComplete() && !TutorialHooks::IsAnyTutorialActive()) {
            // The flag is shared with the callback, so it stays valid even if the routine is
            // stopped before the callback runs. With autoSelect off, AutoPanToBuildingMenu opens
            // nothing and calls back before it returns, so the loop below ends at once.
            auto done = std::make_shared<bool>(false);
            AutoPanToBuildingMenu(next->SlotID().value_or(""), nullptr, [done] { *done = true; }, false);
            while (!*done) {
                co_await Engine::NextFrame{};
            }
        }
        if (view) {
            view->TriggerConstructionFinishEffects();
        }
        co_await Engine::WaitForSeconds{1.0f};
        // A view destroyed during the wait has already left both lists; a null entry in its place
        // would count as played and end the sequence before the others had theirs.
        if (view) {
            viewsTriggered.push_back(view);
        }
        co_await Engine::NextFrame{};
    }
    lock.Release();
    // Two empty lists have equal sizes, which keeps Update from starting over, and the same
    // building can be queued again for its next construction.
    viewsToTrigger.clear();
    viewsTriggered.clear();
}

bool CityView::IsCityInViewForInteraction() {
    // Each check can only rule interaction out, and a controller that has no instance does not
    // block. DeeplinkRoutine holds an input lock while it runs, so construction effects wait until
    // a deep link has ended.
    if (InputLock::IsLocked(false) || !MainMenuStackRoot::isTop()) {
        return false;
    }
    if (LoadingScreenController::HasInstance()) {
        return false;
    }
    if (DeepLinkHooks::JumpActive()) {
        return false;
    }
    if (UIManager::HasInstance() && UIManager::Instance()->isScreenBusy()) {
        return false;
    }
    if (KQWaitIndicator::HasInstance() &&
        (KQWaitIndicator::Instance()->Shown() || KQWaitIndicator::Instance()->ShownDarkPanel())) {
        return false;
    }
    return true;
}

// ---- move mode -----------------------------------------------------------------------------------------

namespace {
bool OnPermanentSlot(const std::optional<std::string>& slotId) {
    CityFeature* city = City();
    // A missing city, slot id, data manager or row gives false, so an unknown slot is treated as
    // one whose building can be moved.
    if (!city || !slotId || !city->city.slotterDataManager) {
        return false;
    }
    const OrvCore::SlotterData* row = city->city.slotterDataManager->GetSlotRow(*slotId);
    return row && row->Permanent();
}
} // namespace

bool CityView::IsPermanentSlot(const std::string& slotId) { return OnPermanentSlot(slotId); }

void CityView::IntoBuildingMoveMode(const std::string& movingSlotId) {
    for (const auto& [uid, view] : Buildings) {
        if (!view || view->IsLocked()) {
            continue;
        }
        // Locked placeholders were passed over above. Buildings on permanent slots are darkened
        // and the others blink, with the flag marking the one being moved; a building with no
        // known slot blinks as an ordinary one.
        const std::optional<std::string> slot = BuildingManager::GetSlotIdForBuildingUniqueId(uid);
        if (OnPermanentSlot(slot)) {
            view->SetBaseDarken(true);
        } else {
            view->StartBlink(slot && *slot == movingSlotId);
        }
    }
    if (ShowMoveBlackout) {
        ShowMoveBlackout->Play();
    }
}

void CityView::OutOfBuildingMoveMode(const std::vector<std::string>* slotsToPlayMoveFX) {
    for (const auto& [uid, view] : Buildings) {
        if (!view) {
            continue;
        }
        const std::optional<std::string> slot = BuildingManager::GetSlotIdForBuildingUniqueId(uid);
        // A null list means that no building plays the move effect.
        const bool listed = slotsToPlayMoveFX && slot &&
                            std::find(slotsToPlayMoveFX->begin(), slotsToPlayMoveFX->end(), *slot) !=
                                slotsToPlayMoveFX->end();
        // This also reaches views that did not blink, such as darkened ones. The darkening is
        // lifted below under the same two conditions that set it on the way in.
        view->StopBlink(listed);
        if (!view->IsLocked() && OnPermanentSlot(slot)) {
            view->SetBaseDarken(false);
        }
    }
    if (HideMoveBlackout) {
        HideMoveBlackout->Play();
    }
}

// ---- navigation ----------------------------------------------------------------------------------------------

void CityView::AutoPanToBuildingMenu(std::string slotID, const OrvCore::JobHouseData* jobHouseData,
                                     std::function<void()> completeCallback, bool autoSelect) {
    if (slotID.empty()) {
        slotID = kHQSlot;
    }
    if (autoSelect) {
        BuildingView* building = GetBuildingViewInSlot(slotID);
        CityFeature* city = City();
        // An occupied slot opens its building's menu, and the label is required because the menu
        // is set up with it. A free slot leads to the new-building panel, but only with a row of
        // level 1, since higher rows belong to a building that already stands.
        if (building && building->GetBuildingText()) {
            InstantiateBuildingMenuAtSlot(slotID);
        } else if (jobHouseData && jobHouseData->lvl == 1 && city && !city->city.GetSlotItemID(slotID)) {
            auto info = std::make_shared<UIScreen::ScreenInfo>();
            info->Set("SlotId", slotID);
            info->Set("JobHouseId", jobHouseData->bid);
            // The path table is checked first, so an unregistered screen ends in a warning instead
            // of a push.
            if (UIManager::HasInstance() && UIPrefabs::Paths.count(kNewBuildingScreen)) {
                UIManager::Instance()->QueuePush(kNewBuildingScreen, info);
            } else {
                Engine::Debug::LogWarning(std::string("city: no screen ") + kNewBuildingScreen + " for " + slotID);
            }
        } else {
            Engine::Debug::Log("auto panned to slot, expecting existing building but did not find BuildingTextView on it.");
        }
    }
    // Called in all cases, also when nothing could be opened or autoSelect is off.
    // TriggerViewsSequence waits for this call and would hang without it.
    if (completeCallback) {
        completeCallback();
    }
}

// Besides resolving the slot's building, this makes and keeps the building menu: the menu's own
// description has the city view open it, and nothing else in the game would.
void CityView::InstantiateBuildingMenuAtSlot(const std::string& slotId) {
    const std::optional<std::string> uid = BuildingManager::GetBuildingUniqueIdForSlotId(slotId);
    if (!uid) {
        Engine::Debug::LogError("Failed to find mapping of slot id and building instance!!");
        return;
    }
    auto it = Buildings.find(*uid);
    if (it == Buildings.end() || !it->second) {
        Engine::Debug::LogError("Error!! Cannot find the building Object for building id: " + *uid);
        return;
    }
    // One menu at a time: an open one goes first, and its building's label leaves the open-menu
    // look (name, highlight, hidden tip) as a close would.
    if (BuildingMenuObj) {
        if (auto* open = BuildingMenuObj->GetComponent<BuildingMenuView>()) {
            open->isClosing = true;
            // If the menu is reopened for the same building, its label keeps the open look,
            // because that label is handed to the new menu's Setup below.
            if (BuildingTextView* label = open->buildingTextView.Get(); label && label != it->second->GetBuildingText()) {
                label->ToggleName(false);
                label->ToggleVignette(false, false);
                label->isMenuOpen = false;
            }
        }
        ClearActiveBuildingMenu();
    }
    Engine::GameObject* parent = canvasRoot ? canvasRoot.Get() : gameObject();
    Engine::GameObject* menu = ScenicExtensions::InstantiateAsChild(parent, BuildingMenuView::Template());
    menu->name = "BuildingMenu_" + slotId;
    // A drag that starts on the menu stays there instead of reaching what lies behind it.
    if (!menu->GetComponent<PassDragToCameraZoomAndDrag>()) {
        menu->AddComponent<PassDragToCameraZoomAndDrag>();
    }
    menu->SetActive(true);
    // Recorded before Setup runs, so a call to ClearActiveBuildingMenu from there would find this
    // menu.
    BuildingMenuObj.Reset(menu);
    if (auto* view = menu->GetComponent<BuildingMenuView>()) {
        view->Setup(it->second->gameObject(), *uid, slotId, it->second->GetBuildingText());
    }
}

void CityView::DeeplinkToBuildingMenu(const std::string& slotID, const OrvCore::JobHouseData* jobHouseData) {
    if (!TopMenuController::HasInstance()) {
        return;
    }
    // Home is clicked first because the routine waits on isHeadingHome; started earlier, it could
    // find no trip under way and the city not on top, and give up. It runs on the top menu so that
    // it does not depend on this view, and it looks the city view up again at the end.
    TopMenuController::Instance()->OnClickHome();
    TopMenuController::Instance()->StartRoutine(DeeplinkRoutine(slotID, jobHouseData), "DeeplinkToBuildingMenu");
}

bool CityView::DeeplinkToIncreasedResult(std::string_view resultType) {
    CityFeature* city = CityFeature::Instance();
    const auto suggestion = city ? city->city.GetSuggestionForIncreasedResult(resultType, std::nullopt, 1)
                                 : std::nullopt;
    if (!suggestion) {
        Engine::Debug::LogWarning("no city building gives more " + std::string(resultType));
        return false;
    }
    Engine::Journey::Log("city lead " + suggestion->slotID + " " + (suggestion->row ? suggestion->row->ID() : ""));
    DeeplinkToBuildingMenu(suggestion->slotID, suggestion->row);
    // True means that the lead has started and not that it arrived, since DeeplinkRoutine can
    // still give up on the way.
    return true;
}

// The slot id is taken by value, so the routine's frame owns it across the waits. The row is a
// bare pointer and has to stay valid until the routine ends.
Engine::Routine CityView::DeeplinkRoutine(std::string slotID, const OrvCore::JobHouseData* jobHouseData) {
    // Released when the routine ends, however it ends.
    InputLock::Scope lock;
    float waited = 0;
    while (TopMenuController::HasInstance() && TopMenuController::Instance()->isHeadingHome) {
        if (waited >= kHeadingHomeTimeout) {
            Engine::Debug::LogWarning("city deep link: the way home did not finish; not leading to " + slotID);
            co_return;
        }
        // Unscaled time lets the timeout run out even while the game's time is slowed or paused.
        waited += Engine::Time::unscaledDeltaTime();
        co_await Engine::NextFrame{};
    }
    // The end of the trip does not prove an arrival, so the top of the stack and the view are
    // checked before anything is opened.
    if (!MainMenuStackRoot::isTop() || !CityView::HasInstance()) {
        Engine::Debug::LogWarning("city deep link: the way home was refused; not leading to " + slotID);
        co_return;
    }
    CityView::Instance()->AutoPanToBuildingMenu(slotID, jobHouseData, nullptr, true);
}

// ---- tutorial targets ------------------------------------------------------------------------------------------

Engine::GameObject* CityView::GetNextEmptyUnlockedSlotObject(const std::optional<std::string>& slotType) const {
    CityFeature* city = City();
    if (!city) {
        return nullptr;
    }
    for (const auto& slot : city->city.GetSlots()) {
        if (slotType && slot->SlotType() != *slotType) {
            continue;
        }
        if (slot->ItemID()) {
            continue;
        }
        // The first free slot of the wanted type decides. If it has no view the result is null,
        // and later slots are not tried.
        auto it = Slots.find(slot->SlotID());
        return it != Slots.end() && it->second ? it->second->gameObject() : nullptr;
    }
    return nullptr;
}

Engine::GameObject* CityView::GetNextSlotObject(const std::string& buildingId) const {
    CityFeature* city = City();
    if (!city) {
        return nullptr;
    }
    for (const auto& house : city->city.jobHouses.JobHouses()) {
        if (house->DataID == buildingId) {
            // With several buildings of the same id the first job house decides, even if it has no
            // view while a later one has.
            auto it = Buildings.find(house->UniqueID.value_or(""));
            return it != Buildings.end() && it->second ? it->second->gameObject() : nullptr;
        }
    }
    return nullptr;
}

bool CityView::IsTutorialTargetKind(const std::string& kind) {
    // These four kinds have to match the branches of TutorialTarget, which gives null for other
    // kinds.
    return kind == "EmptyCitySlot" || kind == "CitySlot" || kind == "ResourceButton" || kind == "BuildingTile";
}

Engine::GameObject* CityView::TutorialTarget(const std::string& kind, const std::string& target) const {
    if (kind == "EmptyCitySlot") {
        // An empty target accepts a slot of any type.
        return GetNextEmptyUnlockedSlotObject(target.empty() ? std::nullopt : std::optional<std::string>(target));
    }
    if (kind == "CitySlot") {
        return GetNextSlotObject(target);
    }
    if (kind == "BuildingTile") {
        // The tile can be found only through the new-building panel, so without that screen there
        // is nothing to point at and the result is null.
        auto* panel = UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<NewBuildingPanel>() : nullptr;
        return panel ? panel->FocusAndGetBuildingTileObject(target) : nullptr;
    }
    if (kind == "ResourceButton") {
        // The target is a building id here and not a slot id. The view, its label or the label's
        // button may each be missing, and the chain then ends in null.
        Engine::GameObject* building = GetNextSlotObject(target);
        const BuildingView* view = building ? building->GetComponent<BuildingView>() : nullptr;
        const BuildingTextView* label = view ? view->GetBuildingText() : nullptr;
        Engine::Button* button = label ? label->ResourceButton() : nullptr;
        return button ? button->gameObject() : nullptr;
    }
    return nullptr;
}
