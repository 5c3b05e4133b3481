/*
 * Gives side-bar buttons their badge, attention effect and on-demand pictures, and runs the
 * coroutine that steps an icon through a list. StartCycle decides whether a new list runs now,
 * waits for the interval or is kept until the object is switched on. Cycle then walks the list and
 * asks the derived class to refresh the badge, load each icon and tell whether two entries look
 * different. Texture loads and tweens report through callbacks, which two helpers turn into
 * something a routine can await. The contract button instead swaps its art by the running
 * contract's state.
 */
#include "home/sidebar/SidebarButton.h"

#include <algorithm>

#include "content/OrvPrefabManager.h"
#include "content/OrvResourceManager.h"
#include "core/ScenicExtensions.h"
#include "core/features/FeatureGateManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/objects/Time.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "roster/boosts/BoostsStackCountManager.h"
#include "characters/CharacterItem.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/CashContracts.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/StackBubbleController.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

// Asks HasInstance first and gives null without a manager, so callers have to test the result.
OrvCore::OrvResourceManager* Resources() {
    return OrvCore::OrvResourceManager::HasInstance() ? OrvCore::OrvResourceManager::Instance() : nullptr;
}

// Plays the tween and waits until it has finished; nothing without one.
Engine::Routine PlayAndWait(UITweenController* tween) {
    if (!tween) {
        co_return;
    }
    // The flag is shared with the callback because the callback may run after this routine was
    // stopped and its frame is gone; a plain local would then be a dangling reference.
    auto done = std::make_shared<bool>(false);
    tween->PlayWithCallback([done] { *done = true; }, true);
    Engine::WaitUntil wait{[done] { return *done; }};
    co_await std::move(wait);
}

// Loads a loose texture into the icon and waits until the load reports back (at once when there
// is nothing to load, or, when checkIfLoadedFirst, when the icon already shows it).
Engine::Routine LoadIconAndWait(Engine::Image* icon, std::string path, bool checkIfLoadedFirst) {
    OrvCore::OrvResourceManager* resources = Resources();
    if (!icon || !resources || path.empty()) {
        co_return;
    }
    auto done = std::make_shared<bool>(false);
    const int id = resources->LoadOnDemandLooseTextureToImage(
        path, icon, {},
        [done](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) {
            *done = true;
        },
        false, true, {}, 0.0f, checkIfLoadedFirst);
    // An id of 0 or less is taken as no load under way, so the routine ends here and does not wait
    // for a callback.
    if (id <= 0) {
        co_return;
    }
    Engine::WaitUntil wait{[done] { return *done; }};
    co_await std::move(wait);
}

} // namespace

// ---- the base button ---------------------------------------------------------------------------

void SidebarButton::InstantiateFx() {
    if (!fxInstance && fxPrefab && fxAttachNode) {
        if (!isPrefabFixed) {
            // Set before the attempt, so the prefab is fixed at most once per button. If that
            // fails the prefab is dropped, and later calls skip the effect but still set the
            // alternative picture.
            isPrefabFixed = true;
            if (!OrvCore::OrvPrefabManager::FixPrefab(fxPrefab.Get())) {
                fxPrefab.Reset(nullptr);
            }
        }
        if (fxPrefab) {
            fxInstance.Reset(ScenicExtensions::InstantiateAsChild(fxAttachNode.Get(), static_cast<const Engine::GameObject*>(fxPrefab.Get())));
        }
    }
    if (spriteAlt && button) {
        if (auto* image = dynamic_cast<Engine::Image*>(button->targetGraphic())) {
            image->SetOverrideSprite(spriteAlt);
        }
    }
}

void SidebarButton::DestroyFx() {
    if (fxInstance) {
        Engine::Object::Destroy(fxInstance.Get());
        // Emptying the reference is what lets the next InstantiateFx create a new effect, as it
        // does nothing while one is held.
        fxInstance.Reset(nullptr);
    }
    if (button) {
        if (auto* image = dynamic_cast<Engine::Image*>(button->targetGraphic())) {
            image->SetOverrideSprite(nullptr);
        }
    }
}

