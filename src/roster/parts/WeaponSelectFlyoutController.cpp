/*
 * Lists the owned parts of a superstar's class, as a scrolling list or as a grid, and carries a
 * tap through to the equip call. Initialize picks the mode and builds mMasterList, whose cells
 * hold each part's selection state and are shared with the tiles. A tap sets weaponEquipping and
 * runs SwitchTileState, which waits for any open tool tip to close before SwitchTileStateShow acts
 * on the cell's state. In the list that means a comparison first, then a question if another
 * character wears the part, then EquipConfirm; the grid skips the comparison. The input lock taken
 * during the wait is tracked by isSwitchingLockActive, and each way out has to release it.
 */
#include "roster/parts/WeaponSelectFlyoutController.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/model/CharacterItemExtensions.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Text.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/parts/WeaponEquipTooltip.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "session/PlayerInfoScript.h"
#include "ui/input/InputLock.h"
#include "ui/lists/ScrollerController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

namespace {

using State = WeaponTileCell::SelectState;

// Without a data manager the gate counts as on, so level limits apply by default.
bool LevelGate() {
    return !WeaponDataManager::HasInstance() || !WeaponDataManager::Instance().NoLevelGateToEquip();
}

// The form's ID comes first and the character's own ID is the fallback. Comparisons of characters
// here take both sides through this function, so that they use the same kind of ID.
std::string IdOf(const CharacterItem& character) {
    return character.Form ? character.Form->ID() : character.ID;
}

// The owned character that wears the part, if any.
std::shared_ptr<CharacterItem> WearerOf(const std::string& uid) {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.ResourceData.GetCharacterWithWeapon(uid)
                                           : nullptr;
}

// The search goes on after the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty, since an empty one is found at
// each position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The part a tapped part would replace: the superstar's part in the slot of the tapped part's
// family (its stock part when the slot is empty).
std::shared_ptr<WeaponItem> ReplacedBy(const CharacterItem& character, const WeaponItem& part) {
    const int slot = WeaponCacheTabController::SlotOf(part);
    return slot < 0 ? nullptr : character.GetEquippedWeapon(slot, true);
}

} // namespace

// ---- the list ----------------------------------------------------------------------------------

void WeaponSelectFlyoutController::Initialize(std::shared_ptr<CharacterItem> characterItem,
                                              std::shared_ptr<WeaponItem> current, CallbackDelegate callback) {
    currentCharacter = std::move(characterItem);
    currentWeapon = std::move(current);
    OnSuccessCallback = std::move(callback);
    // The mode is set before UpdateWeaponList because that call filters by it. The grid needs both
    // its scroller and its layout; with either one lacking, the list is used.
    isGridMode = gridScroller && gridLayout;
    UpdateWeaponList();

    const bool gate = LevelGate();
    // The range covers the parts listed, so levels 5, 3 and 7 give 3 and 7. With no parts these
    // starting values remain, but the text is then left empty and they are not shown.
    int lowest = INT_MAX, highest = INT_MIN;
    for (const auto& cell : mMasterList) {
        lowest = std::min(lowest, cell->weaponItem->Level());
        highest = std::max(highest, cell->weaponItem->Level());
    }
    const bool empty = mMasterList.empty();
    if (valRequirement) {
        valRequirement->SetText(empty || !currentCharacter
                                    ? std::string()
                                    : RequirementText(currentCharacter->GetClassName(), gate, lowest, highest));
        UIUtils::SetShown(valRequirement->gameObject(), !empty);
    }
    UIUtils::SetShown(requirementRoot.Get(), !empty);

    if (isGridMode) {
        PopulateGrid();
        RefreshGridSelectors();
    } else {
        RebuildListTiles();
    }
}

std::string WeaponSelectFlyoutController::RequirementText(const std::string& className, bool levelGate, int lowest,
                                                          int highest) {
    std::string text = OrvCore::OrvLocalization::Get("!!TAB_WEAPON_EQUIP_REQUIREMENT");
    ReplaceAll(text, "<class>", className);
    if (levelGate) {
        // Levels 3 and 7 read "3-7"; when both ends are 4 the text is just "4".
        ReplaceAll(text, "<lv>",
                   lowest == highest ? std::to_string(lowest)
                                     : std::to_string(lowest) + "-" + std::to_string(highest));
    }
    return text;
}

