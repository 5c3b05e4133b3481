/*
 * Edits and reads the list of chosen consumable ids inside the live player save, so nothing is
 * cached between calls. An entry can be a real id, an empty string or no value; only the first
 * kind can name a consumable, but all of them count towards the list's size. Hence the order of
 * calls matters: dropping the unusable entries first makes room for the automatic fill, while
 * padding the list first leaves it none.
 */
#include "teams/prematch/ConsumableSelectionManager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "battle/scripts/ConsumableDataManager.h"
#include "core/features/MenuType.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"

namespace {

using Selection = std::vector<std::optional<std::string>>;

// Null while no player session or player data exists, which the callers take as nothing to do.
Selection* TheSelection() {
    if (!PlayerInfoScript::HasInstance() || !PlayerInfoScript::Instance()->SaveData.PlayerData) {
        return nullptr;
    }
    return &PlayerInfoScript::Instance()->SaveData.PlayerData->SelectedConsumableIDs;
}

// Consumables are held as amounts of their own currency, so the count is a currency balance; a row
// without a currency counts as 0.
int Owned(const ConsumableData& row) {
    if (!row.ConsumableCurrency() || !PlayerInfoScript::HasInstance()) {
        return 0;
    }
    return PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount(
        row.ConsumableCurrency()->ID());
}

const ConsumableData* RowOf(const std::string& id) {
    return id.empty() || !ConsumableDataManager::HasInstance()
               ? nullptr
               : ConsumableDataManager::Instance().GetData(id, true);
}

// An entry without a value never equals an id, so it needs no check of its own.
bool Selected(const Selection& selection, const std::string& id) {
    return std::any_of(selection.begin(), selection.end(), [&](const auto& entry) { return entry == id; });
}

struct AutoEquipInfo {
    std::string id;
    int quantity;
    bool isUseful;
};

} // namespace

void ConsumableSelectionManager::AutoEquipConsumables() {
    Selection* selection = TheSelection();
    if (!selection) {
        return;
    }
    if (!PlayerInfoScript::Instance()->SaveData.PlayerData->IsFeatureUnlocked(MenuType::Consumables)) {
        selection->clear();
        return;
    }
    if (selection->size() > 2 || !ConsumableDataManager::HasInstance()) {
        return;
    }
    std::vector<AutoEquipInfo> candidates;
    for (const ConsumableData* row : ConsumableDataManager::Instance().GetDatabase()) {
        // Consumables already chosen are skipped, so the fill does not add an id twice.
        if (!row || !row->ConsumableCurrency() || Selected(*selection, row->ID())) {
            continue;
        }
        if (const int owned = Owned(*row); owned >= 1) {
            candidates.push_back({row->ID(), owned, row->IsUseful()});
        }
    }
    // Useful ones come first whatever their amount, then larger amounts: useful 2, useful 5 and
    // not useful 9 end as 5, 2, 9. The stable sort keeps equal ones in database order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const AutoEquipInfo& a, const AutoEquipInfo& b) {
                         return a.isUseful != b.isUseful ? a.isUseful : a.quantity > b.quantity;
                     });
    for (const AutoEquipInfo& c : candidates) {
        if (selection->size() >= CONSUMABLE_BATTLE_SLOTS) {
            break;
        }
        selection->push_back(c.id);
    }
}

void ConsumableSelectionManager::CleanSelectedConsumables() {
    Selection* selection = TheSelection();
    if (!selection) {
        return;
    }
    // Runs from the back, as erasing an entry shifts only those after it, which have been checked
    // already.
    for (auto i = selection->size(); i-- > 0;) {
        const auto& entry = (*selection)[i];
        const ConsumableData* row = entry ? RowOf(*entry) : nullptr;
        if (!row || Owned(*row) < 1) {
            selection->erase(selection->begin() + static_cast<long>(i));
        }
    }
    if (selection->size() > CONSUMABLE_BATTLE_SLOTS) {
        selection->resize(CONSUMABLE_BATTLE_SLOTS);
    }
}

std::string ConsumableSelectionManager::GetSelectedId(int index) {
    const Selection* selection = TheSelection();
    if (!selection || index < 0 || index >= static_cast<int>(selection->size())) {
        return "";
    }
    return (*selection)[index].value_or("");
}

void ConsumableSelectionManager::FillSelectionsToMax() {
    Selection* selection = TheSelection();
    while (selection && selection->size() < CONSUMABLE_BATTLE_SLOTS) {
        selection->emplace_back("");
    }
}

bool ConsumableSelectionManager::HasAnyUselessSelections() {
    const Selection* selection = TheSelection();
    if (!selection) {
        return false;
    }
    return std::any_of(selection->begin(), selection->end(), [](const auto& entry) {
        const ConsumableData* row = entry ? RowOf(*entry) : nullptr;
        // An id that finds no row does not count as useless; CleanSelectedConsumables is what
        // removes it.
        return row && !row->IsUseful();
    });
}
