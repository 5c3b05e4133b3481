/*
 * Lists the recipes of one city workshop as tiles, with a row of tabs for the workshops of the
 * same kind. OpenHub queues the screen with a slot and a building id, PushRoutine stores them as
 * SlotId and UniqueId, and Refresh builds the cells, fills the tiles and then the tabs from them.
 * Switching tabs only replaces the two ids and runs Refresh again. UniqueId is the state that
 * counts: jobHouse is a pointer looked up from it anew on every Refresh. A tab follows its own
 * building's current job with a timer that ticks about once a second until the job ends or is
 * gone.
 */
#include "city/crafting/CraftingHubScreen.h"

#include <algorithm>

#include "city/CityFeature.h"
#include "city/crafting/CraftingLayouts.h"
#include "city/crafting/CraftingRecipeTile.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/JobHouseData.h"
#include "city/jobs/JobTypes.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtilsClock.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/TopMenuTitleBarController.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"

using Orv::GameFeatures::CityFeature;

namespace {

// Null while the feature has no instance, so callers test the result before reaching into the
// city.
CityFeature* City() { return CityFeature::HasInstance() ? CityFeature::Instance() : nullptr; }

// The position is the tab index used by BuildingTabName, CanTabBeOpened, SwitchBuildingTab and
// SetupTabManager. The count of four is repeated as a literal in BuildingTabName and
// SetupTabManager, so a new entry must change those too.
const char* const kTabNames[] = {"BLD_Crafting_VehicleShard", "BLD_Crafting_Crew", "BLD_Crafting_Consumable",
                                 "BLD_Feature_Boost"};

} // namespace

// The text is a copy, so calls can be nested to fill several markers, as RaiseLockedContext does
// with level and name.
std::string CraftingHubScreen::Filled(std::string text, std::string_view marker, std::string_view value) {
    Engine::ReplaceAll(text, marker, value);
    return text;
}

// A cell without a job and a job without an id both read as the empty string, so comparisons by id
// need no null checks.
std::string CraftingRecipeTileData::DataID() const {
    return latentJob ? latentJob->DataID().value_or("") : std::string();
}

// ---- the static lookups -----------------------------------------------------------------------------------

const char* CraftingHubScreen::BuildingTabName(int index) {
    // An index outside 0 to 3 gives an empty name instead of reading past the table.
    return index >= 0 && index < 4 ? kTabNames[index] : "";
}

std::string CraftingHubScreen::GetCraftVerb(CraftVerb verb) {
    switch (verb) {
    case CraftVerb::Train: return OrvCore::OrvLocalization::Get("!!CRAFT_TRAIN");
    case CraftVerb::Forge: return OrvCore::OrvLocalization::Get("!!CRAFT_FORGE");
    case CraftVerb::Boost: return OrvCore::OrvLocalization::Get("!!BOOST");
    default: return OrvCore::OrvLocalization::Get("!!CRAFT_CRAFT");
    }
}

std::string CraftingHubScreen::GetCraftingVerb(CraftVerb verb) {
    switch (verb) {
    case CraftVerb::Train: return OrvCore::OrvLocalization::Get("!!CRAFT_TRAINING");
    case CraftVerb::Forge: return OrvCore::OrvLocalization::Get("!!CRAFT_FORGING");
    case CraftVerb::Boost: return OrvCore::OrvLocalization::Get("!!BOOSTING");
    default: return OrvCore::OrvLocalization::Get("!!CRAFT_CRAFTING");
    }
}

// Judges by the rewarded item alone; a missing reward or one without an item counts as Craft.
// Boost is never returned here, because BuildRecipeList sets that verb itself for boost jobs.
CraftingHubScreen::CraftVerb CraftingHubScreen::GetCraftVerbFromReward(const RewardEntry* reward) {
    const InventoryItem* item = reward ? reward->ItemRewarded.get() : nullptr;
    if (!item) {
        return CraftVerb::Craft;
    }
    if (item->ItemType == InventoryItemType::Weapon) {
        return CraftVerb::Train;
    }
    if (item->IsCurrencyCategory(CurrencyCategoryEnum::CharacterShard)) {
        return CraftVerb::Forge;
    }
    return CraftVerb::Craft;
}

