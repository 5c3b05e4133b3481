// The skin select screen's decisions: a tile's state from what the racer holds and what the skin
// costs, the coloured skin-currency cost, the owned count, the boost rows the count makes active,
// where a short balance leads (the upsell for the shard the skin costs), and a look order that
// leaves the group's shared look list as it was.
#include <gtest/gtest.h>

#include <vector>

#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "roster/skins/SkinSelectRules.h"
#include "gear/economy/CurrencyDataManager.h"
#include "support/TableRows.h"

namespace {

using SkinSelect::ButtonState;
using SkinSelect::UnlockStep;
using TableRows::Reload;

// The rules are plain functions over table rows, so no screen stack is built; only the tables are
// filled, anew for each test.
class SkinSelectRules : public ::testing::Test {
protected:
    void SetUp() override {
        Reload(CurrencyDataManager::Instance(), R"([
            {"CurrencyID": "HardCurrency"}, {"CurrencyID": "SoftCurrency"}, {"CurrencyID": "Tickets"},
            {"CurrencyID": "SkinShardToken", "CurrencyCategory": "SkinShardToken"},
            {"CurrencyID": "SkinShardPremium", "CurrencyCategory": "SkinShardToken"}])");
        Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_G"}, {"a0": "Look_G_1"}, {"a0": "Look_G_2"},
                                                     {"a0": "Look_G_3"}])");
        // The display order differs from the file order on purpose (Free 1, Cash 2, Bought 3),
        // otherwise the sorting test could not tell a sorted list from an untouched one. Free has
        // no cost, which the loot and unavailable states need.
        Reload(SkinDataManager::Instance(), R"([
            {"SkinID": "Bought", "SSGroupID": "G", "Cost": "SkinShardToken:10", "DisplayOrder": 3,
             "SkinVisualsID": "Look_G_1"},
            {"SkinID": "Free", "SSGroupID": "G", "DisplayOrder": 1, "SkinVisualsID": "Look_G_2"},
            {"SkinID": "Cash", "SSGroupID": "G", "Cost": "HardCurrency:250", "DisplayOrder": 2,
             "SkinVisualsID": "Look_G_3"}])");
        // The row names just the default look. The group's other looks come from the skins whose
        // SSGroupID is G, so this table is loaded after them.
        Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "d1": "Look_G"}])");
    }
    static const SkinData* Skin(const char* id) { return SkinDataManager::Instance().GetData(id); }
    static const CurrencyData* Currency(const char* id) { return CurrencyDataManager::Instance().GetData(id); }
    Engine::Testing::World world;
};

TEST_F(SkinSelectRules, TileStates) {
    struct Case {
        // Filled by position in the cases: default look, skin data, mark, whether the racer holds
        // the skin, whether a loot event offers it.
        SkinSelect::LookFacts look;
        ButtonState state;
        const char* why;
    };
    const SkinData* bought = Skin("Bought");
    const SkinData* free = Skin("Free");
    // The rows follow the order of precedence: a default look is acquired; then a skin that is
    // held and not marked locked; then a cost makes it purchasable; then a loot event counts; what
    // is left is unavailable.
    const Case cases[] = {
        {{true, nullptr, SkinStackType::None, false, false}, ButtonState::Acquired, "the default look"},
        {{false, bought, SkinStackType::None, true, false}, ButtonState::Acquired, "held, not marked"},
        {{false, bought, SkinStackType::New, true, false}, ButtonState::Acquired, "held and new"},
        {{false, bought, SkinStackType::Locked, true, true}, ButtonState::Purchasable,
         "in the list but still marked locked: both are needed"},
        {{false, bought, SkinStackType::None, false, true}, ButtonState::Purchasable,
         "a cost currency wins over a loot event"},
        {{false, free, SkinStackType::Locked, false, true}, ButtonState::GetInLoot, "no cost, in a loot event"},
        {{false, free, SkinStackType::Locked, false, false}, ButtonState::Unavailable, "no cost, no loot"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SkinSelect::TileState(c.look, "Look"), c.state) << c.why;
    }

    // Created after the loop so that it captures just the call below.
    Engine::LogCapture log;
    // Held and in a loot event, yet unavailable: without skin data a look that is not the default
    // gets no further, and the id passed as second argument serves to name it in the log.
    EXPECT_EQ(SkinSelect::TileState({false, nullptr, SkinStackType::Locked, true, true}, "Look_X"),
              ButtonState::Unavailable);
    EXPECT_TRUE(log.Contains("Skin visual Look_X is not a default and doesn't have skin data"));
}

