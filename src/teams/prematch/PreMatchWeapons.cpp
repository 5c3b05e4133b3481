// The pre-match screen's part flyout: the selected slot's engine part with its effects, a swap
// through the part selector's grid, the side-by-side comparison with another part of the grid,
// and the ways to the part cache.
#include <memory>
#include <string>

#include "characters/CharacterItem.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "gear/parts/WeaponType.h"
#include "roster/RosterHubController.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/parts/WeaponSelectFlyoutController.h"
#include "teams/prematch/PreMatchController.h"
#include "teams/prematch/PreMatchShared.h"
#include "teams/prematch/PreMatchWeaponTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"

namespace {

using PreMatchShared::Loc;

// A part without Weapon data gives an empty name, so the text field it fills is simply blank.
std::string PartName(const WeaponItem& part) {
    return part.Weapon ? part.Weapon->Name : std::string();
}

std::string PartEffects(const WeaponItem& part) {
    return part.EffectItems.empty() ? std::string() : part.GetAllEffectDescriptions();
}

using PreMatchShared::ClearChildren;
// A part tile for the comparison: it shows the part and takes no tap.
WeaponTileScript* ShowPartTile(Engine::Transform* root, const std::shared_ptr<WeaponItem>& part) {
    // Without a root, or when no tile can be created, the result is null and the side stays empty.
    // A caller that goes on to use the tile has to check it first.
    WeaponTileScript* tile = root ? WeaponTileScript::CreateWeaponTile(root) : nullptr;
    if (!tile) {
        return nullptr;
    }
    tile->gameObject()->SetActive(true);
    tile->Populate(std::make_shared<WeaponTileCell>(part, 0), false);
    if (auto* button = tile->GetComponent<Engine::Button>()) {
        button->SetInteractable(false);
    }
    return tile;
}

} // namespace

// Besides being a handler of its own, this is how OpenWeaponFlyout refuses a slot. The sound plays
// in either case, while the notice needs a popup controller.
void PreMatchController::OnClickWeapon() {
    OrvCore::OrvSoundPlayer::PlayErrorSound();
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowNotice(
            Loc("!!PREMATCH_SELECT_CHARACTER_DESC", "Pick a racer for this slot first."), 1.0f);
    }
}

void PreMatchController::OpenWeaponFlyout(int slot) {
    const std::vector<CharacterPtr> slots = PlayerSlots();
    // The slot must lie in the player's list and hold a character. With five slots, -1, 5 and an
    // empty slot 2 all end in the notice, and nothing about the current selection has changed by
    // then.
    if (slot < 0 || std::size_t(slot) >= slots.size() || !slots[std::size_t(slot)]) {
        OnClickWeapon();
        return;
    }
    // All tiles are deselected before the chosen one is marked, so moving from one slot to another
    // never leaves two frames lit.
    for (const auto& tile : slotWeaponTiles) {
        if (tile) {
            tile->SetSelected(false);
        }
    }
    if (const auto& tile = slotWeaponTiles[std::size_t(slot)]) {
        tile->SetSelected(true);
    }
    LeaveConsumableFlyout();
    // The selection is stored before the two populate calls, because PopulateWeaponInfo takes no
    // slot and looks its character up again through currentSlotIndex().
    selectedPlayerSlotIndex = slot;
    slotSelected = true;
    currentPlayerCharacter = slots[std::size_t(slot)];
    PopulateCharacterInfo(currentPlayerCharacter);
    PopulateWeaponInfo();
    SetLayout(Layout::WEAPONS);
    const auto part = currentPlayerCharacter->GetEquippedWeapon(int(WeaponType::Engine), true);
    Engine::Journey::Log("prematch part slot=" + std::to_string(slot) + " " +
                         (!part ? std::string("none") : part->IsStockWeapon ? "stock" : part->WeaponID));
}

// Fills the flyout from the current slot and also reinitialises the selector, so it serves both
// the opening and every refresh. Without a character it shows only the prompt and returns before
// the flyout is marked open.
void PreMatchController::PopulateWeaponInfo() {
    const std::vector<CharacterPtr> slots = PlayerSlots();
    const CharacterPtr character = currentSlotIndex() >= 0 && std::size_t(currentSlotIndex()) < slots.size()
                                       ? slots[std::size_t(currentSlotIndex())]
                                       : nullptr;
    if (!character) {
        UIUtils::SetShown(weaponPromptRoot, true);
        return;
    }
    const std::shared_ptr<WeaponItem> part = character->GetEquippedWeapon(int(WeaponType::Engine), true);
    if (weaponSelector) {
        // The callback may run long after this call, so it holds a Ref and checks it instead of
        // relying on a raw this.
        Engine::Ref<PreMatchController> self(this);
        weaponSelector->Initialize(character, part, [self] {
            if (self) {
                self->WeaponEquipCallback();
            }
        });
    }
    // LeaveWeaponFlyout does nothing unless this flag is set, so it has to be raised before the
    // early return for the prompt.
    isWeaponFlyoutOpen = true;
    // Both texts are blanked first because the prompt case returns without writing them. Otherwise
    // the previous slot's part would still be named beside the prompt.
    UIUtils::SetText(weaponNameText, "");
    UIUtils::SetText(weaponEffectsText, "");
    // A stock part counts as no part here: it brings up the prompt, and its name and effects are
    // not shown.
    const bool prompt = !part || part->IsStockWeapon;
    UIUtils::SetShown(weaponPromptRoot, prompt);
    if (prompt) {
        return;
    }
    UIUtils::SetText(weaponNameText, PartName(*part));
    UIUtils::SetText(weaponEffectsText, PartEffects(*part));
}

