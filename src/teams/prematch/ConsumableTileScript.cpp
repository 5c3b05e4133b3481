/*
 * Draws one consumable from its table row and the player's balance, and turns taps into changes of
 * the saved selection. Populate stores the data and mode, fills labels and icons, then hands over
 * to RefreshIconState for the marks and tweens. Tiles share the static selected tile and slot: by
 * default a tap on an equip slot makes it the target, and a tap on an inventory entry then writes
 * its consumable to that slot. A tile notices that it lost the selection only at its own next
 * refresh.
 */
#include "teams/prematch/ConsumableTileScript.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/model/GameStateData.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Points into the player save itself, so writes through it change the saved selection.
std::vector<std::optional<std::string>>* TheSelection() {
    if (!PlayerInfoScript::HasInstance() || !PlayerInfoScript::Instance()->SaveData.PlayerData) {
        return nullptr;
    }
    return &PlayerInfoScript::Instance()->SaveData.PlayerData->SelectedConsumableIDs;
}

bool InFeud() {
    return PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->StateData.IsFactionFeud();
}

} // namespace

int ConsumableTileScript::OwnedOf(const ConsumableData& row) {
    if (!row.ConsumableCurrency() || !PlayerInfoScript::HasInstance()) {
        return 0;
    }
    return PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount(row.ConsumableCurrency()->ID());
}

// The inventory shows the full stock, while the equip and display modes cap it at what one match
// allows: with 12 owned and a limit of 5 the tile shows 5, with 2 owned it shows 2. The previous
// amount is passed in for the one case where no limit can be read.
int ConsumableTileScript::ShownAmount(ConsumableTileMode mode, int owned, int previous) {
    switch (mode) {
    case ConsumableTileMode::PrepInventory:
        return owned;
    case ConsumableTileMode::EquipSlot:
    case ConsumableTileMode::PrepDisplay:
        if (!InFeud()) {
            return std::min(owned, MiscParams::ConsumableUsageLimitPerType());
        }
        // A feud caps the use by its own limit; without a running feud the count stays.
        if (const auto& feud = FactionFeudManager::Instance().curFactionFeud) {
            return std::min(owned, feud->consumableLimit);
        }
        return previous;
    default:
        // The battle modes are not shown before a match: the owned count.
        return owned;
    }
}

void ConsumableTileScript::Populate(const ConsumableData* data, ConsumableTileMode tileMode, int slotNum,
                                    bool isSelected) {
    // -1 keeps the tile's own slot number, for redraws that change only the content. This comes
    // before the selection below, which copies SlotNum.
    if (slotNum != -1) {
        SlotNum = slotNum;
    }
    if (isSelected) {
        SelectedTile.Reset(this);
        SelectedSlot = SlotNum;
    }
    Consumable = data;
    TileMode = tileMode;
    if (Consumable) {
        // The current EquipAmount goes in as the previous value, so it survives a redraw when no
        // feud limit is at hand.
        EquipAmount = ShownAmount(TileMode, OwnedOf(*Consumable), EquipAmount);
        for (const auto& label : amountLabels) {
            UIUtils::SetText(label, std::to_string(EquipAmount));
            UIUtils::SetShown(label, true);
        }
        UIUtils::SetShown(quantityFrame, true);
        const CurrencyData* currency = Consumable->ConsumableCurrency();
        UIUtils::SetText(nameLabel, currency ? currency->CurrencyName() : Consumable->ID());
        UIUtils::SetShown(nameLabel, true);
        // An icon with no picture to load is not drawn (it would be a blank white square).
        if (mainIcon && (!currency || const_cast<CurrencyData*>(currency)->LoadTextureToImage(
                                          mainIcon.Get(), 0.15f, nullptr) < 0)) {
            UIUtils::ShowIcon(mainIcon, nullptr);
        }
        // An ability that names no icon leaves its marks hidden rather than shown without a sprite:
        // a mark with no picture would be a blank square on the tile.
        const ConsumableAbilityData* ability = Consumable->ConsumableAbility();
        const bool effectArt = ability && !ability->MoveCardIconTexture().empty();
        for (const auto& icon : effectIcons) {
            UIUtils::SetShown(icon, effectArt);
            LoadGemSprites(icon.Get());
        }
    } else {
        UIUtils::ShowIcon(mainIcon, nullptr);
        // The plus mark takes the name's place.
        UIUtils::SetText(nameLabel, "");
        UIUtils::SetShown(nameLabel, false);
        for (const auto& icon : effectIcons) {
            UIUtils::SetShown(icon, false);
        }
        for (const auto& label : amountLabels) {
            UIUtils::SetShown(label, false);
        }
        UIUtils::SetShown(quantityFrame, false);
    }
    // Comes last, because the marks depend on the Consumable, TileMode and SelectedTile set above.
    RefreshIconState();
}

void ConsumableTileScript::LoadGemSprites(Engine::Image* image) {
    if (!image) {
        return;
    }
    // Cleared first, so that an ability without an icon, or no consumable, does not leave the old
    // sprite.
    image->SetSprite(nullptr);
    const ConsumableAbilityData* ability = Consumable ? Consumable->ConsumableAbility() : nullptr;
    // The effect icon is packed with the game, as the move icons are, not fetched on demand.
    if (ability && !ability->MoveCardIconTexture().empty()) {
        image->SetSprite(
            OrvCore::OrvResourceManager::LoadResource<Engine::Sprite>(ability->MoveCardIconTexture()));
    }
}

