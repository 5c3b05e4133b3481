// The part cache as a page of the roster hub: what it reads from the saved state, its buttons and
// the taps on its tiles.
#include <algorithm>
#include <string>

#include "characters/CharacterItem.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "navigation/DeepLinkHooks.h"
#include "navigation/dropdown/DropDownControllerScript.h"
#include "navigation/dropdown/DropDownFilterControllerScript.h"
#include "roster/RosterHubController.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/parts/WeaponCharacterSelectTileScript.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "store/StoreMain.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UITabManager.h"

namespace {
// The part tile is drawn 150 wide and the cache's cells lie 110 apart: shown at this scale, each
// tile with its marks stays inside its own cell, a margin between neighbours. The part rows start
// a little below the grid's top, clear of the focused part's level above them.
constexpr float kPartTileScale = 0.7f;
// Used as the top padding of the grid in ApplyCellSizes, and just for the part list: the racers'
// taller cells get no padding.
constexpr int kPartRowsTop = 25;

// Null when there is no player script or it holds no player data, so callers test the result
// before each use.
QFPlayerData* Profile() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

// Takes a localization key, not finished text. Without the popup controller the notice is dropped
// silently.
void Notice(const std::string& key, float seconds) {
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowNotice(OrvCore::OrvLocalization::Get(key), seconds);
    }
}

// A lookup that gives back an empty text or the key itself counts as missing. If
// "!!WEAPON_CACHE_FULL_TITLE" comes back unchanged, the player reads "CACHE FULL!" instead of the
// raw key.
std::string Loc(const std::string& key, const std::string& fallback) {
    const std::string text = OrvCore::OrvLocalization::Get(key);
    return text.empty() || text == key ? fallback : text;
}

} // namespace

// Rebuilds the three id sets from the saved state. The favourite and seen sets cover just the
// parts in mMasterList, so that list has to be built first. Without the player script the sets
// stay as they were.
void WeaponCacheTabController::LoadSavedMarks() {
    if (!PlayerInfoScript::HasInstance()) {
        return;
    }
    equippedIds.clear();
    for (const auto& part : WeaponItem::GetAllEquippedWeapons()) {
        equippedIds.insert(part->UniqueID);
    }
    const QFPlayerData* player = Profile();
    favoriteIds.clear();
    seenIds.clear();
    for (const auto& cell : mMasterList) {
        // The cell's part is not null here, because BuildMasterList skips empty entries.
        const std::string& uid = cell->weaponItem->UniqueID;
        if (player && player->IsFavoriteWeapon(uid)) {
            favoriteIds.insert(uid);
        }
        // Without a profile every part counts as seen, so no tile is marked new on missing data.
        if (!player || !player->IsWeaponNew(uid)) {
            seenIds.insert(uid);
        }
    }
}

void WeaponCacheTabController::WriteSave() {
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveQF();
    }
}

// Sets the page up from the caller's optional info. The order matters: the master list comes first
// because it may replace or clear the requested focus, then the shown list, from which a default
// focus is taken, and the mode and texts last, since they depend on both.
void WeaponCacheTabController::Populate(UIScreen::InfoPtr info) {
    WeaponMenuMode start = WeaponMenuMode::MAIN;
    if (info) {
        targetCharacter = info->TryGet<std::shared_ptr<CharacterItem>>(infoFocusedCharacter);
        currentWeapon = info->TryGet<std::shared_ptr<WeaponItem>>(infoEquippedWeapon);
        // The mode is read only when the key is present, so a caller that leaves it out gets MAIN.
        if (info->KeyExists(infoStartMode)) {
            start = info->TryGet<WeaponMenuMode>(infoStartMode);
        }
    }
    // A stock part cannot be the focus here. Clearing it makes the page open as if no part had
    // been given, in MAIN with the first listed part focused.
    if (currentWeapon && currentWeapon->IsStockWeapon) {
        currentWeapon.reset();
    }
    // Read once per Populate. OnTapIncreaseCap uses the stored answer, so a change in the city
    // shows after the next Populate. An unset hook counts as no building.
    hasBarracks = City().hasCacheLimitBuilding && City().hasCacheLimitBuilding();
    PopulateDropdownMenu();
    PopulateDropdownFilterMenu();
    BuildMasterList();
    BuildCharacterList();
    // Taken after BuildMasterList, which clears a focus that is no longer owned, and before the
    // default focus below. Read any later, a default focus would pass for the caller's choice and
    // let the page open in another mode.
    const bool focusGiven = currentWeapon != nullptr;
    RefreshShownList();
    // Without a focus the first listed part is focused, as if tapped.
    if (!currentWeapon && !mDispList.empty()) {
        currentWeapon = mDispList.front()->weaponItem;
        mDispList.front()->Selected = true;
    }
    // Every mode but MAIN works on a part the caller chose.
    SetMenuMode(focusGiven ? start : WeaponMenuMode::MAIN);
    RefreshTexts();
}