// Makes new cells on each call, so selection states from earlier taps are dropped. Without a
// character or a save the list stays empty and the button for getting parts is shown.
void WeaponSelectFlyoutController::UpdateWeaponList() {
    mMasterList.clear();
    if (!currentCharacter || !PlayerInfoScript::HasInstance()) {
        UIUtils::SetShown(GetWeaponsButton.Get(), true);
        return;
    }
    const GemType characterClass = currentCharacter->GetMainGemType();
    for (const auto& [uid, part] : PlayerInfoScript::Instance()->SaveData.ResourceData.Weapons) {
        if (!part || !part->Weapon || part->Weapon->Color != characterClass) {
            continue;
        }
        // The list leaves out what this superstar already wears; the grid keeps it and can mark
        // it.
        if (!isGridMode && CharacterItemExtensions::HasEquippedWeapon(*currentCharacter, part.get())) {
            continue;
        }
        // The number is the cell's place in the order of adding; the sort below may move the cell
        // elsewhere.
        auto cell = std::make_shared<WeaponTileCell>(part, int(mMasterList.size()));
        cell->Equipped = WearerOf(part->UniqueID) != nullptr;
        if (const QFPlayerData* data = PlayerInfoScript::Instance()->SaveData.PlayerData.get()) {
            cell->newItem = data->IsWeaponNew(part->UniqueID);
        }
        // The callback can run long after this call, so it checks that the controller still exists
        // before using it.
        Engine::Ref<WeaponSelectFlyoutController> self(this);
        cell->DataPopulateCallback = [self](ScrollerTileCellView*, ScrollerDataBase* record, Engine::GameObject* go) {
            if (self) {
                self->PopulateWeaponTile(go, record);
            }
        };
        cell->OnTapCallback = [this](WeaponTileScript* tile) { OnWeaponTileTapped(tile); };
        mMasterList.push_back(std::move(cell));
        // Highest Talent first. Parts with equal Talent come in no fixed order, as std::sort does
        // not preserve one.
        std::sort(mMasterList.begin(), mMasterList.end(),
                  [](const auto& a, const auto& b) { return a->weaponItem->Talent() > b->weaponItem->Talent(); });
    }
    // In list mode the button also appears when the only matching parts are those the superstar
    // wears, since they were left out above.
    UIUtils::SetShown(GetWeaponsButton.Get(), mMasterList.empty());
}

// Rebuilds cells and tiles for the same character and mode. The requirement line is not rewritten
// here; Initialize does that.
void WeaponSelectFlyoutController::RefreshGird() {
    UpdateWeaponList();
    if (isGridMode) {
        PopulateGrid();
        RefreshGridSelectors();
    } else {
        RebuildListTiles();
    }
}

Engine::Transform* WeaponSelectFlyoutController::TileContainer() const {
    return isGridMode ? gridLayout.Get() : listContent.Get();
}

void WeaponSelectFlyoutController::RebuildListTiles() {
    // With a scroller the cells are handed over as records, and tiles get filled through each
    // cell's DataPopulateCallback. Without one, a tile per cell is built straight into the
    // content.
    if (MultiViewScrollerController* list = mMultiScroller.Get()) {
        list->SetData(MultiViewScrollerController::Records(mMasterList.begin(), mMasterList.end()));
        list->Reset(false);
        return;
    }
    Engine::Transform* content = listContent.Get();
    if (!content) {
        return;
    }
    // Each destroy takes a child out of the container at once, so the walk goes from the last to
    // the first; a forward index would skip children.
    for (int i = content->childCount() - 1; i >= 0; --i) {
        Engine::Object::DestroyImmediate(content->GetChild(i)->gameObject());
    }
    for (const auto& cell : mMasterList) {
        if (auto* tile = WeaponTileScript::CreateWeaponTile(content)) {
            tile->gameObject()->SetActive(true);
            tile->Populate(cell, false);
        }
    }
}