TEST_F(SkinSelectRules, TheSkinCurrencyCostIsTintedByTheBalance) {
    EXPECT_EQ(SkinSelect::UnlockCostInSkinCurrency(3, 10), "<color=#FF0000>3</color>/10");
    EXPECT_EQ(SkinSelect::UnlockCostInSkinCurrency(9, 10), "<color=#FF0000>9</color>/10");
    // Equality is enough for the green tint: 10 of 10 passes where 9 of 10 is still red.
    EXPECT_EQ(SkinSelect::UnlockCostInSkinCurrency(10, 10), "<color=#00FF00>10</color>/10");
    // The balance is short, so the last colour is the one used: 0.5 times 255 is 127.5, cut to
    // 127, which is 7F.
    EXPECT_EQ(SkinSelect::UnlockCostInSkinCurrency(0, 10, Engine::Color::white(), Engine::Color(0.5f, 0, 1)),
              "<color=#7F00FF>0</color>/10")
        << "each channel times 255, cut to a whole number";
}

TEST_F(SkinSelectRules, OwnedCountAndActiveBoostRows) {
    EXPECT_EQ(SkinSelect::OwnedText(0, 0), "1/1") << "a group without skins";
    // The default look is added to both numbers, so 2 of 5 skins reads as 3 of 6 looks.
    EXPECT_EQ(SkinSelect::OwnedText(2, 5), "3/6");
    // Two acquired skins own three looks: rows of 1, 2 and 3 are active, 4 is not.
    const int owned = SkinDataManager::OwnedSkinCount(2);
    for (const auto& [count, active] : std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, true}, {4, false}}) {
        EXPECT_EQ(SkinSelect::BoostActive(owned, count), active) << count;
    }
    EXPECT_TRUE(SkinSelect::BoostActive(SkinDataManager::OwnedSkinCount(0), 1)) << "the default look counts";
}

TEST_F(SkinSelectRules, WhereAnUnlockLeads) {
    struct Case {
        const char* currency;
        int owned;
        int cost;
        UnlockStep step;
    };
    // The balance is compared first, and covering the cost leads to Confirm; the currency matters
    // only when it falls short, as with 249 of 250 hard currency. Tickets have no offer to lead
    // to, so a shortage there does nothing.
    const Case cases[] = {
        {"SkinShardToken", 10, 10, UnlockStep::Confirm}, // exactly the cost
        {"SkinShardToken", 9, 10, UnlockStep::SkinShardUpsell},
        {"SkinShardPremium", 0, 1, UnlockStep::SkinShardUpsell},
        {"HardCurrency", 249, 250, UnlockStep::CashPackOffer},
        {"HardCurrency", 300, 250, UnlockStep::Confirm},
        {"SoftCurrency", 0, 100, UnlockStep::NotEnoughSoftCurrency},
        {"Tickets", 0, 5, UnlockStep::Nothing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SkinSelect::UnlockStepFor(Currency(c.currency), c.owned, c.cost), c.step)
            << c.currency << " " << c.owned;
    }
    // The balance of 100 would easily cover the cost of 1, so the null currency must be what
    // decides, not the amount.
    EXPECT_EQ(SkinSelect::UnlockStepFor(nullptr, 100, 1), UnlockStep::Nothing) << "no cost currency";

    // The upsell shows and redirects for the shard the skin costs, not always the premium one.
    EXPECT_FALSE(SkinSelect::IsPremiumShard("SkinShardToken"));
    // The function returns a C string; STREQ compares the characters where EQ would compare the
    // pointers.
    EXPECT_STREQ(SkinSelect::UpsellCurrency(SkinSelect::IsPremiumShard("SkinShardToken")), "SkinShardToken");
    EXPECT_STREQ(SkinSelect::UpsellCurrency(SkinSelect::IsPremiumShard("SkinShardPremium")), "SkinShardPremium");
}

TEST_F(SkinSelectRules, LooksAreSortedOnACopy) {
    auto* group = SSGroupDataManager::Instance().GetData("G");
    ASSERT_NE(group, nullptr);
    // A copy by value, taken before sorting, so that a change to the group's list would show in
    // the last check.
    const std::vector<SkinVisualData*> shared = group->SkinVisuals;
    ASSERT_EQ(shared.size(), 4u);
    const auto sorted = SkinSelect::SortedLooks(group->SkinVisuals);
    auto* looks = &SkinVisualDataManager::Instance();
    // The default look comes first although it has no skin and so no display order; the rest
    // follow their skins: Free (1) wears Look_G_2, Cash (2) Look_G_3 and Bought (3) Look_G_1.
    EXPECT_EQ(sorted, (std::vector<SkinVisualData*>{looks->GetData("Look_G"), looks->GetData("Look_G_2"),
                                                    looks->GetData("Look_G_3"), looks->GetData("Look_G_1")}));
    EXPECT_EQ(group->SkinVisuals, shared) << "the group's own list keeps file order";
}

} // namespace