// Makes new cells for the owned parts, so pointers to earlier cells no longer match anything in
// the list. The upgrade target is cleared for that reason, and the focus is moved over to the new
// cells by id.
void WeaponCacheTabController::BuildMasterList() {
    upgradeTargetCell.reset();
    mMasterList.clear();
    const QFResourceData* resources = Economy::Resources();
    if (resources) {
        for (const auto& [uid, part] : resources->Weapons) {
            if (!part) {
                continue;
            }
            // The index is the list's size before the push, so cells are numbered 0, 1, 2 and a
            // skipped null entry leaves no gap.
            auto cell = std::make_shared<WeaponTileCell>(part, static_cast<int>(mMasterList.size()));
            // The cell owns this callback, so a strong pointer to itself in the capture would keep
            // it alive forever. The weak one also makes a tap on a cell that is gone do nothing.
            cell->OnTapCallback = [this, weak = std::weak_ptr<WeaponTileCell>(cell)](WeaponTileScript*) {
                if (auto tapped = weak.lock()) {
                    OnWeaponTileTapped(*tapped);
                }
            };
            mMasterList.push_back(std::move(cell));
        }
    }
    // The focus follows its part by unique id: a stored part comes back as a new object.
    if (currentWeapon) {
        const auto found = std::find_if(mMasterList.begin(), mMasterList.end(), [&](const auto& cell) {
            return cell->weaponItem->UniqueID == currentWeapon->UniqueID;
        });
        // The focused part is no longer owned, for example after it was consumed or dropped, so
        // the page goes on without a focus.
        if (found == mMasterList.end()) {
            currentWeapon.reset();
        } else {
            // Takes over the cell's own object, because later code such as OnTapFavorite and
            // RefreshTiles compares parts by pointer and not by id.
            currentWeapon = (*found)->weaponItem;
            (*found)->Selected = true;
        }
    }
    SortMasterList();
}

// Returns true when the page may close. From any other mode it steps back to MAIN and returns
// false, so closing out of EQUIP takes two calls: the first cancels the equip state, the second
// finds MAIN and lets go. Open dropdowns are shut in either case.
bool WeaponCacheTabController::CloseScreen() {
    // The cast gives both entries the same pointer type, which the braced list needs to deduce
    // one.
    for (DropDownControllerScript* drop :
         {sortDropDown.Get(), static_cast<DropDownControllerScript*>(filterDropDown.Get())}) {
        if (drop && drop->isOpen) {
            drop->CloseDrawer();
        }
    }
    if (menuMode == WeaponMenuMode::MAIN || menuMode == WeaponMenuMode::UNKNOWN) {
        return true;
    }
    if (menuMode == WeaponMenuMode::EQUIP) {
        CancelEquipReadyState();
    }
    SetMenuMode(WeaponMenuMode::MAIN);
    return false;
}

