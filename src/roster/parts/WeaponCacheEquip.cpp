// The part cache's EQUIP mode: which racers may take the focused part, the checks of a tap on one
// and the hand-over to the assign popup.
#include <string>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Transform.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "roster/parts/WeaponAssignPopup.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/parts/WeaponCharacterSelectTileScript.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "session/PlayerInfoScript.h"
#include "ui/popups/SimplePopupController.h"

namespace {

// A lookup that returns nothing or just echoes the key counts as missing, so the player reads the
// English fallback instead of a raw key.
std::string Loc(const std::string& key, const std::string& fallback) {
    const std::string text = OrvCore::OrvLocalization::Get(key);
    return text.empty() || text == key ? fallback : text;
}

} // namespace

// One raiser shared by all tabs, returned by reference so that it can be assigned. While it is
// empty the assign popup is used; once set, it is called in the popup's place with the same
// arguments.
WeaponCacheTabController::AssignRaiser& WeaponCacheTabController::RaiseAssignPopup() {
    static AssignRaiser raiser;
    return raiser;
}

// Racers whose class equals the part's colour. Null entries and racers without a form are dropped
// here, so callers may use the results without checking them.
WeaponCacheTabController::Characters WeaponCacheTabController::EquipCandidates() const {
    Characters candidates;
    if (!currentWeapon || !currentWeapon->Weapon || !PlayerInfoScript::HasInstance()) {
        return candidates;
    }
    for (const auto& character : PlayerInfoScript::Instance()->SaveData.ResourceData.Characters) {
        if (character && character->Form &&
            character->Form->GetCharacterClass() == currentWeapon->Weapon->Color) {
            candidates.push_back(character);
        }
    }
    return candidates;
}

void WeaponCacheTabController::ShowRequirementError() {
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(
            Loc("!!WEAPON_EQUIP_REQUIREMENT_NOT_MET_TITLE", "REQUIREMENT NOT MET"),
            Loc("!!WEAPON_EQUIP_REQUIREMENT_NOT_MET_DESC", "Equip Requirement not met"));
    }
}

// The checks run in a fixed order: mode and data, level, already equipped. Only a tap that passes
// all of them raises the popup.
WeaponCacheTabController::EquipTap
WeaponCacheTabController::OnCharacterTileTapped(const std::shared_ptr<CharacterItem>& character) {
    if (menuMode != WeaponMenuMode::EQUIP || !character || !currentWeapon || !currentWeapon->Weapon) {
        return EquipTap::Ignored;
    }
    // Set before the checks, so a refused tap still leaves this racer as the target until
    // CancelEquipReadyState clears it.
    targetCharacter = character;
    // The level rule holds unless the data manager exists and switches it off. A level 10 part is
    // refused to a level 9 racer and allowed at level 10.
    const bool levelGate = !WeaponDataManager::HasInstance() || !WeaponDataManager::Instance().NoLevelGateToEquip();
    if (levelGate && character->Level < currentWeapon->Level()) {
        ShowRequirementError();
        return EquipTap::RequirementNotMet;
    }
    // The part goes into the slot of its own family, so that is the slot to compare.
    const auto held = character->GetEquippedWeapon(SlotOf(*currentWeapon), true);
    // Compared by unique ID, so holding another copy of the same part does not count as already
    // equipped.
    if (held && held->UniqueID == currentWeapon->UniqueID) {
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowNotice(
                OrvCore::OrvLocalization::Get("!!WEAPON_ASSIGN_ALREADY_EQUIPPED"), 0.5f);
        }
        OrvCore::OrvSoundPlayer::PlayErrorSound();
        return EquipTap::AlreadyEquipped;
    }
    // The popup may outlive the page: a confirmation after the page is gone changes nothing.
    AssignConfirm confirm = [page = Engine::Ref<WeaponCacheTabController>(this)](
                                const std::shared_ptr<CharacterItem>& chosen) {
        if (WeaponCacheTabController* tab = page.Get()) {
            tab->WeaponAssignCallback(chosen);
        }
    };
    // The popup steps through the listed racers whose main colour is the part's.
    availableCharacters.clear();
    for (const auto& listed : EquipCandidates()) {
        // EquipCandidates matched the class; this matches the main gem type as well, and a racer
        // needs both to be listed.
        if (listed->GetMainGemType() == currentWeapon->Weapon->Color) {
            availableCharacters.push_back(listed);
        }
    }
    if (RaiseAssignPopup()) {
        RaiseAssignPopup()(currentWeapon, character, availableCharacters, std::move(confirm));
    } else {
        WeaponAssignPopup::RaiseWeaponAssignPopup(currentWeapon, character, availableCharacters,
                                                  std::move(confirm));
    }
    return EquipTap::AssignRaised;
}