// Works in two layers: the first tier's reward supplies name and icon, then the job's data row
// overrides them where it has its own text. With a row that has an empty dn but a filled di, the
// name stays the reward's and the icon becomes the row's. The description comes from the row only,
// the verb from the reward only.
std::tuple<std::string, std::string, std::string, CraftingHubScreen::CraftVerb>
CraftingHubScreen::GetCraftJobDisplay(const Orv::Jobs::CraftJob& craftJob) {
    std::string name, description, icon;
    CraftVerb verb = CraftVerb::Craft;
    if (const std::shared_ptr<RewardEntry> reward = craftJob.GetTierReward(0)) {
        if (reward->ItemRewarded) {
            icon = reward->ItemRewarded->GetIconPath().value_or("");
            name = reward->ItemRewarded->GetItemName();
        } else {
            icon = reward->IconPath();
            name = reward->DisplayName().value_or("");
        }
        verb = GetCraftVerbFromReward(reward.get());
    }
    if (const OrvCore::LatentJobData* row = craftJob.GetData()) {
        if (!row->dn.empty()) {
            name = row->dn;
        }
        description = row->dd;
        if (!row->di.empty()) {
            icon = row->di;
        }
    }
    return {name, description, icon, verb};
}

// Layered like GetCraftJobDisplay, except that the description is taken from the boost and the row
// does not override it. The outputs are cleared first, so a job with neither boost nor row leaves
// them empty rather than holding old text.
void CraftingHubScreen::GetBoostJobDisplay(const Orv::Jobs::BoostJob& boostJob, std::string& name,
                                           std::string& description, std::string& iconPath) {
    name.clear();
    description.clear();
    iconPath.clear();
    if (const BoostData* boost = boostJob.GetBoostReward()) {
        name = boost->Name;
        description = boost->Description;
        iconPath = boost->LogoTexture;
    }
    if (const OrvCore::LatentJobData* row = boostJob.GetData()) {
        if (!row->dn.empty()) {
            name = row->dn;
        }
        if (!row->di.empty()) {
            iconPath = row->di;
        }
    }
}

// Gives one cell per unlockable craft or boost job, whatever its unlock level, and drops null rows
// and other job types. Each cell owns a newly created job, separate from the one running in the
// house, so the two can be matched by DataID but not by pointer.
std::vector<std::shared_ptr<CraftingRecipeTileData>> CraftingHubScreen::BuildRecipeList(CraftingHubScreen* hub,
                                                                                       const OrvCore::JobHouse& house) {
    std::vector<std::shared_ptr<CraftingRecipeTileData>> cells;
    for (const auto& [row, level] : house.GetAllUnlockableJobs()) {
        if (!row) {
            continue;
        }
        // The shared pointer takes over ownership at once, so a job of an unsupported type is
        // freed when the loop continues below.
        std::shared_ptr<Orv::Jobs::LatentJob> job(row->CreateJob().release());
        auto recipe = std::make_shared<CraftingRecipeTileData>();
        recipe->craftingHubScreen.Reset(hub);
        recipe->unlockLevel = level;
        if (auto* craft = dynamic_cast<Orv::Jobs::CraftJob*>(job.get())) {
            CraftVerb verb = CraftVerb::Craft;
            std::tie(recipe->recipeName, recipe->recipeDesc, recipe->iconPath, verb) = GetCraftJobDisplay(*craft);
            recipe->craftVerb = int(verb);
        } else if (auto* boost = dynamic_cast<Orv::Jobs::BoostJob*>(job.get())) {
            GetBoostJobDisplay(*boost, recipe->recipeName, recipe->recipeDesc, recipe->iconPath);
            recipe->craftVerb = int(CraftVerb::Boost);
        } else {
            continue;
        }
        recipe->latentJob = std::move(job);
        cells.push_back(std::move(recipe));
    }
    ResortRecipeCells(cells, house);
    return cells;
}