// The mode decides what a tap means: a choice for the merge in IMPROVE, the other side in COMPARE,
// the new focus in MAIN. In the remaining modes the tap changes no selection, but the part is
// still marked as seen.
void WeaponCacheTabController::OnWeaponTileTapped(WeaponTileCell& cell) {
    switch (menuMode) {
    case WeaponMenuMode::IMPROVE:
        HandleTapInImproveMode(cell);
        break;
    case WeaponMenuMode::COMPARE:
        // COMPARE and MAIN allow one selected tile, so the old mark is cleared over the whole
        // master list, including cells that the filter hides at the moment.
        for (const auto& other : mMasterList) {
            other->Selected = false;
        }
        cell.Selected = true;
        compareWeapon = cell.weaponItem;
        RefreshCompareTiles();
        break;
    case WeaponMenuMode::MAIN:
        for (const auto& other : mMasterList) {
            other->Selected = false;
        }
        cell.Selected = true;
        currentWeapon = cell.weaponItem;
        break;
    default:
        break;
    }
    cell.newItem = false;
    if (QFPlayerData* player = Profile(); player && cell.weaponItem) {
        player->SetWeaponNotNewStatus(cell.weaponItem->UniqueID);
    }
    // Written at once: a later write could lose the seen mark.
    WriteSave();
    RefreshTexts();
}

// Flips the mark in three places that must agree: the cell for the tile, the profile for the save
// and favoriteIds for CanDrop.
void WeaponCacheTabController::OnTapFavorite() {
    if (!currentWeapon) {
        return;
    }
    const auto found = std::find_if(mMasterList.begin(), mMasterList.end(),
                                    [&](const auto& cell) { return cell->weaponItem == currentWeapon; });
    if (found == mMasterList.end()) {
        return;
    }
    WeaponTileCell& cell = **found;
    // Picked before the flip below, so it names the state the tap leads to: a part that is a
    // favourite now gets the unlocked message.
    const char* key = cell.Favorite ? "!!WEAPON_CACHE_FAVORTIE_UNLOCKED" : "!!WEAPON_CACHE_FAVORTIE_LOCKED";
    if (UIToolTipController::HasInstance()) {
        // The tooltip points at its own target if one is set, else at the button, else at the page
        // itself.
        Engine::GameObject* target = favoriteToolTipTarget ? favoriteToolTipTarget.Get()
                                     : favoriteButton      ? favoriteButton.Get()
                                                           : gameObject();
        UIToolTipController::Instance()->Show(target, favoriteToolTipConfig,
                                              OrvCore::OrvLocalization::Get(key));
    } else {
        Notice(key, 1.0f);
    }
    cell.Favorite = !cell.Favorite;
    if (QFPlayerData* player = Profile()) {
        player->SetFavoriteWeapon(currentWeapon->UniqueID, cell.Favorite);
    }
    // CanDrop reads this set. If it were not updated here, a part just made a favourite could
    // still be dropped until the marks were loaded again.
    if (cell.Favorite) {
        favoriteIds.insert(currentWeapon->UniqueID);
    } else {
        favoriteIds.erase(currentWeapon->UniqueID);
    }
    WriteSave();
    RefreshFavoriteMarks();
    // The visible tile's favourite mark follows.
    RefreshTiles();
}

// Two gates: the part must be able to improve, which fails quietly, and the feature must be
// unlocked, which fails with a notice and a sound. Without a profile the second gate is skipped.
void WeaponCacheTabController::OnTapImprove() {
    if (!CanImprove()) {
        return;
    }
    std::string requirement;
    if (const QFPlayerData* player = Profile(); player && !player->IsFeatureUnlocked(MenuType::WeaponUpgrade, requirement)) {
        Notice("!!CITY_BLD_CREWUPGRADE_REQUIRED", 1.5f);
        OrvCore::OrvSoundPlayer::PlayErrorSound();
        return;
    }
    // The panel is first drawn at the part's own level, not at 1: drawn at 1 on a part above level
    // 1 the level text would read a negative gain until the bar reached the preview.
    const int level = currentWeapon ? currentWeapon->Level() : 1;
    UpdateImproveInfo(level, static_cast<float>(level));
    SetMenuMode(WeaponMenuMode::IMPROVE);
    RefreshTexts();
    Engine::Journey::Log("part cache improve");
}

void WeaponCacheTabController::OnTapCompare() {
    if (CanCompare()) {
        SetMenuMode(WeaponMenuMode::COMPARE);
        RefreshTexts();
        Engine::Journey::Log("part cache compare");
    }
}

