/*
 * Fills and drives one part tile from its list cell. Populate takes the cell, hides the marks and
 * draws the icon; outside lite mode it then adds rarity, class and the marks the cell or the
 * player's state calls for. The smaller update methods redo single marks later from the same Cell
 * and weaponItem, so Populate has to come first for them to have something to show. Update watches
 * the cell's State each frame and starts the button tweens, with the tile's own State holding back
 * a new tween until the running one reports that it is done.
 */
#include "gear/parts/WeaponTileScript.h"

#include <algorithm>
#include <utility>

#include "content/OrvResourceManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "gear/GearPlayerHooks.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {
// An unset reference is skipped, here and in the overload for graphics, so a template may leave
// out pieces and callers need no checks of their own.
void Show(const Engine::Ref<Engine::GameObject>& object, bool show) {
    if (object) {
        object->SetActive(show);
    }
}
template <class G> void Show(const Engine::Ref<G>& graphic, bool show) {
    if (graphic) {
        graphic->gameObject()->SetActive(show);
    }
}

// Whether one of the player's characters holds the part.
bool HeldByAnyone(const WeaponItem& part) {
    // A part without an ID can't be told from another such part, so it counts as held by no one.
    // Without this test two empty IDs would compare equal.
    if (part.UniqueID.empty()) {
        return false;
    }
    const auto equipped = WeaponItem::GetAllEquippedWeapons();
    return std::any_of(equipped.begin(), equipped.end(),
                       [&](const auto& other) { return other && other->UniqueID == part.UniqueID; });
}
} // namespace

WeaponTileScript* WeaponTileScript::CreateWeaponTile(Engine::Transform* parent) {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Debug::LogError(std::string("no part tile template \"") + PREFAB_NAME + "\"");
        return nullptr;
    }
    Engine::GameObject* copy = Engine::Instantiate(Engine::Resources::Load(kTemplatePath), parent);
    return copy ? copy->GetComponent<WeaponTileScript>() : nullptr;
}

// A null cell is allowed: it resets index and part to 0 and null and leaves the tile with its
// marks hidden.
void WeaponTileScript::Populate(std::shared_ptr<WeaponTileCell> cell, bool isLiteMode) {
    Cell = std::move(cell);
    weaponIndex = Cell ? Cell->weaponIndex : 0;
    weaponItem = Cell ? Cell->weaponItem : nullptr;
    // Everything optional is hidden before the lite mode return below, so a tile filled a second
    // time keeps no mark from its former cell.
    Show(val_Level, false);
    Show(powerGroup, false);
    Show(img_Tier, false);
    Show(portraitRoot, false);
    Show(equippedMark, false);
    Show(selectedMark, false);
    Show(newLabel, false);
    Show(favoriteMark, false);
    Show(arrowUp, false);
    Show(arrowDown, false);
    const WeaponData* row = weaponItem ? weaponItem->Weapon : nullptr;
    // Done ahead of the lite mode return, as the icon is what a lite tile still shows. Without a
    // row or a path the image is left as it was.
    if (row && img_Weapon && !row->IconPath.empty()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(row->IconPath,
                                                                                 img_Weapon.Get());
    }
    if (isLiteMode || !Cell) {
        return;
    }
    if (row && val_Rarity) {
        val_Rarity->SetText(std::to_string(row->Rarity));
    }
    if (row && img_Class) {
        // A class without an icon shows none.
        img_Class->SetSprite(SharedSpritesHolder::HasInstance()
                                 ? SharedSpritesHolder::Instance()->GetClassIcon(row->Color, true)
                                 : nullptr);
        // Set from the sprite just assigned, so an image switched off for one class comes back on
        // when the tile is filled with a class that has an icon.
        img_Class->SetEnabled(img_Class->sprite() != nullptr);
    }
    Show(equippedMark, weaponItem && HeldByAnyone(*weaponItem));
    Show(selectedMark, Cell->Selected);
    Show(newLabel,
         weaponItem && !weaponItem->UniqueID.empty() && GearPlayerHooks::IsWeaponNew(weaponItem->UniqueID));
    Show(favoriteMark, Cell->Favorite);
    Show(arrowUp, Cell->ShowDeltaUp);
    Show(arrowDown, Cell->ShowDeltaDown);
}

