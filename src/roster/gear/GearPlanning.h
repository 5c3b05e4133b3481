// The decisions of the gear screens that need no screen: which slots the equip-all button fills
// straight from held items, the equip-all popup's greedy reservation and its one price, and the
// tier numeral of a gear item. Balances are read through a function so the same plan
// serves the screens and their tests.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace GearPlanning {

// What a slot view asks of equip-all, from its state.
enum class SlotNeed {
    // Find, locked or equipped: equip-all leaves it alone.
    Skip,
    // The item is held.
    Equip,
    // The item is short but a recipe makes it from held inputs.
    Craft,
    // The view never read its slot (its gear item has no currency row): never sent, since the
    // server would refuse the whole multi-equip for it, and left out of the equip-all list.
    Unread,
};

struct Item {
    std::string currency;
    int amount = 0;
};

struct Candidate {
    int index = 0;
    SlotNeed need = SlotNeed::Skip;
    std::string currency;
    // The recipe that makes the slot's item (Craft only).
    std::string recipeID;
    std::vector<Item> inputs;
};

using Balance = std::function<int(const std::string& currency)>;

// The slots equip-all can fill from items in hand, one item reserved per slot in slot order, or
// nothing when some slot needs a craft first or no slot can be filled.
std::optional<std::vector<int>> CheckEquipOnly(const std::vector<Candidate>& slots, const Balance& balance);

// The currencies that price a craft; any other reserved currency is a material.
bool IsPriceCurrency(const std::string& currency);

struct EquipAllPlan {
    std::vector<int> slotIndicesToEquip;
    std::vector<std::string> recipes;
    // The candidates left out because what they need is already reserved or not held.
    std::vector<int> hiddenSlots;
    bool showNotAllPartsWarning = false;
    // Everything the plan consumes: the price currencies first, then the materials, each group
    // in the order its currencies were first reserved.
    std::vector<Item> reservations;
    // The one price shown: Supply, else Oil, else hard currency; empty when nothing is priced.
    std::string priceCurrency;
    int price = 0;
};

// Greedy in slot order: a craft is taken when every input (price currencies included) is held
// beyond what earlier slots reserved; an equip when one more of its item is held.
EquipAllPlan PlanEquipAll(const std::vector<Candidate>& slots, const Balance& balance);

// The numeral a gear item's ID carries in its last "_" part ("Gear_Helmet_3" -> "III").
std::string TierNumeralOf(const std::string& currencyID);

} // namespace GearPlanning