void WeaponCacheTabController::OnTapEquip() {
    if (CanEquip()) {
        SetMenuMode(WeaponMenuMode::EQUIP);
        RefreshTexts();
        Engine::Journey::Log("part cache equip");
    }
}

// Nothing is sent from here: the request goes out only from the prompt's confirm action. Without
// the popup controller the drop cannot be confirmed, so the tap does nothing.
void WeaponCacheTabController::OnTapDrop() {
    if (!CanDrop() || !OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    OrvCore::SimplePopupController::Instance()->ShowPrompt(
        OrvCore::OrvLocalization::Get("!!WEAPON_DROP_TITLE"), OrvCore::OrvLocalization::Get("!!WEAPON_DROP_DESC"),
        [this] { DropFocusedWeapon(); }, nullptr, OrvCore::OrvLocalization::Get("!!WEAPON_BUTTON_DROP"),
        OrvCore::OrvLocalization::Get("!!BUTTON_CANCEL"));
}

void WeaponCacheTabController::DropFocusedWeapon() {
    if (!currentWeapon) {
        return;
    }
    // Copied because the answer comes later and clears currentWeapon. The copy names the part that
    // was sent, whatever the focus is by then.
    const std::string uid = currentWeapon->UniqueID;
    DropWeapon(uid, [this, uid](bool success) {
        if (!success) {
            return;
        }
        // The part's cell leaves the master list before the shown list is refreshed, and the tiles
        // are drawn from the shown list after that. In another order the dropped part could appear
        // once more.
        std::erase_if(mMasterList, [&](const auto& cell) { return cell->weaponItem->UniqueID == uid; });
        // With no focus left, the next fill of the tiles in MAIN gives it to the first listed part
        // through TakeFilledTileAsTapped.
        currentWeapon.reset();
        RefreshShownList();
        SwapListContent();
        RefreshFocusPanel(true);
        RefreshTexts();
        RosterSuperstarHubController::UpdateCharacterBanner();
    });
}

// A full cache holds the page open, with or without the popup to explain it. Without resource data
// the page may close.
bool WeaponCacheTabController::CloseClicked() {
    const QFResourceData* resources = Economy::Resources();
    if (resources && resources->IsWeaponCacheFull()) {
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowMessage(
                Loc("!!WEAPON_CACHE_FULL_TITLE", "CACHE FULL!"),
                Loc("!!WEAPON_CACHE_FULL_DESC",
                    "We have more weapons than will fit in the Cache!\nMake room by expanding the cache, consuming "
                    "weapons to improve others, or dropping unneeded weapons."));
        }
        return false;
    }
    return true;
}

bool WeaponCacheTabController::CanEquip() const {
    return currentWeapon && !mMasterList.empty();
}

// The count must be above 1 because the focused part is in the master list too: a cache of one has
// nothing to consume.
bool WeaponCacheTabController::CanImprove() const {
    return currentWeapon && mMasterList.size() > 1 && !currentWeapon->AtMaxLevel();
}

bool WeaponCacheTabController::CanCompare() const {
    return currentWeapon && mMasterList.size() > 1;
}

// Favourites are protected: the mark has to be taken off before the part can be dropped.
bool WeaponCacheTabController::CanDrop() const {
    return currentWeapon && !favoriteIds.contains(currentWeapon->UniqueID);
}

// Plays the hide tween, changes the tiles while they are out of sight, then plays the show tween.
// Before the intro is complete, without a hide tween or on an inactive page the tiles change at
// once.
void WeaponCacheTabController::SwapListContent() {
    UITweenController* hide = listHideTween.Get();
    // A swap already under way reads menuMode when its tween ends, so it picks up later changes
    // and a second swap is not needed.
    if (swappingList) {
        return;
    }
    if (!introComplete || !hide || !gameObject()->activeInHierarchy()) {
        RefreshTiles();
        SetCellSizes(menuMode == WeaponMenuMode::EQUIP);
        return;
    }
    swappingList = true;
    UITweenController::PlayThen(hide, this, [this] {
        // Must be cleared before RefreshTiles, which returns at once while the flag is set and
        // would leave the old tiles in place.
        swappingList = false;
        RefreshTiles();
        SetCellSizes(menuMode == WeaponMenuMode::EQUIP);
        if (UITweenController* show = listShowTween.Get()) {
            show->Play(false);
        }
    });
}

