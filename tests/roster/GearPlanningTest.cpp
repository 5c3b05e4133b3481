/*
 * Checks the gear planning functions on hand-built slot lists, with no screen or game object
 * involved. Each planning case passes candidates in slot order together with a balance function
 * made from a plain map, then compares the slots, recipes, reservations and price that come back.
 * Order is part of the input: earlier slots claim held items and materials first, so swapping two
 * candidates can change the result. The numeral cases need only an item id.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "roster/gear/GearPlanning.h"

namespace {

using GearPlanning::Candidate;
using GearPlanning::Item;
using GearPlanning::SlotNeed;

// The map is moved into the closure, so the returned function owns its holdings and outlives the
// argument. A currency that is not in the map reads as 0.
GearPlanning::Balance Holding(std::map<std::string, int> held) {
    return [held = std::move(held)](const std::string& currency) {
        const auto it = held.find(currency);
        return it == held.end() ? 0 : it->second;
    };
}

Candidate Equip(int index, const std::string& currency) {
    return {index, SlotNeed::Equip, currency, {}, {}};
}
Candidate Craft(int index, const std::string& currency, const std::string& recipe, std::vector<Item> inputs) {
    return {index, SlotNeed::Craft, currency, recipe, std::move(inputs)};
}
// Gear_Any_1 is in none of the holdings used below, so such a slot can never be filled from stock
// by accident.
Candidate Other(int index, SlotNeed need) {
    return {index, need, "Gear_Any_1", {}, {}};
}

TEST(GearEquipOnly, FillsFromHeldItemsAndSkipsWhatCannotBeSent) {
    struct Case {
        const char* what;
        std::vector<Candidate> slots;
        std::map<std::string, int> held;
        std::optional<std::vector<int>> expected;
    };
    const std::vector<Case> cases = {
        {"each held item fills its slot", {Equip(0, "A"), Equip(1, "B")}, {{"A", 1}, {"B", 1}}, {{0, 1}}},
        {"one item shared by two slots fills the first", {Equip(0, "A"), Equip(1, "A")}, {{"A", 1}}, {{0}}},
        {"two held fill both", {Equip(0, "A"), Equip(1, "A")}, {{"A", 2}}, {{0, 1}}},
        {"a slot needing a craft sends the popup instead",
         {Equip(0, "A"), Craft(1, "B", "R", {})},
         {{"A", 1}},
         std::nullopt},
        {"an unread slot is never sent", {Other(0, SlotNeed::Unread), Equip(1, "A")}, {{"A", 1}}, {{1}}},
        {"only unread and skipped slots: nothing to send",
         {Other(0, SlotNeed::Unread), Other(1, SlotNeed::Skip)},
         {},
         std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GearPlanning::CheckEquipOnly(c.slots, Holding(c.held)), c.expected) << c.what;
    }
}

TEST(GearEquipAllPlan, AScarceSharedMaterialGoesToTheFirstSlot) {
    // Each craft takes 2 bolts. Of the 3 held, slot 0 reserves 2 and leaves 1, too few for slot 1.
    // Supply would cover both (500 against 200), so the bolts alone decide, and the price stays at
    // 100 because the dropped slot adds nothing.
    const std::vector<Item> inputs = {{"Mat_Bolt", 2}, {"SoftCurrency_Supply", 100}};
    const auto plan = GearPlanning::PlanEquipAll(
        {Craft(0, "Gear_A_1", "Rec_A", inputs), Craft(1, "Gear_B_1", "Rec_B", inputs), Equip(2, "Gear_C_1")},
        Holding({{"Mat_Bolt", 3}, {"SoftCurrency_Supply", 500}, {"Gear_C_1", 1}}));
    EXPECT_EQ(plan.slotIndicesToEquip, (std::vector<int>{0, 2}));
    EXPECT_EQ(plan.recipes, (std::vector<std::string>{"Rec_A"}));
    EXPECT_EQ(plan.hiddenSlots, (std::vector<int>{1}));
    EXPECT_TRUE(plan.showNotAllPartsWarning);
    EXPECT_EQ(plan.priceCurrency, "SoftCurrency_Supply");
    EXPECT_EQ(plan.price, 100);
}

TEST(GearEquipAllPlan, PriceCurrenciesComeFirstAndOnlyOneIsPriced) {
    // Five inputs end as four reservations: the wire that both slots ask for is merged to 1 + 1 =
    // 2.
    const auto plan = GearPlanning::PlanEquipAll(
        {Craft(0, "Gear_A_1", "Rec_A", {{"Mat_Wire", 1}, {"SoftCurrency_Oil", 40}}),
         Craft(1, "Gear_B_1", "Rec_B", {{"Mat_Bolt", 1}, {"SoftCurrency_Supply", 30}, {"Mat_Wire", 1}})},
        Holding({{"Mat_Wire", 2}, {"Mat_Bolt", 1}, {"SoftCurrency_Oil", 40}, {"SoftCurrency_Supply", 30}}));
    // An assertion rather than an expectation, because the loop below indexes the list by
    // position.
    ASSERT_EQ(plan.reservations.size(), 4u);
    // Each group in the order its currencies were first reserved: slot 0 reserved Oil first.
    const std::vector<std::pair<std::string, int>> expected = {
        {"SoftCurrency_Oil", 40}, {"SoftCurrency_Supply", 30}, {"Mat_Wire", 2}, {"Mat_Bolt", 1}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(plan.reservations[i].currency, expected[i].first) << i;
        EXPECT_EQ(plan.reservations[i].amount, expected[i].second) << i;
    }
    // Supply wins over Oil even though Oil is the larger sum.
    EXPECT_EQ(plan.priceCurrency, "SoftCurrency_Supply");
    EXPECT_EQ(plan.price, 30);
    EXPECT_FALSE(plan.showNotAllPartsWarning);
}

TEST(GearEquipAllPlan, LeavesOutWhatCannotBeSentOrFilled) {
    // One Gear_A_1 is held, so slot 2 takes it and slot 3 finds none left. The skipped slot 1 ends
    // in neither list, unlike the unread slot 0, which counts as hidden.
    const auto plan = GearPlanning::PlanEquipAll(
        {Other(0, SlotNeed::Unread), Other(1, SlotNeed::Skip), Equip(2, "Gear_A_1"), Equip(3, "Gear_A_1"),
         Craft(4, "Gear_B_1", "", {})},
        Holding({{"Gear_A_1", 1}}));
    // The unread slot would make the server refuse the whole request, so it is not listed either;
    // a craft without a recipe cannot be made.
    EXPECT_EQ(plan.slotIndicesToEquip, (std::vector<int>{2}));
    EXPECT_EQ(plan.hiddenSlots, (std::vector<int>{0, 3, 4}));
    EXPECT_TRUE(plan.showNotAllPartsWarning);
    EXPECT_TRUE(plan.recipes.empty());
    EXPECT_TRUE(plan.priceCurrency.empty());
    EXPECT_EQ(plan.price, 0);
}

TEST(GearNumerals, ReadTheDigitsOfTheLastPart) {
    // Only the text after the last underscore counts: Gear1_Helmet_a2b gives 2 from "a2b" and
    // ignores the earlier 1, while Gear_4_Helmet has no digit there. Values outside the numerals,
    // here 0 and 16, give an empty string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Gear_Helmet_3", "III"}, {"Gear_Helmet_15", "XV"}, {"Gear_Helmet_16", ""},
        {"Gear_Helmet_X", ""},    {"Gear_4_Helmet", ""},    {"Gear1_Helmet_a2b", "II"},
        {"Plain", ""},           {"Gear_0", ""},
    };
    for (const auto& [id, numeral] : cases) {
        EXPECT_EQ(GearPlanning::TierNumeralOf(id), numeral) << id;
    }
}

} // namespace
