/*
 * Edits the saved list of consumable ids in place, with no copy to confirm or cancel. Populate
 * builds the slot tiles, cuts the owned consumables into row records and hands them to the
 * scroller, which calls back to fill a cell when it needs one. A tap on a slot tile sets
 * selectedIndex; a tap on an owned tile writes its id at that index, refreshes the description and
 * icons and then tells the owner. The look of the edited slot also depends on
 * ConsumableTileScript::SelectedTile, which the tiles share.
 */
#include "teams/prematch/PreMatchConsumableFlyoutController.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Unicode.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "teams/prematch/ConsumableItemRowScript.h"
#include "teams/prematch/PreMatchShared.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"

namespace {

// Returns a pointer into the save data, so a write through it changes the stored selection
// directly. It is null until player data exists, and callers have to test it.
std::vector<std::optional<std::string>>* TheSelection() {
    if (!PlayerInfoScript::HasInstance() || !PlayerInfoScript::Instance()->SaveData.PlayerData) {
        return nullptr;
    }
    return &PlayerInfoScript::Instance()->SaveData.PlayerData->SelectedConsumableIDs;
}

std::string Loc(const char* key, const char* fallback) { return OrvCore::OrvLocalization::Get(key, fallback); }

} // namespace

std::vector<std::pair<const ConsumableData*, int>> PreMatchConsumableFlyoutController::OwnedList() {
    std::vector<std::pair<const ConsumableData*, int>> owned;
    if (!ConsumableDataManager::HasInstance()) {
        return owned;
    }
    for (const ConsumableData* row : ConsumableDataManager::Instance().GetDatabase()) {
        // The held amount belongs to a currency, so a consumable without one has nothing to count
        // and is left out.
        if (!row || !row->ConsumableCurrency()) {
            continue;
        }
        if (const int amount = ConsumableTileScript::OwnedOf(*row); amount >= 1) {
            owned.emplace_back(row, amount);
        }
    }
    // A stable sort keeps table order among equal amounts: 3, 5, 3 becomes 5, 3, 3 with the two
    // threes in their old order.
    std::stable_sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return owned;
}

const ConsumableData* PreMatchConsumableFlyoutController::GetConsumableID(int slot) const {
    const auto* selection = TheSelection();
    // The tests run from left to right, so the entry is looked at only after the list and the
    // index are known to be good.
    if (!selection || slot < 0 || std::size_t(slot) >= selection->size() || !(*selection)[std::size_t(slot)] ||
        !ConsumableDataManager::HasInstance()) {
        return nullptr;
    }
    const std::string& id = *(*selection)[std::size_t(slot)];
    return id.empty() ? nullptr : ConsumableDataManager::Instance().GetData(id, true);
}

void PreMatchConsumableFlyoutController::Populate() {
    // Each fill starts with the first slot being edited, whichever slot was edited before.
    selectedIndex = 0;
    mRowList.clear();
    RefreshCurrentItems();
    std::vector<const ConsumableData*> row;
    for (const auto& [data, amount] : OwnedList()) {
        row.push_back(data);
        // A full row is handed over at once and a shorter last one after the loop. With rows of
        // five, twelve consumables give rows of 5, 5 and 2.
        if (int(row.size()) == ConsumableItemRow::ItemCountInRow) {
            AddItemRow(std::move(row));
            // A moved-from vector has no guaranteed content, so it is emptied explicitly before
            // the next row is collected.
            row.clear();
        }
    }
    if (!row.empty()) {
        AddItemRow(std::move(row));
    }
    // Added after the owned rows without any condition, so a player who owns nothing still gets
    // this row.
    mRowList.push_back(std::make_shared<ConsumableItemGetMoreRow>());
    if (mMultiScroller) {
        mMultiScroller->SetData(mRowList);
        mMultiScroller->Reset(false);
    }
    // Runs last because it describes what the slot tiles hold, and RefreshCurrentItems has filled
    // them by now.
    RefreshSelectedItem();
}

void PreMatchConsumableFlyoutController::PopulateTeamEntries(
    const std::vector<std::shared_ptr<CharacterItem>>& team) {
    // Walks the entries and not the team, so a team larger than the number of entries is cut off
    // and spare entries are switched off.
    for (std::size_t i = 0; i < teamEntries.size(); ++i) {
        ConsumablesWrestlerItemScript* entry = teamEntries[i].Get();
        if (!entry) {
            continue;
        }
        entry->gameObject()->SetActive(i < team.size());
        if (i >= team.size()) {
            continue;
        }
        entry->Populate(team[i]);
        if (team[i]) {
            entry->SetUnFaded();
        } else {
            entry->SetFaded();
        }
    }
}