void WeaponSelectFlyoutController::PopulateWeaponTile(Engine::GameObject* cell, ScrollerDataBase* record) {
    WeaponTileScript* tile = cell ? cell->GetComponent<WeaponTileScript>() : nullptr;
    // The record comes as a bare pointer. Looking it up by address yields the shared cell that the
    // tile needs, and ignores a record that no longer belongs to the current list.
    auto found = std::find_if(mMasterList.begin(), mMasterList.end(),
                              [record](const auto& listed) { return listed.get() == record; });
    if (tile && found != mMasterList.end()) {
        tile->Populate(*found, false);
    }
}

std::vector<WeaponTileScript*> WeaponSelectFlyoutController::ListTiles() const {
    std::vector<WeaponTileScript*> tiles;
    if (mMultiScroller) {
        // Only the cells on view: recycled cells and the list's measuring copy keep stale parts.
        for (Engine::GameObject* cell : mMultiScroller->GetActiveCells()) {
            if (auto* tile = cell ? cell->GetComponent<WeaponTileScript>() : nullptr) {
                tiles.push_back(tile);
            }
        }
    } else if (Engine::Transform* content = listContent.Get()) {
        // This includes inactive tiles, so callers that need a visible one test activeInHierarchy
        // themselves.
        tiles = content->gameObject()->GetComponentsInChildren<WeaponTileScript>(true);
    }
    return tiles;
}

void WeaponSelectFlyoutController::PopulateGrid() {
    Engine::Transform* grid = gridLayout.Get();
    if (!grid) {
        return;
    }
    for (int i = grid->childCount() - 1; i >= 0; --i) {
        Engine::Object::DestroyImmediate(grid->GetChild(i)->gameObject());
    }
    // The hooks must be installed before they are read; the next line decides on their presence
    // for the whole grid.
    RosterFeatureHooks::EnsureInstalled();
    const bool selectors = gridTilePrefab && RosterFeatureHooks::populateGridSelector;
    for (const auto& cell : mMasterList) {
        std::function<void(WeaponTileScript*)> tap = [this](WeaponTileScript* tile) {
            OnTapGridTileCallback(tile);
        };
        // Replaces the callback set by UpdateWeaponList, so that a grid tap goes through
        // OnTapGridTileCallback, where a compare handler can take it.
        cell->OnTapCallback = tap;
        if (selectors) {
            // The selector's part tile shows the listed cell, so a cancel's cleared states are the
            // grid's.
            if (Engine::GameObject* selector = Engine::Instantiate(gridTilePrefab.Get(), grid)) {
                selector->SetActive(true);
                RosterFeatureHooks::populateGridSelector(selector, cell, std::move(tap));
            }
            continue;
        }
        if (auto* tile = WeaponTileScript::CreateWeaponTile(grid)) {
            tile->gameObject()->SetActive(true);
            tile->Populate(cell, false);
        }
    }
}