// Moves the recipe of the running job to the front and keeps the order of the rest: A B C D with C
// running becomes C A B D. With no current job, or one that is not repeatable, the cast gives null
// and the order stays as it was.
void CraftingHubScreen::ResortRecipeCells(std::vector<std::shared_ptr<CraftingRecipeTileData>>& cells,
                                          const OrvCore::JobHouse& house) {
    const auto* running = dynamic_cast<const Orv::Jobs::RepeatableLatentJob*>(house.GetCurrentJob());
    if (!running) {
        return;
    }
    const std::string id = running->DataID().value_or("");
    std::stable_partition(cells.begin(), cells.end(),
                          [&id](const std::shared_ptr<CraftingRecipeTileData>& cell) { return cell->DataID() == id; });
}

// Returns the houses with this data id from lowest to highest level, equal levels in city order.
// The pointers belong to the city and are meant for immediate use; the tabs keep unique ids
// instead.
std::vector<OrvCore::JobHouse*> CraftingHubScreen::TabHouses(const std::string& dataId, bool& lockedTab) {
    std::vector<OrvCore::JobHouse*> houses;
    lockedTab = false;
    CityFeature* city = City();
    if (!city) {
        return houses;
    }
    for (const auto& house : city->city.jobHouses.JobHouses()) {
        if (house && house->DataID.value_or("") == dataId) {
            houses.push_back(house.get());
        }
    }
    std::stable_sort(houses.begin(), houses.end(),
                     [](const OrvCore::JobHouse* a, const OrvCore::JobHouse* b) { return a->Level < b->Level; });
    const OrvCore::IJobHouseDataManager* rows = houses.empty() ? nullptr : houses.front()->jobHouseDataManager;
    // A locked tab needs both room under the number limit and a building that can become available
    // later. With two houses and a limit of three the availability is asked; with three it is not.
    // The data manager comes from a listed house, so an empty list never has a locked tab.
    if (rows && int(houses.size()) < rows->GetTotalPossibleNumberLimit(dataId)) {
        const auto availability = city->city.jobHouses.GetBuildAvailabilityForJobHouse(dataId);
        lockedTab = availability && availability->IsEventuallyAvailable();
    }
    return houses;
}

// ---- opening ----------------------------------------------------------------------------------------------

bool CraftingHubScreen::OpenHub(const std::string& slotId, const std::string& uniqueId) {
    CityFeature* city = City();
    // The slot is what must hold a building; uniqueId may be empty, since PushRoutine then takes
    // it from that building.
    if (slotId.empty() || !city || !city->city.GetJobHouse(slotId)) {
        // The workshop is not built (or the slot is empty): nothing to list.
        Engine::Debug::LogWarning("crafting hub: no building in slot '" + slotId + "'");
        RaiseLockedContext(false, false);
        return false;
    }
    if (!UIManager::HasInstance()) {
        return false;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoSlotId, slotId);
    info->Add(infoUniqueId, uniqueId);
    // Only queued here: a true result means the push was requested, not that the screen is already
    // up.
    UIManager::Instance()->QueuePush(kShortName, info);
    return true;
}

Engine::Routine CraftingHubScreen::PushRoutine(InfoPtr info) {
    // Both keys are read before info is moved into the base routine at the end. A missing info or
    // key reads as empty.
    SlotId = info && info->KeyExists(infoSlotId) ? info->TryGet<std::string>(infoSlotId) : std::string();
    UniqueId = info && info->KeyExists(infoUniqueId) ? info->TryGet<std::string>(infoUniqueId) : std::string();
    CityFeature* city = City();
    jobHouse = city ? city->city.GetJobHouse(SlotId) : nullptr;
    // Refresh finds the building by UniqueId alone, so without this step an opening by slot only
    // would show an empty list.
    if (jobHouse && UniqueId.empty()) {
        UniqueId = jobHouse->UniqueID.value_or("");
    }
    // Makes PopulateTabs rebuild the tabs, since this push may be for another kind of building
    // than the last.
    isTabsInit = false;
    ShowBackground();
    Refresh();
    co_await UIScreen::PushRoutine(std::move(info));
}