void PreMatchConsumableFlyoutController::RefreshCurrentItems() {
    for (int slot = 0; slot < kSlots; ++slot) {
        auto& tile = EquippedConsumableTiles[std::size_t(slot)];
        // The tile is made once and kept for later fills. If the template lacks the script, the
        // reference stays empty and the slot is skipped below.
        if (!tile && equipGrid && tileTemplate) {
            Engine::GameObject* made = Engine::Instantiate(tileTemplate.Get(), equipGrid->transform());
            made->SetActive(true);
            made->name = "FlyoutSlot" + std::to_string(slot);
            tile.Reset(made->GetComponent<ConsumableTileScript>());
        }
        if (!tile) {
            continue;
        }
        tile->Populate(GetConsumableID(slot), ConsumableTileMode::EquipSlot, slot, slot == selectedIndex);
        // The callback holds a Ref and tests it before use, so a tap that arrives after this
        // controller is gone does nothing.
        Engine::Ref<PreMatchConsumableFlyoutController> self(this);
        tile->OnTapCallback = [self](ConsumableTileScript* tapped) {
            if (self) {
                self->OnTapEquippedItem(tapped);
            }
        };
    }
    // The selected look follows the one selected tile.
    for (const auto& tile : EquippedConsumableTiles) {
        // A second pass, because populating one tile can change which tile is selected after an
        // earlier one has already drawn its icon.
        if (tile) {
            tile->RefreshIconState();
        }
    }
}

void PreMatchConsumableFlyoutController::AddItemRow(std::vector<const ConsumableData*> items) {
    auto record = std::make_shared<ConsumableItemRow>();
    record->Data = std::move(items);
    Engine::Ref<PreMatchConsumableFlyoutController> self(this);
    record->DataPopulateCallback = [self](ScrollerTileCellView*, ScrollerDataBase* data, Engine::GameObject* cell) {
        if (self) {
            self->PopulateConsumableItemRow(cell, data);
        }
    };
    mRowList.push_back(std::move(record));
}

void PreMatchConsumableFlyoutController::PopulateConsumableItemRow(Engine::GameObject* cell, ScrollerDataBase* record) {
    // A record of another kind fails the cast and is left alone; so is a row without data.
    auto* row = dynamic_cast<ConsumableItemRow*>(record);
    if (!cell || !row || row->Data.empty()) {
        return;
    }
    auto* script = cell->GetComponent<ConsumableItemRowScript>();
    if (!script) {
        return;
    }
    Engine::Ref<PreMatchConsumableFlyoutController> self(this);
    script->Populate(row, tileTemplate.Get(), [self](ConsumableTileScript* tapped) {
        if (self) {
            self->OnTapInventoryItem(tapped);
        }
    });
}

ConsumableTileScript* PreMatchConsumableFlyoutController::ShowInventoryTile(const std::string& consumableId) {
    for (const auto& record : mRowList) {
        auto* row = dynamic_cast<ConsumableItemRow*>(record.get());
        if (!row) {
            continue;
        }
        for (std::size_t i = 0; i < row->Data.size(); ++i) {
            if (!row->Data[i] || row->Data[i]->ID() != consumableId) {
                continue;
            }
            // The scroll comes before the tile is read, since bringing the row into view can be
            // what gives it its tiles.
            if (mMultiScroller) {
                mMultiScroller->CenteringCell(row);
            }
            ConsumableTileScript* tile = i < row->Tiles.size() ? row->Tiles[i].Get() : nullptr;
            // The tile must still show this very consumable. A tile since reused for another row
            // is not returned, so the caller cannot tap the wrong one.
            return tile && tile->Consumable == row->Data[i] ? tile : nullptr;
        }
    }
    return nullptr;
}

void PreMatchConsumableFlyoutController::OnTapEquippedItem(ConsumableTileScript* tile) {
    if (!tile) {
        return;
    }
    // Populated as selected first, then the other tiles refresh and lose their selected look. The
    // index is stored before the description is read, because RefreshSelectedItem looks the tile
    // up by it.
    tile->Populate(GetConsumableID(tile->SlotNum), ConsumableTileMode::EquipSlot, tile->SlotNum, true);
    for (const auto& other : EquippedConsumableTiles) {
        if (other && other.Get() != tile) {
            other->RefreshIconState();
        }
    }
    selectedIndex = tile->SlotNum;
    RefreshSelectedItem();
}