// Refreshes the entries already in the grid without creating or removing them, so it has to run
// after PopulateGrid. Each tile with a part gets its power difference; marks are decided only for
// parts that somebody wears.
void WeaponSelectFlyoutController::RefreshGridSelectors() {
    Engine::Transform* grid = gridLayout.Get();
    if (!grid) {
        return;
    }
    // The line-up the marks are for: the racers of the pre-match screen's player tiles while that
    // screen is open, else the superstar the hub shows, when the hub is open.
    RosterFeatureHooks::EnsureInstalled();
    std::vector<std::string> lineUpIds;
    std::string hubId;
    // An empty optional means there is no line-up and the hub is asked instead. A line-up that is
    // present but has no characters does not fall back to the hub, so worn parts lose their mark.
    if (const auto lineUp =
            RosterFeatureHooks::preMatchLineUp ? RosterFeatureHooks::preMatchLineUp() : std::nullopt) {
        for (const auto& character : *lineUp) {
            if (character) {
                lineUpIds.push_back(IdOf(*character));
            }
        }
    } else if (UIManager::HasInstance()) {
        if (auto* hub = UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>();
            hub && hub->currentCharacter) {
            hubId = IdOf(*hub->currentCharacter);
        }
    }
    // With no current part the tiles are given -1 in place of a power.
    const int currentPower = currentWeapon ? currentWeapon->GetPower() : -1;
    for (int i = 0; i < grid->childCount(); ++i) {
        Engine::GameObject* entry = grid->GetChild(i)->gameObject();
        // An entry is either a part tile itself or a selector that holds one further down.
        WeaponTileScript* tile = entry->GetComponent<WeaponTileScript>();
        if (!tile) {
            tile = entry->GetComponentInChildren<WeaponTileScript>(true);
        }
        if (!tile || !tile->weaponItem) {
            continue;
        }
        tile->UpdatePowerDelta(currentPower);
        // A part nobody wears keeps its mark.
        const auto wearer = WearerOf(tile->weaponItem->UniqueID);
        if (!wearer) {
            continue;
        }
        const std::string wearerId = IdOf(*wearer);
        // With racers "a" and "b", a part worn by "b" is marked and one worn by "c" is not. The
        // test for an empty hubId keeps a wearer with an empty ID from matching when no hub is
        // open.
        const bool selected = std::find(lineUpIds.begin(), lineUpIds.end(), wearerId) != lineUpIds.end() ||
                              (!hubId.empty() && wearerId == hubId);
        if (tile->Cell) {
            tile->Cell->Selected = selected;
        }
        // The selector's own mark has priority. The tile's mark is used when there is no hook or
        // the hook reports that it did not handle the entry.
        if (!RosterFeatureHooks::setGridSelectorSelected ||
            !RosterFeatureHooks::setGridSelectorSelected(entry, selected)) {
            UIUtils::SetShown(tile->selectedMark.Get(), selected);
        }
    }
}

// ---- taps --------------------------------------------------------------------------------------

void WeaponSelectFlyoutController::OnTapGridTileCallback(WeaponTileScript* tileScript) {
    // A compare handler takes the tap entirely: no selection is made and no state changes.
    if (OnActionCompare) {
        OnActionCompare(tileScript);
        return;
    }
    OnWeaponTileTapped(tileScript);
}

// Starts or continues a selection. The tapped cell keeps its state, so tapping the same tile again
// moves it one step further, while the other cells go back to the start.
void WeaponSelectFlyoutController::OnWeaponTileTapped(WeaponTileScript* tile) {
    if (!tile || !tile->weaponItem || !currentCharacter) {
        return;
    }
    weaponEquipping = tile->weaponItem;
    // The new mark goes from the tile, the cell and the save data before the level check, so a
    // refused tap clears it as well.
    tile->SetNewLabel(false);
    if (tile->Cell) {
        tile->Cell->newItem = false;
    }
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        PlayerInfoScript::Instance()->SaveData.PlayerData->SetWeaponNotNewStatus(weaponEquipping->UniqueID);
    }
    // A part of level 10 is refused to a superstar of level 9 and allowed at level 10. The
    // selection is dropped on refusal, so no later confirmation can equip the part.
    if (LevelGate() && currentCharacter->Level < weaponEquipping->Level()) {
        WeaponCacheTabController::ShowRequirementError();
        weaponEquipping = nullptr;
        return;
    }
    for (const auto& cell : mMasterList) {
        // Parts are told apart by UniqueID, so a second copy of the same part is reset like any
        // other. UPSELL cells are not part of the selection steps and keep their state.
        if (cell->weaponItem->UniqueID != weaponEquipping->UniqueID && cell->State != State::UPSELL) {
            cell->State = State::WAIT;
        }
    }
    SwitchTileState(tile);
}

// The flag pairs each unlock with one lock taken here. Calling this again does nothing, so the
// several places that end a wait need not know whether another has already released it.
void WeaponSelectFlyoutController::ReleaseSwitchLock() {
    if (isSwitchingLockActive) {
        isSwitchingLockActive = false;
        InputLock::Unlock();
    }
}

void WeaponSelectFlyoutController::SwitchTileState(WeaponTileScript* tile) {
    // A routine stopped in the middle of its wait never reaches its own release, so the lock is
    // given back here. Only the latest tapped tile goes on.
    if (switchingTileCo.IsRunning()) {
        ReleaseSwitchLock();
        StopRoutine(switchingTileCo);
    }
    switchingTileCo = StartRoutine(SwitchTileStateSequence(Engine::Ref<WeaponTileScript>(tile)));
}