void SidebarButton::SetStackCount(int count, bool processFX) {
    // The bubble controller and the spawner both return early, so processFX counts only for a
    // button that has neither.
    if (stackController) {
        stackController->SetStackCount(count, false);
        return;
    }
    if (stackSpawner) {
        stackSpawner->SetCount(count, false);
        return;
    }
    if (stackObject) {
        // A count of 3 shows "3", -1 shows "!", and 0 hides the badge and leaves its old text in
        // place.
        stackObject->SetActive(count != 0);
        if (count != 0 && stackCount) {
            stackCount->SetText(count < 0 ? std::string("!") : std::to_string(count));
        }
    }
    if (processFX) {
        if (count != 0) {
            // A virtual call: on the contract button it also loads the attract icon into the
            // effect.
            InstantiateFx();
        } else {
            DestroyFx();
        }
    }
}

void SidebarButton::LoadButtonImage(const std::string& path) {
    OrvCore::OrvResourceManager* resources = Resources();
    if (path == loadedButtonImagePath || !spriteImage || !resources) {
        return;
    }
    const auto shown = spriteImage->sprite();
    if ((shown && shown->name == path) || resources->IsODLLoading(path, spriteImage.Get())) {
        return;
    }
    // Noted before the load finishes, so a repeated call with the same path stops at the first
    // test above.
    loadedButtonImagePath = path;
    resources->LoadOnDemandLooseTextureToImage(path, spriteImage.Get(), {}, {}, false, true, {}, 0.25f);
}

// ---- the cash-contract bag ---------------------------------------------------------------------

namespace {

// Two things can be absent here, the pointer to the optional and the contract inside it; either
// one gives null.
const CashContractData* RunningContractRow() {
    std::optional<CashContracts::Contract>* contract = CashContracts::PlayerContract();
    return contract && *contract ? CashContracts::RowOf(**contract) : nullptr;
}

} // namespace

void SidebarContractButton::SwitchContractButtonState(bool isReady, bool force) {
    // force skips both the feature gate and the check for a change, so the art can be set again
    // for a state already recorded.
    if (!force &&
        (!FeatureGateManager::IsFeatureActive(FeatureGate::gate_hc_contract) || isReady == isReadySpSet)) {
        return;
    }
    const CashContractData* row = RunningContractRow();
    if (!row) {
        return;
    }
    if (isReady) {
        LoadButtonImage(row->SideBarAttractIcon());
    } else if (!row->RewardsSchedule().empty() && row->RewardsSchedule().front().BaseBagData) {
        // Without a schedule, or without bag data in its first entry, the picture stays as it is,
        // but the state below is still recorded.
        LoadButtonImage(row->RewardsSchedule().front().BaseBagData->BagTextureStore);
    }
    // Recorded only once a contract row was found. A call with true and no contract leaves it
    // false, so the next call with true still counts as a change.
    isReadySpSet = isReady;
}

void SidebarContractButton::InstantiateFx() {
    SidebarButton::InstantiateFx();
    // The base call must come first, as it may create fxInstance. The ready state is read here
    // too, so SwitchContractButtonState has to run before the effect starts for a ready bag to be
    // left alone.
    if (!fxInstance || isReadySpSet) {
        return;
    }
    const CashContractData* row = RunningContractRow();
    Engine::Image* image = fxInstance->GetComponentInChildren<Engine::Image>(true);
    OrvCore::OrvResourceManager* resources = Resources();
    if (row && image && resources && !resources->IsODLLoading(row->SideBarAttractIcon(), image)) {
        resources->LoadOnDemandLooseTextureToImage(row->SideBarAttractIcon(), image, {}, {}, false, true, {}, 0.25f);
    }
}

// ---- icon cycling ------------------------------------------------------------------------------