void PreMatchConsumableFlyoutController::OnTapInventoryItem(ConsumableTileScript* tile) {
    auto* selection = TheSelection();
    // A consumable that is already equipped is refused here, so the same tile cannot be put into a
    // second slot.
    if (!tile || !tile->Consumable || tile->IsEquipped() || !selection) {
        return;
    }
    if (ConsumableTileScript* edited = ConsumableTileScript::SelectedTile.Get()) {
        edited->Populate(tile->Consumable, ConsumableTileMode::EquipSlot, -1, false);
    }
    // Writing needs at least one held and a slot being edited. Otherwise the selection stays as it
    // was, though the views are still refreshed.
    const bool taken = ConsumableTileScript::OwnedOf(*tile->Consumable) > 0 && selectedIndex >= 0;
    if (taken) {
        // Pads the list until the index exists. With one entry and index 2, two empty entries are
        // added, giving size 3, and the id goes into the last. The pre-match screen removes such
        // gaps when it next updates its own slots.
        while (selection->size() <= std::size_t(selectedIndex)) {
            selection->emplace_back(std::nullopt);
        }
        (*selection)[std::size_t(selectedIndex)] = tile->Consumable->ID();
    }
    RefreshSelectedItem();
    RefreshAllItemState();
    if (onSelectionChanged) {
        onSelectionChanged();
    }
    // The warning comes last, after the pick is stored, drawn and reported, so the popup appears
    // over a screen that is up to date.
    if (taken) {
        WarnIfUseless(*tile->Consumable);
    }
}

// A consumable that cannot help in the coming match stays taken, but the player is told why, so
// that it can be swapped before the match starts.
void PreMatchConsumableFlyoutController::WarnIfUseless(const ConsumableData& consumable) {
    ConsumableData::UsefulReason reason = ConsumableData::UsefulReason::MAX_USEFUL_REASONS;
    // IsUseful is asked first because it also fills in the reason that the message below needs.
    if (consumable.IsUseful(reason) || !OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    OrvCore::SimplePopupController::Instance()->ShowMessage(consumable.GetUselessTitleLocStr(),
                                                            ConsumableData::GetUsefulReasonLocString(reason));
}

void PreMatchConsumableFlyoutController::RefreshSelectedItem() {
    // A negative index turns into a huge unsigned number, so this single comparison rejects it as
    // well as one past the end. Both lead to the empty-slot description.
    const ConsumableTileScript* tile =
        std::size_t(selectedIndex) < EquippedConsumableTiles.size() ? EquippedConsumableTiles[std::size_t(selectedIndex)].Get() : nullptr;
    if (!tile || !tile->Consumable) {
        ResetDescription();
        return;
    }
    const ConsumableAbilityData* ability = tile->Consumable->ConsumableAbility();
    std::string description;
    if (ability) {
        // A temporary ability item is built just to obtain the parsed text; without an ability, or
        // when it yields no text, the label is cleared.
        AbilityItem item(const_cast<ConsumableAbilityData*>(ability), false, true);
        description = item.GetParsedPreviewDescription().value_or("");
    }
    UIUtils::SetText(descriptionLabel, description);
    const CurrencyData* currency = tile->Consumable->ConsumableCurrency();
    // The display name belongs to the currency; the id stands in when there is none.
    UIUtils::SetText(nameLabel, Engine::Unicode::ToUpper(currency ? currency->CurrencyName() : tile->Consumable->ID()));
    const ConsumableTileScript* selected = ConsumableTileScript::SelectedTile.Get();
    UIUtils::SetText(ownedLabel, Loc("!!QTY", "Qty") + ": " + std::to_string(selected ? selected->EquipAmount : tile->EquipAmount));
    if (descriptionImage) {
        // Without an icon the whole image object is switched off, since an image with no sprite
        // would still occupy its place.
        if (!ability || ability->MoveCardIconTexture().empty()) {
            descriptionImage->SetSprite(nullptr);
            descriptionImage->gameObject()->SetActive(false);
        } else {
            descriptionImage->gameObject()->SetActive(true);
            descriptionImage->SetSprite(
                OrvCore::OrvResourceManager::LoadResource<Engine::Sprite>(ability->MoveCardIconTexture()));
        }
    }
}

void PreMatchConsumableFlyoutController::ResetDescription() {
    UIUtils::SetText(descriptionLabel, Loc("!!CONSUMABLE_EQUIP_EMPTY_SLOT_DESC", "Pick a boost to take into the race."));
    UIUtils::SetText(nameLabel, Engine::Unicode::ToUpper(Loc("!!CONSUMABLE_EQUIP_EMPTY_SLOT_TITLE", "Empty slot")));
    UIUtils::SetText(ownedLabel, "");
    if (descriptionImage) {
        descriptionImage->gameObject()->SetActive(false);
    }
}

// Only the cells shown hold rows of this list: a recycled one may still name a row of an earlier fill.
void PreMatchConsumableFlyoutController::RefreshAllItemState() {
    if (!mMultiScroller) {
        return;
    }
    for (Engine::GameObject* cell : mMultiScroller->GetActiveCells()) {
        // Cells without this script, such as one holding another kind of row, are passed over.
        if (auto* row = cell->GetComponent<ConsumableItemRowScript>()) {
            row->RefreshIconState();
        }
    }
}
