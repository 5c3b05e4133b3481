/*
 * Shows one weapon part either as a character's slot, through Populate, or as a cell of a choice
 * grid, through PopulateSelector. Both store the part and end in MakePartTile, which builds the
 * child tile and routes its taps back to OnClickTile. What a tap does depends on the state they
 * left: a grid callback comes first, then the opponent flag, then the menu lock.
 */
#include "teams/prematch/PreMatchWeaponTileScript.h"

#include <utility>
#include <vector>

#include "characters/CharacterItem.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "gear/parts/WeaponType.h"
#include "navigation/BottomMenuController.h"
#include "teams/prematch/PreMatchShared.h"
#include "roster/parts/RosterWeaponController.h"
#include "ui/lists/UIUtils.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

using PreMatchShared::ClearChildren;

bool IsStock(const std::shared_ptr<WeaponItem>& part) {
    return part && part->IsStockWeapon;
}

} // namespace

void PreMatchWeaponTileScript::Populate(std::shared_ptr<CharacterItem> character, int slot, bool opponent,
                                        std::function<void(int)> select) {
    characterItem = std::move(character);
    slotIndex = slot;
    isPvpOpp = opponent;
    actionSelect = std::move(select);
    // Grid state is dropped so that a tile used earlier as a grid cell answers taps as a slot
    // again.
    actionGridSelect = nullptr;
    listCell_ = nullptr;
    weaponItem = characterItem ? characterItem->GetEquippedWeapon(int(WeaponType::Engine), true) : nullptr;
    // An opponent's tile is never marked locked, whatever the menu state. For a stock part, an own
    // slot shows the empty and add groups when unlocked, the lock and empty groups when locked,
    // and an opponent's shows just the empty group.
    locked_ = !isPvpOpp && !BottomMenuController::IsMenuUnlocked(MenuType::Roster_Weapons);
    UIUtils::SetShown(lockGroup, locked_);
    const bool noPart = !weaponItem || IsStock(weaponItem);
    UIUtils::SetShown(emptyGroup, noPart);
    UIUtils::SetShown(addGroup, !locked_ && !isPvpOpp && noPart);
    MakePartTile();
}

void PreMatchWeaponTileScript::PopulateSelector(std::shared_ptr<WeaponItem> part,
                                                std::function<void(WeaponTileScript*)> gridSelect,
                                                std::shared_ptr<WeaponTileCell> listCell) {
    weaponItem = std::move(part);
    actionGridSelect = std::move(gridSelect);
    // Compared with the member because part has been moved from by now. A cell that holds a
    // different part is dropped, and MakePartTile then makes a new one.
    listCell_ = listCell && listCell->weaponItem == weaponItem ? std::move(listCell) : nullptr;
    UIUtils::SetShown(emptyGroup, false);
    UIUtils::SetShown(addGroup, false);
    MakePartTile();
}

void PreMatchWeaponTileScript::MakePartTile() {
    // The old tile goes before the early returns, so a missing or stock part leaves none behind.
    // Everything under attachRoot is destroyed, so nothing lasting can be parented there.
    ClearChildren(attachRoot.Get());
    weaponTileScript.Reset();
    if (!weaponItem || IsStock(weaponItem) || !attachRoot) {
        return;
    }
    WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(attachRoot.Get());
    if (!tile) {
        return;
    }
    tile->gameObject()->SetActive(true);
    // A cell of the choice grid is picked by a tap: it has no buttons to reveal.
    if (actionGridSelect) {
        tile->useHiddenButtons = false;
    }
    // A cell passed in is shared with its list, and its tap callback is replaced here, so the tile
    // made last from a cell receives its taps.
    auto cell = listCell_ ? listCell_ : std::make_shared<WeaponTileCell>(weaponItem, 0);
    Engine::Ref<PreMatchWeaponTileScript> self(this);
    cell->OnTapCallback = [self](WeaponTileScript* tapped) {
        if (self) {
            self->OnClickTile(tapped);
        }
    };
    tile->Populate(cell, false);
    // A press on the part also scales the selection frame around it.
    if (auto* feedback = tile->GetComponent<UIButtonScale>(); feedback && selectedGroup) {
        feedback->SetAdditionalScaleObjects({Engine::Ref<Engine::Transform>(selectedGroup->transform())});
    }
    weaponTileScript.Reset(tile);
}

void PreMatchWeaponTileScript::SetSelected(bool selected) {
    UIUtils::SetShown(selectedGroup, selected);
}

void PreMatchWeaponTileScript::OnClickTile(WeaponTileScript*) {
    if (actionGridSelect) {
        actionGridSelect(weaponTileScript.Get());
        return;
    }
    if (isPvpOpp) {
        ShowTooltip();
        return;
    }
    // The menu is asked again instead of reading locked_, so an unlock since Populate takes effect
    // on the next tap.
    if (BottomMenuController::IsMenuUnlocked(MenuType::Roster_Weapons)) {
        OnClickSelect();
    } else if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->HandleOnClickLockedMenu(MenuType::Roster_Weapons);
    }
}

void PreMatchWeaponTileScript::OnClickSelect() {
    // Without a select callback the tap falls back to the part's tooltip.
    if (actionSelect) {
        actionSelect(slotIndex);
    } else {
        ShowTooltip();
    }
}

void PreMatchWeaponTileScript::OnClickInfo() {
    ShowTooltip();
}

void PreMatchWeaponTileScript::ShowTooltip() {
    // The tile itself is the anchor when no tooltip root is set.
    Engine::GameObject* anchor = toolTipRoot ? toolTipRoot.Get() : gameObject();
    const Engine::GameObject* body = Engine::Resources::HasTemplate(RosterWeaponLayout::kTooltipPath)
                                         ? Engine::Resources::Load(RosterWeaponLayout::kTooltipPath)
                                         : nullptr;
    RosterWeaponTooltip::CreateWeaponTooltip(toolTipConfig, body, anchor, weaponItem);
}