// Empties the grid and fills it again for the current mode: racers in EQUIP, parts otherwise.
// During a swap it does nothing, so the old tiles stay until the hide tween has ended.
void WeaponCacheTabController::RefreshTiles() {
    if (!tileGrid || swappingList) {
        return;
    }
    Engine::Transform* grid = tileGrid->transform();
    // Switched off at once: the destruction itself waits for the frame's end.
    for (int i = grid->childCount() - 1; i >= 0; --i) {
        Engine::GameObject* child = grid->GetChild(i)->gameObject();
        child->SetActive(false);
        Engine::Object::Destroy(child);
    }
    if (menuMode == WeaponMenuMode::EQUIP) {
        if (!currentWeapon) {
            return;
        }
        // The racers' own cells, kept from Populate: each keeps the comparison it made for the
        // focused part, which is made again only when that part changes.
        for (const auto& racer : EquipCandidates()) {
            // Matched by the character object. A candidate without a cell of its own is left out
            // of the grid.
            const auto found = std::find_if(mCharacterList.begin(), mCharacterList.end(),
                                            [&](const auto& cell) { return cell->Character == racer; });
            if (found == mCharacterList.end()) {
                continue;
            }
            const std::shared_ptr<WeaponCharacterSelectTileCell>& cell = *found;
            WeaponCharacterSelectTileScript* tile = WeaponCharacterSelectTileScript::Create(grid);
            if (!tile) {
                continue;
            }
            tile->gameObject()->name = "Racer_" + racer->ID;
            tile->gameObject()->SetActive(true);
            tile->Populate(cell, currentWeapon);
            if (tile->infoText) {
                tile->infoText->SetText(RacerTileText(*racer, *currentWeapon));
            }
        }
        return;
    }
    for (const auto& cell : mDispList) {
        if (WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(grid)) {
            // A tile 150 wide comes to 105 at 0.7, which leaves 5 of the 110 wide cell as the gap
            // to its neighbour.
            tile->transform()->SetLocalScale({kPartTileScale, kPartTileScale, 1});
            tile->gameObject()->SetActive(true);
            tile->Populate(cell, false);
            // With no focus the first tile passes this test and takes it, after which just the
            // tile of that same part can pass. The tile is filled a second time because taking the
            // focus changes the cell's selected and new marks after the first fill.
            if ((!currentWeapon || cell->weaponItem == currentWeapon) && TakeFilledTileAsTapped(*cell)) {
                tile->Populate(cell, false);
            }
        }
    }
}

// Gives a tile the effect of a tap while the grid is being filled, and returns true when the
// cell's marks were set and the tile needs another fill.
bool WeaponCacheTabController::TakeFilledTileAsTapped(WeaponTileCell& cell) {
    // Only MAIN lists the focused part; the other modes start with a focus and leave it out.
    if ((menuMode != WeaponMenuMode::MAIN && menuMode != WeaponMenuMode::UNKNOWN) || !cell.weaponItem) {
        return false;
    }
    for (const auto& other : mMasterList) {
        other->Selected = false;
    }
    cell.Selected = true;
    // Compared before the assignment below, which would make the two equal every time.
    const bool refocus = currentWeapon != cell.weaponItem;
    currentWeapon = cell.weaponItem;
    cell.newItem = false;
    // The save is written only when the seen mark changes: the focused tile is filled on every
    // refresh.
    if (QFPlayerData* player = Profile(); player && player->IsWeaponNew(cell.weaponItem->UniqueID)) {
        player->SetWeaponNotNewStatus(cell.weaponItem->UniqueID);
        seenIds.insert(cell.weaponItem->UniqueID);
        WriteSave();
    }
    // RefreshTexts draws the panel before the tiles, so a focus first chosen here needs the panel
    // drawn again. An unchanged focus skips it.
    if (refocus) {
        RefreshFocusPanel(false);
    }
    return true;
}

