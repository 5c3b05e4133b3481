/*
 * Keeps the owned parts in two lists: mMasterList holds them in sort order, and mDispList is the
 * subset that the filters and the current mode let through. A change of sort or filter works
 * downstream from there, reordering the master if needed, deriving the shown list again and then
 * swapping the tiles on screen. SetMenuMode drives the modes: it moves the back key, drops merge
 * marks and has the mode's filters forced or the player's own restored before the lists are drawn.
 * Merge marks live on the cells themselves, and the slot count and the upgrade preview are both
 * worked out from them. Sort type, direction and filters are static, so they outlast a single
 * page.
 */
#include "roster/parts/WeaponCacheTabController.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/data/GemType.h"
#include "engine/ui/Layout.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "gear/parts/WeaponTileScript.h"
#include "gear/parts/WeaponUpgradeCost.h"
#include "ui/screens/BackButtonManager.h"

WeaponCacheTabController::SortType WeaponCacheTabController::mSortType = WeaponCacheTabController::SortType::Talent;
WeaponCacheTabController::Filters WeaponCacheTabController::mFilters{};
bool WeaponCacheTabController::mReverseSort = false;

namespace {

using Cell = WeaponTileCell;
using Compare = int (*)(const Cell&, const Cell&);
using Key = std::function<long long(const Cell&)>;

// The colours hold the first five FilterType values, so an index below this one is a colour
// filter. IsFiltered, OnClickFilterType and the COMPARE filter all depend on that numbering.
constexpr int kColorFilters = 5;

// A cell without a part, or a part without its row, falls back to None, and to 0 in the helpers
// below, so incomplete cells still sort and filter.
GemType ColorOf(const Cell& cell) {
    return cell.weaponItem && cell.weaponItem->Weapon ? cell.weaponItem->Weapon->Color : GemType::None;
}
int TierOf(const Cell& cell) {
    return cell.weaponItem && cell.weaponItem->Weapon ? cell.weaponItem->Weapon->Tier : 0;
}
int LevelOf(const Cell& cell) { return cell.weaponItem ? cell.weaponItem->Level() : 0; }
int PowerOf(const Cell& cell) { return cell.weaponItem ? cell.weaponItem->Talent() : 0; }

// Compares instead of subtracting, so large values cannot overflow. With levels 10 and 9 and
// mReverseSort off, ascending is 1 and the result -1: the level 10 part comes first, so the normal
// order is highest first.
int Directed(long long a, long long b) {
    const int ascending = a < b ? -1 : (a > b ? 1 : 0);
    return WeaponCacheTabController::mReverseSort ? ascending : -ascending;
}

// Must list the colours in the order of FilterType. The index is not checked, so callers keep it
// within 0 to 4.
GemType FilterColor(int index) {
    static constexpr GemType colors[kColorFilters] = {GemType::Red, GemType::Green, GemType::Blue, GemType::Purple,
                                                      GemType::Yellow};
    return colors[index];
}

using Run = std::vector<std::shared_ptr<Cell>>;

void SortRun(Run& run, Compare compare) {
    // Stable, so parts that tie keep the order they already had. Cells are dereferenced unchecked:
    // the list must hold no null pointers.
    std::stable_sort(run.begin(), run.end(), [compare](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
}

// Cuts a sorted list where the key changes.
std::vector<Run> Runs(const Run& list, const Key& key) {
    std::vector<Run> runs;
    for (size_t i = 0; i < list.size(); ++i) {
        // Only neighbours are compared, so the list has to be sorted by this key already;
        // otherwise equal keys would end up in separate runs.
        if (i == 0 || key(*list[i]) != key(*list[i - 1])) {
            runs.emplace_back();
        }
        runs.back().push_back(list[i]);
    }
    return runs;
}

// The primary sort, each run of equal primary key by the second, and, when there is a third, each
// run of equal second key by the third.
Run SortInPasses(Run list, Compare first, const Key& firstKey, Compare second, const Key& secondKey,
                 Compare third) {
    // For levels 5, 3, 5 the first pass gives 5, 5, 3 and the runs are {5, 5} and {3}. The second
    // compare then reorders only inside {5, 5}, so it can never move a part past one of another
    // level.
    SortRun(list, first);
    Run out;
    for (Run& run : Runs(list, firstKey)) {
        SortRun(run, second);
        // Without a third compare the second key is never called, which is why SortMasterList may
        // pass an empty one for Talent.
        if (!third) {
            out.insert(out.end(), run.begin(), run.end());
            continue;
        }
        for (Run& inner : Runs(run, secondKey)) {
            SortRun(inner, third);
            out.insert(out.end(), inner.begin(), inner.end());
        }
    }
    return out;
}

} // namespace

int WeaponCacheTabController::ClassRank(GemType color) {
    switch (color) {
    case GemType::Blue: return 10;
    case GemType::Red: return 9;
    case GemType::Green: return 8;
    case GemType::Purple: return 7;
    case GemType::Yellow: return 6;
    default: return 0;
    }
}

int WeaponCacheTabController::classSort(const WeaponTileCell& a, const WeaponTileCell& b) {
    return Directed(ClassRank(ColorOf(a)), ClassRank(ColorOf(b)));
}
int WeaponCacheTabController::levelSort(const WeaponTileCell& a, const WeaponTileCell& b) {
    return Directed(LevelOf(a), LevelOf(b));
}
int WeaponCacheTabController::gradeSort(const WeaponTileCell& a, const WeaponTileCell& b) {
    return Directed(TierOf(a), TierOf(b));
}
int WeaponCacheTabController::powerSort(const WeaponTileCell& a, const WeaponTileCell& b) {
    return Directed(PowerOf(a), PowerOf(b));
}

bool WeaponCacheTabController::IsFiltered(const WeaponTileCell& cell) {
    // Filters combine as "and": a cell stays only if it passes each flag that is on. Two colour
    // flags at once would hide everything, since a cell has one colour.
    for (int i = 0; i < static_cast<int>(FilterType::Count); ++i) {
        if (!mFilters[i]) {
            continue;
        }
        if (i < kColorFilters) {
            if (ColorOf(cell) != FilterColor(i)) {
                return true;
            }
        } else if (i == static_cast<int>(FilterType::New)) {
            // newItem and Equipped are copies on the cell, so they must be refreshed from the
            // saved ids before this runs, as RefreshShownList does.
            if (!cell.newItem) {
                return true;
            }
        } else if (cell.Equipped) {
            return true;
        }
    }
    return false;
}

std::string WeaponCacheTabController::GetSortTypeName(SortType type) {
    switch (type) {
    case SortType::Talent: return "!!SORT_TALENT";
    case SortType::Level: return "!!SORT_LEVEL";
    case SortType::Grade: return "!!SORT_TIER";
    default: return {};
    }
}

std::string WeaponCacheTabController::GetFilterTypeName(FilterType type) {
    // Indexed by FilterType, so the order must match the enum. Count and values outside the range
    // give an empty string.
    static constexpr const char* names[] = {"!!SORT_RED",    "!!SORT_GREEN", "!!SORT_BLUE",
                                            "!!SORT_PURPLE", "!!SORT_YELLOW", "!!NEW",
                                            "!!WEAPON_FILTER_UNEQUIPPED"};
    const int index = static_cast<int>(type);
    return index >= 0 && index < static_cast<int>(FilterType::Count) ? names[index] : std::string();
}

void WeaponCacheTabController::SortMasterList() {
    const Key power = [](const Cell& c) { return PowerOf(c); };
    const Key level = [](const Cell& c) { return LevelOf(c); };
    const Key tier = [](const Cell& c) { return TierOf(c); };
    // This key only has to tell colours apart, not order them. The five ranked colours have
    // distinct ranks, so the raw enum value cuts the same runs as ClassRank would.
    const Key color = [](const Cell& c) { return static_cast<long long>(ColorOf(c)); };
    switch (mSortType) {
    case SortType::Level:
        mMasterList = SortInPasses(std::move(mMasterList), levelSort, level, classSort, color, gradeSort);
        break;
    case SortType::Grade:
        mMasterList = SortInPasses(std::move(mMasterList), gradeSort, tier, powerSort, power, classSort);
        break;
    default:
        mMasterList = SortInPasses(std::move(mMasterList), powerSort, power, classSort, {}, nullptr);
        break;
    }
}


void WeaponCacheTabController::OnClickSortType(int index) {
    if (index < 0 || index >= static_cast<int>(SortType::Count)) {
        return;
    }
    mSortType = static_cast<SortType>(index);
    UpdateSortDirectionArrow();
    // The order matters: the shown list copies the master's order, and the tiles are built from
    // the shown list.
    SortMasterList();
    RefreshShownList();
    SwapListContent();
}

void WeaponCacheTabController::OnClickSortReverseButton() {
    mReverseSort = !mReverseSort;
    // Choosing the current type again reruns the arrow, the sort and both list steps with the new
    // direction.
    OnClickSortType(static_cast<int>(mSortType));
}

void WeaponCacheTabController::OnClickFilterType(int index) {
    if (index < 0 || index >= static_cast<int>(FilterType::Count)) {
        return;
    }
    // Colours exclude each other but can be switched off. With Red on, a tap on Blue clears Red
    // and sets Blue; a second tap on Blue leaves no colour set. New and Unequipped toggle
    // independently.
    if (index < kColorFilters) {
        for (int i = 0; i < kColorFilters; ++i) {
            if (i != index) {
                mFilters[i] = false;
            }
        }
    }
    mFilters[index] = !mFilters[index];
    // The drop-down's entries follow the flags, and the flags are read back from them.
    SyncFilterDropDown();
    if (filterDropDown) {
        const std::vector<bool> flags = FilterDropDownFlags();
        for (size_t i = 0; i < flags.size() && i < mFilters.size(); ++i) {
            mFilters[i] = flags[i];
        }
    }
    RefreshShownList();
    SwapListContent();
}

void WeaponCacheTabController::UpdateUnequippedFilterForImproveMenu() {
    filterTitleOverride.clear();
    switch (menuMode) {
    case WeaponMenuMode::IMPROVE:
        // Saved before the flag is forced, so the player's own choice can come back. There is one
        // saved copy, and entering either forcing mode overwrites it.
        preUnequippedFilterState = mFilters;
        FilterStateStored = true;
        mFilters[static_cast<int>(FilterType::Unequipped)] = true;
        break;
    case WeaponMenuMode::COMPARE: {
        preUnequippedFilterState = mFilters;
        FilterStateStored = true;
        mFilters.fill(false);
        const GemType color = currentWeapon && currentWeapon->Weapon ? currentWeapon->Weapon->Color : GemType::None;
        // Used when there is no focused part or its colour is not one of the five; otherwise the
        // loop replaces it with the colour's filter.
        FilterType forced = FilterType::Unequipped;
        for (int i = 0; i < kColorFilters; ++i) {
            if (FilterColor(i) == color) {
                forced = static_cast<FilterType>(i);
            }
        }
        mFilters[static_cast<int>(forced)] = true;
        filterTitleOverride = GetFilterTypeName(forced);
        colorEntriesHidden = true;
        break;
    }
    default:
        colorEntriesHidden = false;
        // Without a stored state, as when going from EQUIP to MAIN, the filters stay untouched;
        // copying the saved set regardless would bring back stale or empty flags.
        if (FilterStateStored) {
            mFilters = preUnequippedFilterState;
        }
        FilterStateStored = false;
        break;
    }
    SyncFilterDropDown();
    RefreshShownList();
}

void WeaponCacheTabController::SetMenuMode(WeaponMenuMode mode) {
    if (mode == menuMode) {
        return;
    }
    const WeaponMenuMode left = menuMode;
    // Removed under the old mode's method name, so this has to use the mode being left. BackMethod
    // supplies the name for both adding and removing, which keeps the two in step.
    BackButtonManager::RemoveBackCall(this, BackMethod(left));
    menuMode = mode;
    if (const std::string method = BackMethod(mode); !method.empty()) {
        BackButtonManager::AddBackCall(
            {this, method, [page = Engine::Ref<WeaponCacheTabController>(this), mode] {
                 WeaponCacheTabController* tab = page.Get();
                 // The callback may run after the page is gone or the mode has changed; then it
                 // does nothing.
                 if (!tab || tab->menuMode != mode) {
                     return;
                 }
                 if (mode == WeaponMenuMode::EQUIP) {
                     tab->OnTapCancelEquip();
                 } else if (mode == WeaponMenuMode::IMPROVE) {
                     tab->OnTapCancelImprove();
                 } else {
                     tab->OnTapCancelCompare();
                 }
             }});
    }
    // Marks live only within IMPROVE and COMPARE; the focused part keeps its own.
    if (left == WeaponMenuMode::IMPROVE || left == WeaponMenuMode::COMPARE) {
        // Walks the master list so that marks on parts hidden by a filter are cleared too.
        for (const auto& cell : mMasterList) {
            if (!currentWeapon || cell->weaponItem != currentWeapon) {
                cell->Selected = false;
            }
        }
    }
    if (mode == WeaponMenuMode::COMPARE) {
        compareWeapon.reset();
    }
    // Reads menuMode and rebuilds the shown list, so it comes after the mode is stored and before
    // the tiles are swapped.
    UpdateUnequippedFilterForImproveMenu();
    if (mode == WeaponMenuMode::IMPROVE) {
        UpdataWeaponUpgrade(false);
    }
    ShowModeBlocks();
    SwapListContent();
}

std::string WeaponCacheTabController::BackMethod(WeaponMenuMode mode) {
    switch (mode) {
    case WeaponMenuMode::IMPROVE:
        return "OnTapCancelImprove";
    case WeaponMenuMode::EQUIP:
        return "OnTapCancelEquip";
    case WeaponMenuMode::COMPARE:
        return "OnTapCancelCompare";
    default:
        return {};
    }
}

void WeaponCacheTabController::Cleanup() {
    BackButtonManager::RemoveBackCall(this, BackMethod(menuMode));
}

void WeaponCacheTabController::OnDestroy() {
    Cleanup();
}

void WeaponCacheTabController::OnDisable() {
    // Only changes still running are finished by hand: the routine is stopped and its block jumps
    // to the state it was heading for.
    for (size_t i = 0; i < flexRuns.size() && i < FlexBlocks.size(); ++i) {
        if (flexRuns[i].routine.IsRunning()) {
            StopRoutine(flexRuns[i].routine);
            if (Engine::GameObject* block = FlexBlocks[i].Get()) {
                block->SetActive(flexRuns[i].show);
            }
        }
    }
    flexRuns.clear();
    if (cellSizeRun.IsRunning()) {
        StopRoutine(cellSizeRun);
        if (auto* grid = tileGrid ? tileGrid->GetComponent<Engine::GridLayoutGroup>() : nullptr) {
            ApplyCellSizes(*grid, cellSizeRacers);
        }
    }
    if (swappingList) {
        // Cleared before the rebuild, because RefreshTiles leaves the work to the swap while this
        // is set.
        swappingList = false;
        RefreshTiles();
    }
}

void WeaponCacheTabController::RefreshShownList() {
    // The saved ids come first: they set the flags on each cell, and IsFiltered then reads those
    // flags.
    LoadSavedMarks();
    mDispList.clear();
    for (const auto& cell : mMasterList) {
        const std::string uid = cell->weaponItem ? cell->weaponItem->UniqueID : std::string();
        cell->Equipped = equippedIds.contains(uid);
        cell->Favorite = favoriteIds.contains(uid);
        cell->newItem = !seenIds.contains(uid);
        if (!IsFiltered(*cell)) {
            mDispList.push_back(cell);
        }
    }
    if (menuMode != WeaponMenuMode::COMPARE && menuMode != WeaponMenuMode::IMPROVE) {
        return;
    }
    const bool improve = menuMode == WeaponMenuMode::IMPROVE;
    // The predicate also has effects: it remembers the focused part's cell as the upgrade target
    // and unmarks it, so the part cannot be merged into itself.
    std::erase_if(mDispList, [&](const std::shared_ptr<WeaponTileCell>& cell) {
        if (currentWeapon && cell->weaponItem == currentWeapon) {
            upgradeTargetCell = cell;
            cell->Selected = false;
            return true;
        }
        return improve && cell->Favorite;
    });
}

std::string WeaponCacheTabController::SlotCountText(int owned, int limit) const {
    int shown = owned;
    if (menuMode == WeaponMenuMode::IMPROVE) {
        // With 52 owned, a limit of 50 and 3 marked, IMPROVE shows 49 / 50 in the plain colour,
        // while MAIN shows 52 in red. A count equal to the limit is not red.
        shown -= static_cast<int>(MarkedForMerge().size());
    }
    const std::string count = std::to_string(shown);
    return (shown > limit ? "<color=#FF0000>" + count + "</color>" : count) + " / " + std::to_string(limit);
}

std::vector<std::shared_ptr<WeaponItem>> WeaponCacheTabController::MarkedForMerge() const {
    std::vector<std::shared_ptr<WeaponItem>> marked;
    // Reads the master list, not the shown one, so a marked part still counts after a filter hides
    // it. The focused part is ruled out by pointer and by id, which also covers a second object
    // for the same part.
    for (const auto& cell : mMasterList) {
        if (cell->Selected && cell->weaponItem && cell->weaponItem != currentWeapon &&
            (!currentWeapon || cell->weaponItem->UniqueID != currentWeapon->UniqueID)) {
            marked.push_back(cell->weaponItem);
        }
    }
    return marked;
}

WeaponCacheTabController::UpgradePreview WeaponCacheTabController::ComputeUpgradePreview() const {
    UpgradePreview result;
    // Without a focused part the defaults are returned; their count of 0 makes OnTapImproveProceed
    // stop.
    if (!currentWeapon) {
        return result;
    }
    const WeaponItem& target = *currentWeapon;
    std::vector<const WeaponItem*> consumed;
    for (const auto& part : MarkedForMerge()) {
        // The raw pointers outlive the temporary vector because the cells in mMasterList still own
        // the parts.
        consumed.push_back(part.get());
    }
    result.count = static_cast<int>(consumed.size());
    result.addedXp = WeaponUpgradeCost::ConsumedXp(consumed, target);
    const auto& levels = WeaponLevelDataManager::Instance();
    const std::string curve = target.Weapon ? target.Weapon->XpCurve : "default";
    // Added in 64 bits and capped at the largest int, so the casts below cannot overflow.
    const long long total = std::min<long long>(static_cast<long long>(target.Xp) + result.addedXp, 2147483647);
    result.newLevel = levels.GetLevelAtXP(static_cast<int>(total), curve);
    const float fill = levels.GetFillRatio(static_cast<int>(total), curve);
    const int maxLevel = target.Weapon ? target.Weapon->MaxLevel : 1;
    if (result.newLevel < maxLevel) {
        // Level 4 with a quarter of the next level filled gives 4.25.
        result.barValue = static_cast<float>(result.newLevel) + fill;
    } else {
        result.newLevel = maxLevel;
        result.maxLevel = true;
        // Just under the whole number, because the bar shows only the fraction: a cap of 20 gives
        // 19.999 and a nearly full bar, where 20.0 would show an empty one.
        result.barValue = static_cast<float>(maxLevel) - 0.001f;
    }
    result.cost = WeaponUpgradeCost::Cost(target, result.addedXp);
    return result;
}

bool WeaponCacheTabController::HandleTapInImproveMode(WeaponTileCell& cell) {
    // Relies on the preview from the last change. The tap that reaches the cap is accepted,
    // further parts are refused, and marked ones can still be unmarked to get below it again.
    if (preview.maxLevel && !cell.Selected) {
        return false;
    }
    cell.Selected = !cell.Selected;
    UpdataWeaponUpgrade(true);
    return true;
}

std::string WeaponCacheTabController::ImproveLevelText(int currentLevel, float value) {
    // The cast drops the fraction: level 3 with value 5.6 gives a gain of 2.
    const int gained = static_cast<int>(value) - currentLevel;
    return std::to_string(currentLevel) + " <#00CF33>+" + std::to_string(gained);
}

float WeaponCacheTabController::ImproveFillShare(float value) {
    // For 5.6 this is about 0.6; a whole number gives 0.
    return std::clamp(value - std::floor(value), 0.0f, 1.0f);
}