void CraftingHubScreen::PostPush() {
    UIScreen::PostPush();
    ShowTitle();
}

void CraftingHubScreen::OnFocus() {
    UIScreen::OnFocus();
    ShowTitle();
    ShowBackground();
    Refresh();
}

void CraftingHubScreen::ShowBackground() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground(kBackground);
    }
}

// Leaves the title bar untouched when the building or its data row cannot be found.
void CraftingHubScreen::ShowTitle() {
    OrvCore::JobHouse* house = House();
    const OrvCore::JobHouseData* row = house ? house->GetData() : nullptr;
    if (row && TopMenuTitleBarController::HasInstance()) {
        TopMenuTitleBarController::Instance()->OverrideTitleText(row->nm, true);
    }
}

// Null once the building has left the city or before an id is set. Looking it up by id avoids
// holding on to a house that has since been replaced.
OrvCore::JobHouse* CraftingHubScreen::House() const {
    CityFeature* city = City();
    return city && !UniqueId.empty() ? city->city.jobHouses.GetJobHouse(UniqueId) : nullptr;
}

// The order matters: jobHouse first, because the cells are built from it, and the tabs last,
// because they compare their house with it. Without a building the cells and tiles are emptied and
// the tabs stay as they are.
void CraftingHubScreen::Refresh() {
    jobHouse = House();
    RecipeCells.clear();
    if (jobHouse) {
        RecipeCells = BuildRecipeList(this, *jobHouse);
        Engine::Journey::Log("crafting hub " + jobHouse->DataID.value_or("") + " recipes " +
                             std::to_string(RecipeCells.size()));
    }
    // The tiles are reused by index and only repopulated: a tile whose request is still out (a
    // finish-now waiting for its craft event, a repeat waiting for its reply) must outlive the
    // refresh that a closing popup's focus change runs in between.
    tiles_.erase(std::remove_if(tiles_.begin(), tiles_.end(), [](const auto& tile) { return !tile; }),
                 tiles_.end());
    // Counts the tiles filled so far and is also the index of the next one to reuse. With five
    // tiles and three cells, three are repopulated and the last two destroyed; with three tiles
    // and five cells, two are added.
    size_t used = 0;
    if (recipeGrid && recipeTemplate) {
        for (const auto& cell : RecipeCells) {
            CraftingRecipeTile* tile = used < tiles_.size() ? tiles_[used].Get() : nullptr;
            if (!tile) {
                Engine::GameObject* go = Engine::Instantiate(recipeTemplate->gameObject(), recipeGrid.Get());
                tile = go->GetComponent<CraftingRecipeTile>();
                if (!tile) {
                    // An instance without the tile component is dropped and its cell skipped. The
                    // count is not advanced, so the tiles stay without gaps.
                    Engine::Object::Destroy(go);
                    continue;
                }
                tiles_.emplace_back(tile);
            }
            ++used;
            tile->gameObject()->name = "RecipeTile_" + cell->DataID();
            tile->gameObject()->SetActive(true);
            tile->Populate(cell);
        }
    }
    for (size_t i = used; i < tiles_.size(); ++i) {
        Engine::Object::Destroy(tiles_[i]->gameObject());
    }
    tiles_.resize(used);
    if (jobHouse) {
        PopulateTabs();
    }
}