Engine::Routine WeaponSelectFlyoutController::SwitchTileStateSequence(Engine::Ref<WeaponTileScript> tile) {
    UIToolTipController* tips = Tips();
    // A tip still closing counts as shown: one shown into it now would go with the close.
    const bool shown = tips && tips->IsActive();
    ReleaseSwitchLock();
    if (!shown) {
        if (tile) {
            SwitchTileStateShow(tile.Get());
        }
        co_return;
    }
    // Input is locked while the old tip closes, so that another tap cannot change the selection
    // during the wait.
    InputLock::Lock();
    isSwitchingLockActive = true;
    // A tip that is already closing is just waited for; its close is not asked for twice.
    if (tips->IsActiveNotClosing()) {
        tips->OnClickClose();
    }
    // The controller is looked up anew in each frame, so the wait also ends if it goes away.
    while (Tips() && Tips()->IsActive()) {
        co_await Engine::NextFrame{};
    }
    ReleaseSwitchLock();
    co_await Engine::NextFrame{};
    // The tile may have been destroyed by a rebuild during the wait, so its reference is tested
    // again.
    if (tile) {
        SwitchTileStateShow(tile.Get());
    }
}

// Acts on the state the cell has reached. In the list a part worn by another character goes from
// WAIT to EQUIP to CONFIRM, one tap each, and a tap in CONFIRM equips it. A part that nobody wears
// is equipped by the second tap.
void WeaponSelectFlyoutController::SwitchTileStateShow(WeaponTileScript* tile) {
    const std::shared_ptr<WeaponTileCell> cell = tile ? tile->Cell : nullptr;
    if (!cell || !currentCharacter) {
        return;
    }
    // In the grid each tap starts at EQUIP. An unworn part is equipped at once, and a tap on a
    // part waiting in CONFIRM asks the question again, leaving the answer to the question's own
    // button.
    if (isGridMode && (cell->State == State::WAIT || cell->State == State::CONFIRM)) {
        cell->State = State::EQUIP;
    }
    // Closing the last confirmation on the way here ran its cancel, which forgets the selection;
    // the part shown now is the tile's, so the next confirmation has a part to equip.
    if (!weaponEquipping) {
        weaponEquipping = cell->weaponItem;
    }
    UIToolTipController* tips = Tips();
    switch (cell->State) {
    case State::CONFIRM:
        EquipConfirm();
        break;
    case State::EQUIP: {
        const auto wearer = WearerOf(cell->weaponItem->UniqueID);
        if (!wearer) {
            EquipConfirm();
        } else if (IdOf(*wearer) == IdOf(*currentCharacter)) {
            // The superstar already wears this part, so there is nothing to equip and the
            // selection is dropped. In the grid the request to reselect has no effect, as
            // CancelAndReSelect reselects in the list only.
            CancelAndReSelect(true, true);
        } else {
            cell->State = State::CONFIRM;
            if (!tips) {
                break;
            }
            tips->Cleanup();
            currentTooltipConfig = tooltipEquipConfirmConfig;
            Engine::Ref<WeaponSelectFlyoutController> self(this);
            tips->Show(tile->gameObject(), currentTooltipConfig, tooltipEquipConfirmPrefab.Get(), nullptr, -1,
                       [self] {
                           if (self) {
                               self->CancelEquipTooltipBackground();
                           }
                       });
            auto* body = tips->Screen() ? tips->Screen()->GetComponent<WeaponEquipConfirmTooltip>() : nullptr;
            tooltipConfirm.Reset(body);
            if (body) {
                std::string message = OrvCore::OrvLocalization::Get(
                    "!!WEAPON_EQUIP_CONFIRM_DESC",
                    "This weapon is equipped on <character>. Are you sure you want to equip this weapon?");
                ReplaceAll(message, "<character>", wearer->Name());
                // The body's cancel closes the tip itself, and that close runs the close action
                // above, which brings the comparison back; a cancel of its own here would close
                // the comparison it brought back.
                body->Populate(
                    message,
                    [self] {
                        if (self) {
                            self->EquipConfirm();
                        }
                    },
                    nullptr);
            }
        }
        break;
    }
    case State::WAIT: {
        // The state moves on before the tip is shown, so without a tool-tip controller the next
        // tap still reaches the equip step.
        cell->State = State::EQUIP;
        if (!tips) {
            break;
        }
        tips->Cleanup();
        currentTooltipConfig = tooltipEquipConfig;
        Engine::GameObject* anchor =
            tile->tooltipAttachPoint ? tile->tooltipAttachPoint.Get() : tile->gameObject();
        // No close action is given here: closing the comparison does not by itself cancel the
        // selection, unlike closing the question above.
        tips->Show(anchor, currentTooltipConfig, tooltipEquipPrefab.Get(), nullptr, -1, nullptr);
        auto* body = tips->Screen() ? tips->Screen()->GetComponent<WeaponEquipTooltip>() : nullptr;
        tooltipEquip.Reset(body);
        if (body && weaponEquipping) {
            // The comparison is against the part this one would push out of its slot, which can
            // differ from currentWeapon. With no slot for the part it is none, which the body
            // accepts.
            const auto compare = ReplacedBy(*currentCharacter, *weaponEquipping);
            body->PopulateForWeapon(*weaponEquipping, compare.get(), currentCharacter.get());
        }
        break;
    }
    case State::UPSELL:
        break;
    }
}