void WeaponCacheTabController::WeaponAssignCallback(const std::shared_ptr<CharacterItem>& character) {
    if (!character || !currentWeapon) {
        return;
    }
    targetCharacter = character;
    // The form's ID is preferred; the item's own ID is used only when there is no form.
    const std::string characterID = character->Form ? character->Form->ID() : character->ID;
    // A failed equip returns before any refresh, so the page stays in its mode with the target
    // kept. On success the master list is rebuilt before the shown list and the focus panel are
    // refreshed.
    EquipWeapon(characterID, currentWeapon->UniqueID, [this](bool success) {
        if (!success) {
            return;
        }
        RosterSuperstarHubController::UpdateCharacterBanner();
        BuildMasterList();
        CancelEquipReadyState();
        SetMenuMode(WeaponMenuMode::MAIN);
        RefreshShownList();
        RefreshFocusPanel(true);
        RefreshTexts();
    });
}

// Lists every racer the player has, not just those who can take the part; OnCharacterTileTapped
// does the checking. The index counts only cells that were added: with the second of three entries
// null, the others get 0 and 1.
void WeaponCacheTabController::BuildCharacterList() {
    mCharacterList.clear();
    if (!PlayerInfoScript::HasInstance()) {
        return;
    }
    for (const auto& character : PlayerInfoScript::Instance()->SaveData.ResourceData.Characters) {
        if (!character) {
            continue;
        }
        auto cell = std::make_shared<WeaponCharacterSelectTileCell>(character,
                                                                    static_cast<int>(mCharacterList.size()));
        cell->OnTapCallback =
            [page = Engine::Ref<WeaponCacheTabController>(this)](WeaponCharacterSelectTileScript* tile) {
                // The tile's racer is read at the moment of the tap, so the tab gets whoever the
                // tile shows then. The page reference is checked first because a cell may outlive
                // the page.
                if (WeaponCacheTabController* tab = page.Get(); tab && tile) {
                    tab->OnCharacterTileTapped(tile->Character);
                }
            };
        mCharacterList.push_back(std::move(cell));
    }
}

// Works with no tool tip or target too, so it can be called on any way out of the mode. The target
// is needed to find its cell and put that back to WAIT, so it is reset last.
void WeaponCacheTabController::CancelEquipReadyState() {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->CloseIfOpen();
    }
    if (targetCharacter) {
        for (const auto& cell : mCharacterList) {
            if (cell->Character && cell->Character->ID == targetCharacter->ID) {
                cell->State = WeaponCharacterSelectTileCell::CharacterSelectState::WAIT;
            }
        }
    }
    equipToolTip.Reset(nullptr);
    targetCharacter.reset();
}

void WeaponCacheTabController::OnTapCancelEquip() {
    CancelEquipReadyState();
    SetMenuMode(WeaponMenuMode::MAIN);
}

// The tool tip and target are dropped before the base class handles the loss of focus, so neither
// is left over when the page is shown again.
void WeaponCacheTabController::OnLostFocus() {
    CancelEquipReadyState();
    UITabScreen::OnLostFocus();
}

// Keeps the open tool tip on the target's tile by searching the grid for the active tile that
// shows that racer. If the mode, target, tool tip or grid is missing it returns and changes
// nothing.
void WeaponCacheTabController::PlaceEquipToolTip() {
    if (menuMode != WeaponMenuMode::EQUIP || !targetCharacter || !equipToolTip ||
        !UIToolTipController::HasInstance() || !UIToolTipController::Instance()->IsActive() || !tileGrid) {
        return;
    }
    Engine::Transform* grid = tileGrid->transform();
    for (int i = 0; i < grid->childCount(); ++i) {
        auto* tile = grid->GetChild(i)->GetComponent<WeaponCharacterSelectTileScript>();
        if (tile && tile->gameObject()->activeSelf() && tile->Character &&
            tile->Character->ID == targetCharacter->ID) {
            // The tile's own anchor is used if it has one, otherwise the position of the tile
            // itself.
            Engine::Transform* anchor = tile->toolTipAnchor ? tile->toolTipAnchor.Get() : tile->transform();
            UIToolTipController::Instance()->SetTargetAndConfig(anchor->position(), equipToolTipConfig);
            return;
        }
    }
    // Reached when no active tile shows the target any more. The tool tip would point at nothing,
    // so the whole ready state is dropped.
    CancelEquipReadyState();
}