// Builds the tabs once, then only updates them, so the buttons survive later refreshes. The flag
// is set only after a tab was really made, so a failed build is tried again on the next Refresh.
void CraftingHubScreen::PopulateTabs() {
    if (!jobHouse) {
        return;
    }
    if (!isTabsInit) {
        bool lockedTab = false;
        std::vector<OrvCore::JobHouse*> houses = TabHouses(jobHouse->DataID.value_or(""), lockedTab);
        if (lockedTab) {
            // A null entry stands for the locked tab; it comes after the sorted houses and
            // Populate draws it with the lock icon.
            houses.push_back(nullptr);
        }
        UIUtils::DestroyChildren(tabGrid);
        tabButtons.clear();
        for (OrvCore::JobHouse* house : houses) {
            if (!tabGrid || !tabTemplate) {
                break;
            }
            Engine::GameObject* go = Engine::Instantiate(tabTemplate->gameObject(), tabGrid.Get());
            go->SetActive(true);
            auto* tab = go->GetComponent<CraftingHubTabButton>();
            if (!tab) {
                continue;
            }
            tabButtons.emplace_back(tab);
            tab->Populate(house, house == jobHouse, false);
            isTabsInit = true;
        }
        return;
    }
    for (auto& tab : tabButtons) {
        if (tab) {
            // Each tab finds its house by its own stored id, giving null for a locked tab or a
            // building that is gone. Since jobHouse is not null here, such a tab never counts as
            // selected.
            OrvCore::JobHouse* house = tab->House();
            tab->Populate(house, house == jobHouse, true);
        }
    }
}

// Does nothing for the building already shown, so a second click on the selected tab does not fade
// the list again.
void CraftingHubScreen::SwitchTab(OrvCore::JobHouse* house) {
    if (!house || house == jobHouse) {
        return;
    }
    // The house is looked up again once the list has faded out: a refresh may replace it.
    const std::string uid = house->UniqueID.value_or("");
    // The tween may finish after the screen is gone; the Ref lets the callback notice that.
    Engine::Ref<CraftingHubScreen> self(this);
    UITweenController::PlayThen(hideScrollerTween.Get(), this, [self, uid] {
        CityFeature* city = City();
        if (!self || !city) {
            return;
        }
        // If the building vanished during the fade, the null is ignored and the old list simply
        // fades back in.
        self->SwitchBuildingTab(city->city.jobHouses.GetJobHouse(uid));
        if (self->showScrollerTween) {
            self->showScrollerTween->Play();
        }
    });
}

// Changes only the ids and leaves jobHouse to Refresh, so the pointer and the list always come
// from the same lookup.
void CraftingHubScreen::SwitchBuildingTab(OrvCore::JobHouse* house) {
    if (!house) {
        return;
    }
    CityFeature* city = City();
    SlotId = city ? city->city.GetSlotIDFromJobHouse(*house).value_or("") : std::string();
    UniqueId = house->UniqueID.value_or("");
    Refresh();
}

// When several houses share the data id, the last in city order is shown, not the one with the
// highest level. If none matches, the null makes the switch do nothing.
void CraftingHubScreen::SwitchBuildingTab(int index) {
    CityFeature* city = City();
    if (!city) {
        return;
    }
    OrvCore::JobHouse* last = nullptr;
    for (const auto& house : city->city.jobHouses.JobHouses()) {
        if (house && house->DataID.value_or("") == BuildingTabName(index)) {
            last = house.get();
        }
    }
    SwitchBuildingTab(last);
}

// Also has a side effect: on false it stores the wanted id in lockedBldgID, which
// OnClickIndexedAction reads right afterwards for the notice.
bool CraftingHubScreen::CanTabBeOpened(int index) {
    CityFeature* city = City();
    const std::string name = BuildingTabName(index);
    if (city && city->city.jobHouses.GetJobHouseByDataID(name)) {
        return true;
    }
    lockedBldgID = name;
    return false;
}

void CraftingHubScreen::OnClickIndexedAction(int index) {
    if (!CanTabBeOpened(index)) {
        RaiseLockedContext(lockedBldgID);
        return;
    }
    Engine::Ref<CraftingHubScreen> self(this);
    // Passes the index, not a house, so the building is chosen only after the list has faded out.
    UITweenController::PlayThen(hideScrollerTween.Get(), this, [self, index] {
        if (!self) {
            return;
        }
        self->SwitchBuildingTab(index);
        if (self->showScrollerTween) {
            self->showScrollerTween->Play();
        }
    });
}