// ---- equip -------------------------------------------------------------------------------------

void WeaponSelectFlyoutController::EquipConfirm() {
    if (UIToolTipController* tips = Tips()) {
        // The close action goes before the close. Otherwise closing the question would run its
        // cancel, which forgets weaponEquipping and brings the comparison back, and there would be
        // nothing left to equip below.
        tips->actionClose = nullptr;
        tips->CloseIfOpen();
    }
    if (!weaponEquipping || !currentCharacter) {
        return;
    }
    Engine::Ref<WeaponSelectFlyoutController> self(this);
    // The result arrives through the callback, by which time the controller may be gone; hence the
    // guarded reference.
    WeaponCacheTabController::EquipWeapon(IdOf(*currentCharacter), weaponEquipping->UniqueID, [self](bool success) {
        if (self) {
            self->WeaponEquipCallback(success);
        }
    });
}

void WeaponSelectFlyoutController::WeaponEquipCallback(bool success) {
    // On failure the current part and the selection stay as they were, and the caller is not told.
    if (!success) {
        return;
    }
    // Set before the caller's callback, so a refresh of the grid from there measures power against
    // the newly equipped part.
    currentWeapon = weaponEquipping;
    if (OnSuccessCallback) {
        OnSuccessCallback();
    }
}

// Drops the selection and returns the cells to WAIT. With reselect, the list then taps the same
// tile again, which shows its comparison afresh from the first step.
void WeaponSelectFlyoutController::CancelAndReSelect(bool reselect, bool closeToolTip) {
    // The selection is taken out before the tip closes, because a close action may run during the
    // close and must not find the old part still selected. The local copy keeps it for
    // reselecting.
    const std::shared_ptr<WeaponItem> selected = std::move(weaponEquipping);
    weaponEquipping = nullptr;
    if (UIToolTipController* tips = Tips(); closeToolTip && tips && tips->IsActive()) {
        tips->OnClickClose();
    }
    ClearAllSelectState();
    if (selected && reselect && !isGridMode) {
        // A tile scrolled out of view or hidden is not reselected, as there would be nothing on
        // screen to attach the tip to.
        if (auto* tile = GetWeaponTile(selected->UniqueID); tile && tile->gameObject()->activeInHierarchy()) {
            OnWeaponTileTapped(tile);
        }
    }
}

void WeaponSelectFlyoutController::ClearAllSelectState() {
    for (const auto& cell : mMasterList) {
        if (cell->State != State::UPSELL) {
            cell->State = State::WAIT;
        }
    }
}