template <class T, class ItemPtr> void SidebarIconCyclingButton<T, ItemPtr>::StartCycle(const std::vector<Item>& dataList) {
    // An empty list is ignored: a cycle already running goes on with its old list.
    if (dataList.empty()) {
        return;
    }
    if (!gameObject()->activeInHierarchy()) {
        cycleList = dataList;
        // OnEnable prefers the pending list over cycleList, so an older pending one must go or it
        // would win over the list just stored.
        pendingDataList.clear();
        return;
    }
    // With a start at 10 s and an interval of 2 s, a list arriving at 11 s is held and restarts at
    // about 13 s, since the delay counts from that call. Another at 11.5 s only replaces the
    // pending list, as one delay routine is already running.
    if (Engine::Time::time() - timeOfLastCycle < IconSwitchInterval) {
        isCycling = false;
        pendingDataList = dataList;
        if (!cycleDelayCo.IsRunning()) {
            cycleDelayCo = StartRoutine(DelayedRestart(), "IconCycleDelay");
        }
        return;
    }
    timeOfLastCycle = Engine::Time::time();
    // Must be true before the routine starts, because Cycle's loop tests it and would otherwise
    // end at once.
    isCycling = true;
    cycleList = dataList;
    // The earlier cycle may still be waiting inside a step; with isCycling true again it would
    // carry on beside the new one and both would drive the icon.
    StopRoutine(cycleCo);
    cycleCo = StartRoutine(Cycle(dataList), "IconCycle");
}

template <class T, class ItemPtr> void SidebarIconCyclingButton<T, ItemPtr>::OnEnable() {
    // Switching the object off stopped the routines: the latest list starts over. Switching only
    // the component off left them running, so they are stopped first: one cycle per icon.
    std::vector<Item> list = pendingDataList.empty() ? cycleList : pendingDataList;
    pendingDataList.clear();
    StopRoutine(cycleCo);
    StopRoutine(cycleDelayCo);
    cycleDelayCo = {};
    if (list.empty()) {
        return;
    }
    // Starts at once however recent the last cycle was, but stamps the time, so a StartCycle soon
    // after switching on is delayed.
    timeOfLastCycle = Engine::Time::time();
    isCycling = true;
    cycleList = list;
    cycleCo = StartRoutine(Cycle(std::move(list)), "IconCycle");
}

template <class T, class ItemPtr> Engine::Routine SidebarIconCyclingButton<T, ItemPtr>::DelayedRestart() {
    co_await Engine::WaitForSeconds{IconSwitchInterval};
    // The restart runs after this routine has ended, so a list that comes in meanwhile waits anew.
    cycleDelayCo = {};
    // Moved into a local because StartCycle takes its list by reference and itself clears or
    // assigns pendingDataList.
    std::vector<Item> list = std::move(pendingDataList);
    pendingDataList.clear();
    StartCycle(list);
}

// The list is taken by value so that it lives in the routine's frame; cycleList and the caller's
// vector may be replaced while this one is suspended.
template <class T, class ItemPtr> Engine::Routine SidebarIconCyclingButton<T, ItemPtr>::Cycle(std::vector<Item> list) {
    // The badge is refreshed once per cycle start, not for each icon.
    UpdateStack();
    if (list.empty()) {
        co_return;
    }
    std::size_t n = 0;
    bool changed = true;
    // isCycling is looked at only here, so clearing it lets the current step finish before the
    // loop ends.
    while (isCycling) {
        if (changed) {
            shownItem = list[n];
            co_await UpdateIcon(list[n]);
            co_await PlayAndWait(IconShowTween.Get());
        }
        co_await Engine::WaitForSeconds{IconSwitchInterval};
        const Item& previous = list[n];
        // Wraps round: with three entries, index 2 goes to (2 + 1) % 3 = 0. A single entry is
        // followed by itself, so it compares as the same icon and is loaded and shown just once.
        n = (n + 1) % list.size();
        changed = IsIconDifferent(previous, list[n]);
        // Hiding and showing depend on the same flag: when the next entry looks the same, both
        // tweens and the load are skipped and the icon stays up for another interval.
        if (changed) {
            co_await PlayAndWait(IconHideTween.Get());
        }
    }
}