// Asks the first house that has a data manager for the level 1 row of bldgID, so the name of an
// unbuilt building can be found through any other house. With no such house or no row, the id
// itself is returned.
std::string CraftingHubScreen::BuildingName(const std::string& bldgID) {
    CityFeature* city = City();
    // Takes the place of the city's list when there is no city, so the loop runs zero times.
    static const std::vector<std::unique_ptr<OrvCore::JobHouse>> none;
    for (const auto& house : city ? city->city.jobHouses.JobHouses() : none) {
        if (house && house->jobHouseDataManager) {
            const OrvCore::JobHouseData* row = house->jobHouseDataManager->GetData(bldgID, 1);
            return row ? row->nm : bldgID;
        }
    }
    return bldgID;
}

// The level is filled before the name, so the localized name goes in last and is not itself
// searched for the level marker.
void CraftingHubScreen::RaiseLockedContext(const std::string& bldgID) {
    const std::string text = Filled(Filled(OrvCore::OrvLocalization::Get("!!BUILDING_REQUIRED"), "<level>", "1"),
                                     "<name>", OrvCore::OrvLocalization::Get(BuildingName(bldgID)));
    Engine::Journey::Log("popup \"" + text + "\"");
    if (OrvCore::SimplePopupController* popups = OrvCore::SimplePopupController::Instance()) {
        popups->ShowNotice(text, 1.0f);
    }
    OrvCore::OrvSoundPlayer::PlayErrorSound();
}

void CraftingHubScreen::Setup() {
    if (tabManager) {
        tabManager->SetDataProvider(this);
    }
}

void CraftingHubScreen::SetupTabManager(int defaultTabIndex) {
    if (!tabManager) {
        return;
    }
    Engine::Ref<CraftingHubScreen> self(this);
    tabManager->onIndexedAction = [self](int index) {
        if (self) {
            self->OnClickIndexedAction(index);
        }
    };
    // Must match the length of kTabNames; a higher count would create tabs with an empty building
    // id.
    constexpr int kTabs = 4;
    for (int i = 0; i < kTabs; ++i) {
        tabManager->CreateTabData(kTabs, i, false, true, false, BuildingName(BuildingTabName(i)));
    }
    tabManager->SetDefaultOnTab(defaultTabIndex);
}

// Silent only for a building that is built and not under construction. Construction decides the
// text, so (true, true) reads as upgrading and (false, false) as not built.
void CraftingHubScreen::RaiseLockedContext(bool isBuilt, bool isUnderConstruction) {
    if (isBuilt && !isUnderConstruction) {
        return;
    }
    const std::string text = OrvCore::OrvLocalization::Get(isUnderConstruction ? "!!NOTICE_TAB_BUILDING_UPGRADING"
                                                                               : "!!NOTICE_TAB_BUILDING_NOT_BUILT");
    Engine::Journey::Log("popup \"" + text + "\"");
    if (OrvCore::SimplePopupController* popups = OrvCore::SimplePopupController::Instance()) {
        popups->ShowNotice(text, 1.0f);
    }
    OrvCore::OrvSoundPlayer::PlayErrorSound();
}

// Maps the first cell to 1 and the last to 0 in even steps: index 2 of 5 gives 1 - 2/4 = 0.5. One
// cell or none gives 1, which also avoids dividing by zero.
float CraftingHubScreen::CentredPosition(int index, int count) {
    return count <= 1 ? 1.0f : 1.0f - std::clamp(float(index) / float(count - 1), 0.0f, 1.0f);
}