// Stops a sizing run still waiting from an earlier call, so it cannot later apply the size of the
// mode the page has left.
void WeaponCacheTabController::SetCellSizes(bool racers) {
    StopRoutine(cellSizeRun);
    cellSizeRacers = racers;
    Engine::GameObject* list = listScroller ? listScroller.Get() : tileGrid.Get();
    if (!list || !gameObject()->activeInHierarchy()) {
        // Nothing runs on a page switched off: sized at once.
        if (auto* grid = list ? list->GetComponentInChildren<Engine::GridLayoutGroup>(true) : nullptr) {
            ApplyCellSizes(*grid, racers);
        } else {
            // With no grid to size, the get-more buttons still have to follow the number of shown
            // parts, which ApplyCellSizes would otherwise see to.
            RefreshGetMoreButtons(static_cast<int>(mDispList.size()));
        }
        return;
    }
    // The lambda passes racers as an argument, so the coroutine keeps its own copy and does not
    // rely on the lambda's capture after the first pause.
    cellSizeRun = StartRoutine([this, racers] { return CellSizeRoutine(racers); });
}

// Checks once per frame until the list has a child and a grid layout, applies the sizes and ends.
// It also ends when the list itself is gone. A list that stays empty keeps it waiting until
// SetCellSizes stops it.
Engine::Routine WeaponCacheTabController::CellSizeRoutine(bool racers) {
    for (;;) {
        Engine::GameObject* list = listScroller ? listScroller.Get() : tileGrid.Get();
        if (!list) {
            co_return;
        }
        if (list->transform()->childCount() > 0) {
            if (auto* grid = list->GetComponentInChildren<Engine::GridLayoutGroup>(true)) {
                ApplyCellSizes(*grid, racers);
                co_return;
            }
        }
        co_await Engine::NextFrame{};
    }
}

// Racer cells are 110 by 330, three times the height of the part cells at 110 by 110, so the
// padding and the container's height have to change along with the cell size.
void WeaponCacheTabController::ApplyCellSizes(Engine::GridLayoutGroup& grid, bool racers) {
    grid.SetCellSize(racers ? Engine::Vector2{110, 330} : Engine::Vector2{110, 110});
    grid.SetPadding(racers ? Engine::RectOffset{} : Engine::RectOffset{0, 0, kPartRowsTop, 0});
    if (Engine::GameObject* list = listScroller.Get()) {
        if (Engine::Transform* container = list->transform()->Find("Container")) {
            if (auto* fitter = container->gameObject()->GetComponent<Engine::ContentSizeFitter>()) {
                // The container fits its height to the content for racers only. In the part list
                // its height is set by hand below.
                fitter->SetEnabled(racers);
            }
            // A fitter switched off leaves the racers' height behind: the parts' grid gets the
            // list's own height back.
            auto* rect = container->gameObject()->GetComponent<Engine::RectTransform>();
            auto* listRect = list->GetComponent<Engine::RectTransform>();
            if (!racers && rect && listRect) {
                // Only the height is replaced; the container keeps its own width.
                rect->SetSizeDelta({rect->sizeDelta().x, listRect->sizeDelta().y});
            }
        }
    }
    RefreshGetMoreButtons(static_cast<int>(mDispList.size()));
}

// Tries the configured grab bag first, then the configured gacha, and opens the store's offers
// with weapons first when neither id is set. A set gacha id ends the search here even if no deep
// links are present.
void WeaponCacheTabController::RedirectToGetMore() {
    if (const std::string& bag = MiscParams::GetWeaponsUpsellGrabBagID(); !bag.empty()) {
        GrabBagModalScript::ShowUpsellBag(bag);
        return;
    }
    if (const std::string& gacha = MiscParams::GetWeaponsUpsellGachaID(); !gacha.empty()) {
        if (DeepLinkHooks::Links* links = DeepLinkHooks::Current()) {
            links->JumpToGacha(gacha);
            links->StartDeepLinkJump(true);
        }
        return;
    }
    StoreMain::Show(StoreMain::TabType::Offers, StoreMain::OfferSortType::WeaponFirst);
}

