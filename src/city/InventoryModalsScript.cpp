#include "city/InventoryModalsScript.h"

#include "engine/util/Journey.h"
#include "session/CurrencyDataManager.h"
#include "session/economy/RewardEntry.h"

namespace {

// Enough for a screen's taps; older calls are dropped.
constexpr std::size_t kKept = 16;

std::vector<InventoryModalsScript::Shown>& Calls() {
    static std::vector<InventoryModalsScript::Shown> calls;
    return calls;
}

void Record(InventoryModalsScript::Shown shown) {
    Engine::Journey::Log("inventory " + shown.kind + " " + shown.itemID + " " + std::to_string(shown.amount));
    auto& calls = Calls();
    calls.push_back(std::move(shown));
    if (calls.size() > kKept) {
        calls.erase(calls.begin());
    }
}

} // namespace

void InventoryModalsScript::ShowLoot(const CurrencyData* loot, int amount, bool no_buttons, bool bonus,
                                     const std::string& bonus_desc) {
    if (!loot) {
        return;
    }
    Record({"loot", loot->ID(), amount, no_buttons, bonus, bonus_desc});
}

void InventoryModalsScript::ShowReward(const std::shared_ptr<RewardEntry>& entry, bool no_buttons) {
    if (!entry || !entry->ItemRewarded) {
        return;
    }
    Record({"reward", entry->GetItemID(), entry->GetItemCount(), no_buttons, false, {}});
}

const std::vector<InventoryModalsScript::Shown>& InventoryModalsScript::Recorded() { return Calls(); }

void InventoryModalsScript::ClearRecorded() { Calls().clear(); }