// Scrolling goes by the cells and the result by the tiles, so the list can scroll and the result
// still be null, for example when the tile is not active in the hierarchy.
CraftingRecipeTile* CraftingHubScreen::FocusAndGetRecipeTile(const std::string& recipeId) {
    const auto cell = std::find_if(RecipeCells.begin(), RecipeCells.end(),
                                   [&recipeId](const auto& recipe) { return recipe && recipe->DataID() == recipeId; });
    if (cell != RecipeCells.end() && recipeScroller) {
        // Stopped first, so leftover scroll motion does not carry the list away from the new
        // position.
        recipeScroller->StopMovement();
        recipeScroller->SetVerticalNormalizedPosition(
            CentredPosition(int(cell - RecipeCells.begin()), int(RecipeCells.size())));
    }
    for (auto& tile : tiles_) {
        if (tile && tile->data && tile->data->DataID() == recipeId && tile->gameObject()->activeInHierarchy()) {
            return tile.Get();
        }
    }
    return nullptr;
}

// ---- tabs -------------------------------------------------------------------------------------------------

OrvCore::JobHouse* CraftingHubTabButton::House() const {
    // A locked tab has an empty id and so gives null, which OnClickSelf takes as not built.
    CityFeature* city = City();
    return city && !houseUniqueID.empty() ? city->city.jobHouses.GetJobHouse(houseUniqueID) : nullptr;
}

// Zero while the job runs with nothing to claim. After that a job with repeats below 1 gives -1
// and others the completed count: repeats 5 with 3 done gives 3.
int CraftingHubTabButton::BadgeCount(const Orv::Jobs::RepeatableLatentJob& job, bool ended, bool claimable, int done) {
    if (!ended && !claimable) {
        return 0;
    }
    return job.repeats < 1 ? -1 : done;
}

void CraftingHubTabButton::SetBadge(int count) {
    badgeCount = count;
    if (stackSpawner) {
        stackSpawner->SetCount(count, false);
    }
}

// With update false the tab is drawn afresh: icon, badge and timer are reset. With update true the
// icon is kept as long as the followed job is still the current one. The house may be null, which
// stands for the locked tab.
void CraftingHubTabButton::Populate(OrvCore::JobHouse* jobHouse, bool isSelected, bool update) {
    houseUniqueID = jobHouse ? jobHouse->UniqueID.value_or("") : std::string();
    if (!update) {
        std::shared_ptr<Engine::Sprite> icon;
        if (!jobHouse) {
            icon = sprite_Locked;
        } else {
            // Clears what the previous job left behind; StartUpdateTimer further down turns it on
            // again if a job is running. An unknown data id leaves the icon null and the present
            // sprite in place.
            timerRunning_ = false;
            startTimerOnInit = false;
            SetBadge(0);
            UIUtils::SetShown(stackSpawner, false);
            const std::string id = jobHouse->DataID.value_or("");
            icon = id == "BLD_Crafting_Crew"           ? sprite_Train
                   : id == "BLD_Crafting_Consumable"   ? sprite_Craft
                   : id == "BLD_Crafting_VehicleShard" ? sprite_Forge
                   : id == "BLD_Feature_Boost"         ? sprite_Boost
                                                       : nullptr;
        }
        if (icon && img_Icon) {
            img_Icon->SetSprite(icon);
        }
    }
    if (!jobHouse) {
        // Also on an update: a tab whose building left the city reads as the locked tab.
        if (update && img_Icon && sprite_Locked) {
            img_Icon->SetSprite(sprite_Locked);
        }
        // The house id is already empty here, so a timer still running finds no job at its next
        // tick and stops.
        followedJobID.clear();
        UIUtils::SetText(val_Label, "?");
        SetSelected(isSelected, false);
        return;
    }
    UIUtils::SetText(val_Label, std::to_string(jobHouse->Level));
    UIUtils::SetShown(grayDownCover, jobHouse->HasBuildJob());
    const Orv::Jobs::LatentJob* current = jobHouse->GetCurrentJob();
    const std::string currentID = current ? current->UniqueID().value_or("") : std::string();
    if (update && followedJobID != currentID) {
        // The followed job ended or another began: draw the tab afresh.
        followedJobID.clear();
        // Calls itself only one level deep, because this branch needs update to be true.
        Populate(jobHouse, isSelected, false);
        return;
    }
    // A building under construction is not followed: it shows the gray cover and no job timer.
    if (current && !jobHouse->HasBuildJob()) {
        followedJobID = currentID;
        const OrvCore::LatentJobData* row = current->GetData();
        OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
        if (row && !row->di.empty() && resources && img_Icon) {
            resources->LoadOnDemandLooseTextureToImage(row->di, img_Icon.Get(), {}, {}, false, true, {}, 0.25f);
        }
        StartUpdateTimer();
    } else {
        followedJobID.clear();
    }
    SetSelected(isSelected, false);
}

