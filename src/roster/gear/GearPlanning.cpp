/*
 * Decides which gear slots can be filled from a given balance, without touching any screen or
 * spending anything. Both planners walk the candidates in slot order and share the Reservations
 * ledger, which records what earlier slots have claimed, so one held item is not promised twice.
 * The order of the candidates therefore decides who wins a scarce item.
 */
#include "roster/gear/GearPlanning.h"

#include <algorithm>
#include <array>
#include <map>

#include "session/tiles/ItemTileScript.h"

namespace GearPlanning {

namespace {

// Order matters here: PlanEquipAll shows the first of these with a reserved sum. With no Supply,
// 40 Oil and 5 hard currency reserved, the price shown is 40 Oil.
constexpr std::array<const char*, 3> kPriceOrder = {"SoftCurrency_Supply", "SoftCurrency_Oil", "HardCurrency"};

// Amounts by currency, remembering the order currencies were first reserved.
class Reservations {
public:
    int Of(const std::string& currency) const {
        const auto it = amounts_.find(currency);
        return it == amounts_.end() ? 0 : it->second;
    }
    void Add(const std::string& currency, int amount) {
        // An existing amount is left as it is by try_emplace, so a currency enters the order list
        // once, however often it is added to.
        auto [it, added] = amounts_.try_emplace(currency, 0);
        if (added) {
            order_.push_back(currency);
        }
        it->second += amount;
    }
    std::vector<Item> Ordered() const {
        std::vector<Item> out;
        for (const bool price : {true, false}) {
            for (const std::string& currency : order_) {
                if (IsPriceCurrency(currency) == price) {
                    out.push_back({currency, Of(currency)});
                }
            }
        }
        return out;
    }

private:
    std::map<std::string, int> amounts_;
    std::vector<std::string> order_;
};

} // namespace

bool IsPriceCurrency(const std::string& currency) {
    return std::find(kPriceOrder.begin(), kPriceOrder.end(), currency) != kPriceOrder.end();
}

// An Equip slot whose item is short is passed over, but a single Craft slot voids the whole
// answer, including slots already chosen. With one item held and two slots wanting it, the first
// passes (1 >= 0 + 1) and the second fails (1 >= 1 + 1).
std::optional<std::vector<int>> CheckEquipOnly(const std::vector<Candidate>& slots, const Balance& balance) {
    std::vector<int> chosen;
    Reservations reserved;
    for (const Candidate& slot : slots) {
        switch (slot.need) {
        case SlotNeed::Skip:
        case SlotNeed::Unread:
            break;
        case SlotNeed::Craft:
            return std::nullopt;
        case SlotNeed::Equip:
            if (balance(slot.currency) >= reserved.Of(slot.currency) + 1) {
                reserved.Add(slot.currency, 1);
                chosen.push_back(slot.index);
            }
            break;
        }
    }
    if (chosen.empty()) {
        return std::nullopt;
    }
    return chosen;
}

EquipAllPlan PlanEquipAll(const std::vector<Candidate>& slots, const Balance& balance) {
    EquipAllPlan plan;
    Reservations reserved;
    // Sets the warning and the list together, so the warning is on exactly when some slot was left
    // out.
    auto leaveOut = [&plan](int index) {
        plan.showNotAllPartsWarning = true;
        plan.hiddenSlots.push_back(index);
    };
    for (const Candidate& slot : slots) {
        switch (slot.need) {
        case SlotNeed::Skip:
            break;
        case SlotNeed::Unread:
            // Never sent, so never listed: the list shows only what equip-all will fill.
            leaveOut(slot.index);
            break;
        case SlotNeed::Craft: {
            // A recipe with no inputs fits, since all_of is true for an empty list; an empty
            // recipe ID does not.
            const bool fits = !slot.recipeID.empty() &&
                              std::all_of(slot.inputs.begin(), slot.inputs.end(), [&](const Item& input) {
                                  return balance(input.currency) >= reserved.Of(input.currency) + input.amount;
                              });
            if (!fits) {
                leaveOut(slot.index);
                break;
            }
            plan.recipes.push_back(slot.recipeID);
            // Reserved only once the whole craft fits, so a rejected one claims nothing. With 100
            // Oil and two crafts at 60, the first leaves 60 reserved and the second fails because
            // 100 < 120.
            for (const Item& input : slot.inputs) {
                reserved.Add(input.currency, input.amount);
            }
            plan.slotIndicesToEquip.push_back(slot.index);
            break;
        }
        case SlotNeed::Equip:
            if (balance(slot.currency) >= reserved.Of(slot.currency) + 1) {
                reserved.Add(slot.currency, 1);
                plan.slotIndicesToEquip.push_back(slot.index);
            } else {
                leaveOut(slot.index);
            }
            break;
        }
    }
    plan.reservations = reserved.Ordered();
    for (const char* price : kPriceOrder) {
        if (const int sum = reserved.Of(price); sum >= 1) {
            plan.priceCurrency = price;
            plan.price = sum;
            break;
        }
    }
    return plan;
}

std::string TierNumeralOf(const std::string& currencyID) {
    // An ID without an underscore is parsed whole. For "Gear_Helmet_3" the cut is at 11, leaving
    // "3".
    const auto cut = currencyID.rfind('_');
    const std::string last = cut == std::string::npos ? currencyID : currencyID.substr(cut + 1);
    return ItemTileScript::GetRomanNumeral(ItemTileScript::GetIntFromString(last));
}

} // namespace GearPlanning