void WeaponSelectFlyoutController::Close() {
    // Only a tip whose body was shown from here is closed; one opened elsewhere is left alone.
    if (tooltipEquip || tooltipConfirm) {
        if (UIToolTipController* tips = Tips()) {
            // Closing the panel is no cancel: the confirmation's close action must not bring the
            // comparison back.
            tips->actionClose = nullptr;
            tips->OnClickClose();
        }
    }
    tooltipEquip.Reset();
    tooltipConfirm.Reset();
}

void WeaponSelectFlyoutController::OnTapGetMore() {
    WeaponCacheTabController::RedirectToGetMore();
}

// ---- tiles -------------------------------------------------------------------------------------

std::vector<Engine::GameObject*> WeaponSelectFlyoutController::GetNonEquippedWeaponTiles() const {
    std::vector<Engine::GameObject*> tiles;
    for (WeaponTileScript* tile : ListTiles()) {
        // Equipped was recorded when the list was last built and means worn by any character, not
        // just the current one.
        if (tile->gameObject()->activeInHierarchy() && tile->Cell && !tile->Cell->Equipped) {
            tiles.push_back(tile->gameObject());
        }
    }
    return tiles;
}

// None while nothing is selected, and also when the selected part's tile is not on view.
Engine::GameObject* WeaponSelectFlyoutController::GetSelectedWeaponTile() const {
    if (!weaponEquipping) {
        return nullptr;
    }
    WeaponTileScript* tile = GetWeaponTile(weaponEquipping->UniqueID);
    return tile && tile->gameObject()->activeInHierarchy() ? tile->gameObject() : nullptr;
}

WeaponTileScript* WeaponSelectFlyoutController::GetWeaponTile(const std::string& wuid) const {
    Engine::Transform* content = TileContainer();
    std::vector<WeaponTileScript*> tiles;
    // The list goes through ListTiles to avoid stale recycled cells; grid tiles are not recycled
    // by a scroller and are searched directly, hidden ones included.
    if (!isGridMode) {
        tiles = ListTiles();
    } else if (content) {
        tiles = content->gameObject()->GetComponentsInChildren<WeaponTileScript>(true);
    }
    for (auto* tile : tiles) {
        // The match is on the part the tile shows now, because a scroller's cell can show
        // different parts over time. The result may be inactive, so callers check that.
        if (tile->weaponItem && tile->weaponItem->UniqueID == wuid) {
            return tile;
        }
    }
    return nullptr;
}

UIToolTipController* WeaponSelectFlyoutController::Tips() const {
    return UIToolTipController::HasInstance() ? UIToolTipController::Instance() : nullptr;
}

// The tool tip follows the selected tile while nothing waits for it to close.
void WeaponSelectFlyoutController::Update() {
    // The grid shows no comparison to follow. During a wait the open tip belongs to the previous
    // step and is on its way out, so it is neither moved nor cancelled.
    if (isGridMode || !weaponEquipping || isSwitchingLockActive) {
        return;
    }
    UIToolTipController* tips = Tips();
    if (!tips || !tips->IsActive()) {
        return;
    }
    WeaponTileScript* tile = GetWeaponTile(weaponEquipping->UniqueID);
    // Once the selected tile has scrolled off or been hidden, the tip has nothing to point at, so
    // the selection ends without being taken up again.
    if (!tile || !tile->gameObject()->activeInHierarchy()) {
        CancelAndReSelect(false, true);
        return;
    }
    if (currentTooltipConfig) {
        Engine::GameObject* anchor = tile->tooltipRoot ? tile->tooltipRoot.Get() : tile->gameObject();
        // Sent again each frame, since the tile's position changes as the list scrolls.
        tips->SetTargetAndConfig(anchor->transform()->position(), currentTooltipConfig);
        tips->StartPivotUpdate();
    }
}

// The waiting routine is stopped first, then its lock released; a lock left behind here would keep
// input blocked after the panel is gone.
void WeaponSelectFlyoutController::OnDisable() {
    if (switchingTileCo.IsRunning()) {
        StopRoutine(switchingTileCo);
    }
    ReleaseSwitchLock();
}

// A second release after OnDisable does nothing, because the flag is already clear.
void WeaponSelectFlyoutController::OnDestroy() {
    ReleaseSwitchLock();
}