void WeaponTileScript::SetNewLabel(bool on) {
    Show(newLabel, on);
}

void WeaponTileScript::OnTap() {
    if (Cell && Cell->OnTapCallback) {
        Cell->OnTapCallback(this);
    }
}

// Populate hides the level text, so a call meant to show it belongs after Populate.
void WeaponTileScript::SetStockLabel(bool on) {
    Show(stockLabel, on);
    Show(val_Level, !on);
}

// The state lives in the cell, not in the tile. Without a cell nothing is stored and the mark is
// hidden, even for on = true.
void WeaponTileScript::SetSelected(bool on) {
    if (Cell) {
        Cell->Selected = on;
    }
    Show(selectedMark, Cell && Cell->Selected);
}

void WeaponTileScript::ToggleSelect() {
    SetSelected(!(Cell && Cell->Selected));
}

void WeaponTileScript::UpdateFavorite() {
    Show(favoriteMark, Cell && Cell->Favorite);
}

void WeaponTileScript::UpdateDelta() {
    Show(arrowUp, Cell && Cell->ShowDeltaUp);
    Show(arrowDown, Cell && Cell->ShowDeltaDown);
}

void WeaponTileScript::UpdataEquippedCharacter() {
    Show(equippedMark, weaponItem && HeldByAnyone(*weaponItem));
}

void WeaponTileScript::PlayButtonsTween(UITweenController* tween) {
    if (!useHiddenButtons) {
        return;
    }
    // TRANSITION stops Update from starting another tween until HiddenButtonTweenDone sets NORMAL
    // again.
    State = TileState::TRANSITION;
    UITweenController::PlayThen(tween, this, [this] { HiddenButtonTweenDone(); });
}

void WeaponTileScript::Update() {
    if (!Cell) {
        return;
    }
    using S = WeaponTileCell::SelectState;
    // A change of the cell's state during a tween isn't lost: if it goes from WAIT to EQUIP and
    // back to WAIT while the show tween runs, hiddenButtonsShown is still true when NORMAL
    // returns, and the hide tween starts then. The flag is flipped before the tween starts, so
    // each change starts one tween and not one per frame.
    if (State == TileState::NORMAL) {
        if (Cell->State != S::WAIT && !hiddenButtonsShown) {
            hiddenButtonsShown = true;
            PlayButtonsTween(showButtonsTween.Get());
        } else if (Cell->State == S::WAIT && hiddenButtonsShown) {
            hiddenButtonsShown = false;
            PlayButtonsTween(hideButtonsTween.Get());
        }
    }
    // Written every frame outside the tween check, so the art follows the cell's state at once,
    // even in the middle of a tween. CONFIRM shares the equip art.
    Show(equipButtonArt, Cell->State == S::EQUIP || Cell->State == S::CONFIRM);
    Show(upsellButtonArt, Cell->State == S::UPSELL);
}

void WeaponTileScript::ShowEquipButton() {
    Show(equipButtonArt, true);
    if (showButtonsTween) {
        showButtonsTween->Play();
    }
}

void WeaponTileScript::ShowUpsellButton(const std::string& text) {
    Show(upsellButtonArt, true);
    if (upsellButtonName && !text.empty()) {
        upsellButtonName->SetText(text);
    }
}

void WeaponTileScript::HideButton() {
    if (hideButtonsTween) {
        hideButtonsTween->Play();
    }
}

void WeaponTileScript::HiddenButtonTweenDone() {
    State = TileState::NORMAL;
}

// With a power of 120, a comparePower of 100 shows the up arrow, 150 the down arrow and 120
// neither. The cell's delta flags aren't touched, so a later UpdateDelta puts the cell's own
// arrows back.
void WeaponTileScript::UpdatePowerDelta(int comparePower) {
    const int power = weaponItem ? weaponItem->GetPower() : 0;
    Show(arrowUp, weaponItem && comparePower >= 0 && power > comparePower);
    Show(arrowDown, weaponItem && comparePower >= 0 && power < comparePower);
}