// One set of hooks shared by all pages, created at the first call. A hook may be unset, so the
// callers test it before calling.
WeaponCacheTabController::CityHooks& WeaponCacheTabController::City() {
    static CityHooks hooks;
    return hooks;
}

// With the building, the player is asked to confirm and is then sent to it. Without it, a notice
// names the building and the level needed, with the error sound.
void WeaponCacheTabController::OnTapIncreaseCap() {
    if (hasBarracks && OrvCore::SimplePopupController::HasInstance()) {
        // The confirm action captures nothing, so it does not depend on this page still existing
        // when the player answers.
        OrvCore::SimplePopupController::Instance()->ShowPrompt(
            OrvCore::OrvLocalization::Get("!!WEAPON_EXPAND_TITLE"),
            OrvCore::OrvLocalization::Get("!!WEAPON_EXPAND_VIA_JOBHOUSE_DESC"), [] { IncreaseCapFromJobHouse(); },
            nullptr, OrvCore::OrvLocalization::Get("!!WEAPON_BUTTON_EXPAND"),
            OrvCore::OrvLocalization::Get("!!BUTTON_CANCEL"));
        return;
    }
    if (hasBarracks) {
        return;
    }
    std::string text = OrvCore::OrvLocalization::Get("!!CITY_BUILDING_LEVEL_REQUIREMENT");
    // Fills the two placeholders of the requirement text: the level, which is 1, and the
    // building's localized name.
    Engine::ReplaceAll(text, "<val2>", "1");
    Engine::ReplaceAll(text, "<val1>", OrvCore::OrvLocalization::Get("BLD_Feature_CrewUpgrade_01"));
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowNotice(text, 1.0f);
    }
    OrvCore::OrvSoundPlayer::PlayErrorSound();
}

void WeaponCacheTabController::IncreaseCapFromJobHouse() {
    if (City().openCacheLimitBuilding) {
        City().openCacheLimitBuilding();
        return;
    }
    Engine::Debug::LogWarning("no city building to raise the part cache limit");
}

// A full cache stops the close here, before the hub is asked at all.
void WeaponCacheTabController::OnTapClose() {
    if (!CloseClicked()) {
        return;
    }
    // The hub's own close: it asks its open page first and runs the screen's close steps.
    UITabManager::CloseParentScreen<RosterHubController>();
}

// Brings the whole page in line with the stored state, the tiles included, so callers use it after
// a change of mode or focus.
void WeaponCacheTabController::RefreshTexts() {
    const QFResourceData* resources = Economy::Resources();
    // Counts the stored parts and falls back to the page's own list when there is no resource
    // data; the limit then reads 0.
    const int owned = resources ? static_cast<int>(resources->Weapons.size()) : static_cast<int>(mMasterList.size());
    const int limit = resources ? resources->WeaponInventorySpace : 0;
    if (val_SlotCount) {
        val_SlotCount->SetText(SlotCountText(owned, limit));
    }
    if (val_WeaponName) {
        val_WeaponName->SetText(currentWeapon && currentWeapon->Weapon ? currentWeapon->Weapon->Name : std::string());
    }
    // Without resource data the cache does not count as full, and the text, the block and the
    // backgrounds of the warning all follow this one value.
    const bool full = resources && resources->IsWeaponCacheFull();
    if (val_Warning) {
        val_Warning->SetText(full ? Loc("!!WEAPON_CACHE_FULL_WARNING", "CACHE FULL! EXPAND CACHE OR DROP OR CONSUME WEAPONS")
                                  : std::string());
    }
    isShowingWarning = full;
    FlexBlock(WarningMessageBlock.Get(), full);
    for (const auto& background : warningBackgrounds) {
        UIUtils::SetShown(background.Get(), full);
    }
    // Drawn before the tiles: if filling them picks a new focus, TakeFilledTileAsTapped draws the
    // panel again for it.
    RefreshFocusPanel(false);
    RefreshTiles();
}