void PreMatchController::RefreshWeaponFlyout() {
    if (weaponSelector) {
        weaponSelector->RefreshGird();
    }
    PopulateWeaponInfo();
}

// Runs when the selector reports an equip. The players are refreshed first and the character is
// then fetched anew from the slots, so the info panel and the flyout are both drawn from the
// refreshed list.
void PreMatchController::WeaponEquipCallback() {
    RefreshPlayers();
    const std::vector<CharacterPtr> slots = PlayerSlots();
    if (currentSlotIndex() >= 0 && std::size_t(currentSlotIndex()) < slots.size()) {
        currentPlayerCharacter = slots[std::size_t(currentSlotIndex())];
        PopulateCharacterInfo(currentPlayerCharacter);
    }
    RefreshWeaponFlyout();
}

// Ends the flyout's own state without touching the layout or the slot selection, which
// CloseWeaponFlyout handles. A second call returns at the flag.
void PreMatchController::LeaveWeaponFlyout() {
    if (!isWeaponFlyoutOpen) {
        return;
    }
    isWeaponFlyoutOpen = false;
    compareWeaponTile.Reset();
    if (weaponSelector) {
        weaponSelector->OnActionCompare = nullptr;
        weaponSelector->Close();
    }
}

void PreMatchController::CloseWeaponFlyout() {
    LeaveWeaponFlyout();
    SetLayout(Layout::DEFAULT);
    slotSelected = false;
    for (const auto& tile : slotWeaponTiles) {
        if (tile) {
            tile->SetSelected(false);
        }
    }
    RefreshPlayers();
}

// ---- comparison --------------------------------------------------------------------------------------

void PreMatchController::OnClickCompareWeapon() {
    if (!weaponSelector) {
        return;
    }
    Engine::Ref<PreMatchController> self(this);
    // While this handler is set, a tile passed to it becomes the right side of the comparison.
    // LeaveWeaponFlyout, ExitWeaponCompareMode and OnClickSwap each remove it again.
    weaponSelector->OnActionCompare = [self](WeaponTileScript* tile) {
        if (self) {
            self->OnClickCompareTile(tile);
        }
    };
    compareWeaponTile.Reset();
    PopulateWeaponCompare(weaponSelector->currentWeapon, nullptr);
    SetLayout(Layout::WEAPONS_COMPARE);
}

// The two sides treat null differently. A null current leaves the left side as it is, while a null
// compared empties the right side and shows the prompt. Entering the comparison passes (current,
// null), and a picked tile passes (null, part).
void PreMatchController::PopulateWeaponCompare(const std::shared_ptr<WeaponItem>& current,
                                               const std::shared_ptr<WeaponItem>& compared) {
    if (current) {
        ClearChildren(compareLeftRoot.Get());
        ShowPartTile(compareLeftRoot.Get(), current);
        UIUtils::SetText(compareLeftName, PartName(*current));
        UIUtils::SetText(compareLeftEffects, PartEffects(*current));
    }
    ClearChildren(compareRightRoot.Get());
    UIUtils::SetShown(comparePromptRoot, !compared);
    UIUtils::SetShown(compareHighlight, bool(compared));
    UIUtils::SetShown(compareRightName, bool(compared));
    UIUtils::SetShown(compareRightEffects, bool(compared));
    if (!compared) {
        return;
    }
    if (WeaponTileScript* tile = ShowPartTile(compareRightRoot.Get(), compared)) {
        // A picked tile arrives with a null current, so the power to compare against comes from
        // the selector's current part. With no part there, -1 is passed in place of a power.
        const auto& shown = weaponSelector ? weaponSelector->currentWeapon : current;
        tile->UpdatePowerDelta(shown ? shown->GetPower() : -1);
    }
    UIUtils::SetText(compareRightName, PartName(*compared));
    UIUtils::SetText(compareRightEffects, PartEffects(*compared));
}

void PreMatchController::OnClickCompareTile(WeaponTileScript* tile) {
    if (!tile || !tile->weaponItem) {
        return;
    }
    // The grid's own tile is remembered, not the copy shown on the right, because OnClickSwap
    // hands this tile back to the selector.
    compareWeaponTile.Reset(tile);
    PopulateWeaponCompare(nullptr, tile->weaponItem);
}

void PreMatchController::ExitWeaponCompareMode() {
    if (weaponSelector) {
        weaponSelector->OnActionCompare = nullptr;
    }
    SetLayout(Layout::WEAPONS);
}

void PreMatchController::OnClickSwap() {
    if (weaponSelector) {
        // The compare handler is removed before the tile is handed back, so the selector has none
        // set while it handles the tap. With nothing picked, the swap only leaves the comparison.
        weaponSelector->OnActionCompare = nullptr;
        // The picked part is equipped as a tap in the grid would.
        if (compareWeaponTile) {
            weaponSelector->OnTapGridTileCallback(compareWeaponTile.Get());
        }
    }
    compareWeaponTile.Reset();
    ExitWeaponCompareMode();
}

void PreMatchController::OnClickImproveWeapon() {
    RosterHubController::OpenWeaponCachePopup(nullptr, weaponSelector ? weaponSelector->currentWeapon : nullptr,
                                              WeaponCacheTabController::WeaponMenuMode::MAIN);
}

void PreMatchController::OnClickWeaponsCache() {
    RosterHubController::OpenWeaponCachePopup(nullptr, nullptr, WeaponCacheTabController::WeaponMenuMode::MAIN);
}