// Before Start the state is only remembered. Later the tween plays only on a change, so repeated
// updates do not restart it, unless force is set.
void CraftingHubTabButton::SetSelected(bool isSelected, bool force) {
    if (!isInit) {
        lastKnownSelected = isSelected;
        return;
    }
    if (force || isSelected != lastKnownSelected) {
        UIUtils::SetShown(selectedMark, isSelected);
        if (UITweenController* tween = isSelected ? selectTween.Get() : deselectTween.Get()) {
            tween->Play();
        }
    }
    lastKnownSelected = isSelected;
}

void CraftingHubTabButton::Start() {
    // Must come first, since SetSelected and StartUpdateTimer only store their request while this
    // is false. The forced call below is needed because the remembered state equals the one passed
    // in.
    isInit = true;
    SetSelected(lastKnownSelected, true);
    if (startTimerOnInit) {
        startTimerOnInit = false;
        StartUpdateTimer();
    }
}

// Called before Start, it leaves a flag that Start picks up. Otherwise it ticks at once, so badge
// and fill do not wait a second for their first values.
void CraftingHubTabButton::StartUpdateTimer() {
    if (!isInit) {
        startTimerOnInit = true;
        return;
    }
    UIUtils::SetShown(stackSpawner, true);
    timerRunning_ = true;
    Tick();
}

void CraftingHubTabButton::Update() {
    if (!timerRunning_) {
        return;
    }
    // Unscaled time keeps the tab counting when the game's time scale is changed or zero.
    sinceTick_ += Engine::Time::unscaledDeltaTime();
    if (sinceTick_ >= 1.0f) {
        Tick();
    }
}

// Looks up house and job again by id each time, so a claimed or replaced job ends the timer
// instead of leaving a stale pointer.
void CraftingHubTabButton::Tick() {
    sinceTick_ = 0;
    OrvCore::JobHouse* house = House();
    auto* job = house ? dynamic_cast<Orv::Jobs::RepeatableLatentJob*>(house->GetJob(followedJobID)) : nullptr;
    if (!job) {
        timerRunning_ = false;
        return;
    }
    const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    const auto active = job->GetActiveJobProgress(now);
    const bool ended = active.remaining <= 0;
    // Set before the timer stops, so the last count stays on the badge after the job has ended.
    SetBadge(BadgeCount(*job, ended, job->IsClaimable(now), job->GetAllJobCompleteCount(now)));
    const bool boost = dynamic_cast<Orv::Jobs::BoostJob*>(job) != nullptr;
    if (img_Fill) {
        // The fill shows what is left: progress 0.25 gives 0.75. Boosts and ended jobs show none.
        img_Fill->SetFillAmount(ended || boost ? 0.0f : 1.0f - float(active.progress));
    }
    if (ended) {
        timerRunning_ = false;
    }
}

// Without a building the click raises the not-built notice, during construction the upgrading
// notice, and otherwise it switches the hub to this tab's house.
void CraftingHubTabButton::OnClickSelf() {
    if (!UIManager::HasInstance()) {
        return;
    }
    CraftingHubScreen* hub = UIManager::Instance()->TryGetScreen<CraftingHubScreen>();
    if (!hub) {
        return;
    }
    OrvCore::JobHouse* house = House();
    if (!house) {
        CraftingHubScreen::RaiseLockedContext(false, false);
    } else if (house->HasBuildJob()) {
        CraftingHubScreen::RaiseLockedContext(true, true);
    } else {
        hub->SwitchTab(house);
    }
}