void ConsumableTileScript::RefreshIconState() {
    // Only these two modes have a selected look; a tile in another mode hides the mark and keeps
    // IsSelected as it was.
    if (TileMode == ConsumableTileMode::Battle || TileMode == ConsumableTileMode::EquipSlot) {
        if (SelectedTile.Get() == this) {
            IsSelected = true;
            // A filled tile goes on to the loop when this tween ends; an empty slot plays the
            // tween alone.
            if (SetSelectedTween && Consumable) {
                // The callback holds a weak reference, as the tile may be destroyed with its
                // screen before the tween ends.
                Engine::Ref<ConsumableTileScript> self(this);
                SetSelectedTween->PlayWithCallback(
                    [self] {
                        if (self) {
                            self->PlayAnimIfSelected();
                        }
                    },
                    true);
            } else if (SetSelectedTween) {
                SetSelectedTween->Play();
            }
        } else if (IsSelected) {
            // IsSelected still holds the state from an earlier refresh, so true here means the
            // selection has moved away since. Clearing it below makes the unselected look play
            // once and not at each refresh.
            if (LoopingSelectedTween) {
                LoopingSelectedTween->StopAndReset();
            }
            if (SetUnselectedTween) {
                SetUnselectedTween->Play();
            }
            IsSelected = false;
        }
        UIUtils::SetShown(selectedSlotMark, IsSelected);
    } else {
        UIUtils::SetShown(selectedSlotMark, false);
    }
    UIUtils::SetShown(plusIcon, TileMode != ConsumableTileMode::Battle && !Consumable);
    if (mainIcon) {
        mainIcon->gameObject()->SetActive(Consumable != nullptr);
    }
    UIUtils::SetShown(equippedMark, TileMode == ConsumableTileMode::PrepInventory && IsEquipped());
}

void ConsumableTileScript::PlayAnimIfSelected() {
    // A tap that selects another tile changes SelectedTile but not this tile's IsSelected, so both
    // are checked before the loop starts.
    if (IsSelected && SelectedTile.Get() == this && LoopingSelectedTween) {
        LoopingSelectedTween->Play();
    }
}

bool ConsumableTileScript::IsEquipped() const {
    const auto* selection = TheSelection();
    if (!selection || !Consumable) {
        return false;
    }
    const std::string& id = Consumable->ID();
    return std::any_of(selection->begin(), selection->end(), [&](const auto& entry) { return entry == id; });
}

void ConsumableTileScript::OnClickConsumable() {
    if (OnTapCallback) {
        OnTapCallback(this);
    } else {
        OnClickConsumableDefault();
    }
    if (clickSound) {
        OrvCore::OrvSoundPlayer::Play(clickSound);
    }
}

void ConsumableTileScript::OnClickConsumableDefault() {
    switch (TileMode) {
    case ConsumableTileMode::PrepInventory: {
        // An equipped consumable is ignored, so a tap here cannot put it into a second slot.
        if (IsEquipped() || !Consumable) {
            return;
        }
        if (SelectedTile) {
            SelectedTile->Populate(Consumable, ConsumableTileMode::EquipSlot, -1, false);
        }
        auto* selection = TheSelection();
        if (selection && OwnedOf(*Consumable) >= 1 && SelectedSlot >= 0) {
            // Placeholders (no id) keep the slots before the edited one.
            while (selection->size() <= std::size_t(SelectedSlot)) {
                // With an empty list and slot 2 selected, three entries are added; the last is
                // then overwritten with the id, and slots 0 and 1 stay empty.
                selection->emplace_back(std::nullopt);
            }
            (*selection)[std::size_t(SelectedSlot)] = Consumable->ID();
        }
        return;
    }
    case ConsumableTileMode::EquipSlot: {
        if (ConsumableTileScript* previous = SelectedTile.Get()) {
            // SelectedSlot still names the previous tile's slot here, so it must be read before
            // the assignment below. The previous tile is redrawn from the saved entry, or as empty
            // when no consumable is found for it.
            const auto* selection = TheSelection();
            const ConsumableData* row = nullptr;
            if (selection && std::size_t(SelectedSlot) < selection->size() && (*selection)[std::size_t(SelectedSlot)] &&
                ConsumableDataManager::HasInstance()) {
                row = ConsumableDataManager::Instance().GetData(*(*selection)[std::size_t(SelectedSlot)], true);
            }
            previous->Populate(row, previous->TileMode, -1, false);
        }
        SelectedTile.Reset(this);
        SelectedSlot = SlotNum;
        return;
    }
    // Only the shared selection moves; the tiles' looks follow at their next RefreshIconState.
    case ConsumableTileMode::Battle:
        SelectedTile.Reset(this);
        SelectedSlot = SlotNum;
        return;
    default:
        return;
    }
}

void ConsumableTileScript::SetTileGrayedOut() { UIUtils::SetShown(greyOverlay, true); }

void ConsumableTileScript::SetTileNotGrayed() { UIUtils::SetShown(greyOverlay, false); }