// The template's members are defined in this source file, so each type combination in use has to
// be instantiated here; a new kind of cycling button needs its own line or it will not link.
template class SidebarIconCyclingButton<CharacterData>;
template class SidebarIconCyclingButton<RBEEventData, std::shared_ptr<RBEEventData>>;

// ---- boosted racers ----------------------------------------------------------------------------

std::vector<const CharacterData*> SidebarBoostedButton::BoostedCharacters() {
    std::vector<const CharacterData*> rows;
    if (!BoostDataManager::Instance().IsLoaded()) {
        return rows;
    }
    for (const BoostData* boost : BoostDataManager::Instance().GetAllActiveBoosts()) {
        if (!boost) {
            continue;
        }
        for (const CharacterItem* owned : BoostsStackCountManager::WrestlersOf(*boost, true)) {
            const CharacterData* row = owned ? owned->Form : nullptr;
            // Compares row pointers, so two owned racers with the same Form count once. If one
            // boost raises X and Y and the next Y and Z, the result is X, Y, Z.
            if (row && std::find(rows.begin(), rows.end(), row) == rows.end()) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

bool SidebarBoostedButton::UpdateCycle() {
    const std::vector<const CharacterData*> rows = BoostedCharacters();
    StartCycle(rows);
    // False means that StartCycle ignored the empty list, so it is up to the caller to react, for
    // example by hiding the button.
    return !rows.empty();
}

// Compares texture names, not rows: different racers with the same portrait count as one icon, and
// a null entry counts as an empty name.
bool SidebarBoostedButton::IsIconDifferent(const Item& a, const Item& b) const {
    const std::string left = a ? a->PortraitTexture() : std::string();
    const std::string right = b ? b->PortraitTexture() : std::string();
    return left != right;
}

void SidebarBoostedButton::UpdateStack() {
    BoostsStackCountManager* seen = BoostsStackCountManager::HasInstance() ? BoostsStackCountManager::Instance() : nullptr;
    if (stackSpawner && seen && seen->HasNew()) {
        stackSpawner->SetCount(-1, false);
    }
}

Engine::Routine SidebarBoostedButton::UpdateIcon(Item row) {
    if (!row) {
        co_return;
    }
    SharedSpritesHolder* sprites = SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    // A portrait from the shared holder is set directly, without waiting; the load below is for
    // when there is no holder or no such sprite.
    if (auto sprite = sprites ? sprites->GetWrestlerPortrait(*row) : nullptr; sprite && Icon) {
        Icon->SetSprite(sprite);
        co_return;
    }
    // A portrait is loaded even when the icon shows it already.
    co_await LoadIconAndWait(Icon.Get(), row->PortraitTexture(), false);
}

// ---- rules-based events ------------------------------------------------------------------------

bool SidebarRBEEventButton::IsIconDifferent(const Item& a, const Item& b) const {
    const std::string left = a ? a->EventSidebarIcon : std::string();
    const std::string right = b ? b->EventSidebarIcon : std::string();
    return left != right;
}

void SidebarRBEEventButton::UpdateStack() {
    if (stackSpawner) {
        // The count is passed on even when it is 0, so the spawner also learns that nothing is
        // left.
        stackSpawner->SetCount(RBEManager::Instance().GetCurrentRBEStackCount(), false);
    }
}

// The event arrives as a shared pointer by value, which keeps it alive while the load is awaited.
Engine::Routine SidebarRBEEventButton::UpdateIcon(Item event) {
    if (!event) {
        co_return;
    }
    co_await LoadIconAndWait(Icon.Get(), event->EventSidebarIcon, true);
}
