// The promote and activate screens' cost check and shortfall offer, and the purchase step that
// the promote flyout hands its costs to: list order, skipped rows, caps (-1 is no cap) and the
// gains written with the sign of their value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SuperstarHubFixture.h"
#include "city/CityUpsellPopup.h"
#include "roster/promote/CurrencyShortfall.h"
#include "roster/promote/RosterSuperstarEnhancePopupController.h"
#include "gear/economy/ItemDataStrings.h"

namespace RosterTest {
namespace {

using CurrencyShortfall::Offer;

// Each test loads a small currency table, sets balances and caps on the shared player, then asks
// the cost check, the offer choice or the purchase step for its verdict. Balances and caps sit in
// one inventory, so a later step in a test sees what an earlier one stored unless it is
// overwritten or erased. Purchases need Settle() before the top screen is read.
class PromoteCosts : public SuperstarHubFixture {
protected:
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        // Only Shard_1 carries the CharacterShard category, which is what lets the poster check
        // leave it out. An ID without a row here, such as NoSuchCurrency, stands for a cost the
        // check must skip.
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
            {"CurrencyID": "SoftCurrency_Oil"}, {"CurrencyID": "Tokens"},
            {"CurrencyID": "Shard_1", "CurrencyCategory": "CharacterShard"}])");
        RegisterScreen<Probe<7>>(CityUpsellPopup::kScreenName);
    }
    std::vector<ItemDataStrings> Costs(const std::vector<std::string>& texts) {
        std::vector<ItemDataStrings> costs;
        for (const std::string& text : texts) {
            costs.emplace_back(nullptr, text);
        }
        return costs;
    }
    void SetCapacity(const std::string& id, int cap) {
        // A cap is stored as an ordinary balance under the currency's ID plus a suffix, so having
        // no cap means having no such entry.
        SetBalance(id + QFResourceData::CAPACITY_SUFFIX, cap);
    }
    QFResourceData& Resources() { return player->SaveData.ResourceData; }
    std::string TopName() const {
        return manager->TopScreen() ? manager->TopScreen()->m_PrefabShortName : "";
    }
};

TEST_F(PromoteCosts, TheFirstShortCostInListOrderIsTheOneOffered) {
    SetBalance("Shard_1", 4);
    SetBalance("SoftCurrency", 50);
    SetBalance("Tokens", 9);
    // Held against needed: shards 4 of 10 and coins 50 of 100 are both short, while tokens at 9 of
    // 9 are enough. List order alone decides between the two short ones.
    const auto costs = Costs({"NoSuchCurrency:5", "Shard_1:10", "SoftCurrency:100", "Tokens:9"});
    const ItemDataStrings* shortCost = CurrencyShortfall::CheckCurrencyResource(costs, Resources());
    ASSERT_NE(shortCost, nullptr);
    EXPECT_EQ(shortCost->CurrencyID(), "Shard_1") << "a missing currency row is skipped, the shards count";
    shortCost = CurrencyShortfall::CheckCurrencyResource(costs, Resources(), true);
    ASSERT_NE(shortCost, nullptr);
    EXPECT_EQ(shortCost->CurrencyID(), "SoftCurrency") << "a poster activation does not count shards";

    // Every cost with a row is now met exactly, and the row-less one still must not be reported,
    // so the result is null.
    SetBalance("Shard_1", 10);
    SetBalance("SoftCurrency", 100);
    EXPECT_EQ(CurrencyShortfall::CheckCurrencyResource(costs, Resources()), nullptr);
}

TEST_F(PromoteCosts, AShortCurrencyIsOfferedByItsKindAndACapOfMinusOneIsNoCap) {
    struct Case {
        const char* currency;
        int capacity; // -1: none stored
        int amount;
        Offer expected;
    };
    // The coin case has a cap of 10 against 5000 and still expects its own popup: for coins the
    // kind decides, not the cap.
    const Case cases[] = {
        {"SoftCurrency_Oil", -1, 5000, Offer::Upsell},    // no cap stored: it can be bought
        {"SoftCurrency_Oil", 100, 5000, Offer::CapToast}, // above the cap: only the toast
        {"SoftCurrency_Oil", 5000, 5000, Offer::Upsell},  // exactly at the cap still fits
        {"SoftCurrency", 10, 5000, Offer::SoftCurrencyPopup},
        {"HardCurrency", -1, 10, Offer::HardCurrencyPopup},
        {"Shard_1", -1, 10, Offer::Upsell},
    };
    for (const Case& c : cases) {
        // This is a copy, so the erase takes effect only once it is set back. Dropping the old cap
        // keeps a case from inheriting one, as the Oil rows share a key.
        auto inventory = Resources().CurrencyInventory();
        inventory.erase(std::string(c.currency) + QFResourceData::CAPACITY_SUFFIX);
        Resources().SetCurrencyInventory(inventory);
        if (c.capacity >= 0) {
            SetCapacity(c.currency, c.capacity);
        }
        EXPECT_EQ(CurrencyShortfall::OfferFor(c.currency, c.amount, Resources()), c.expected)
            << c.currency << " cap " << c.capacity;
    }
}

TEST_F(PromoteCosts, GainsCarryTheSignOfTheirValue) {
    EXPECT_EQ(CurrencyShortfall::SignedGain(3), "+3");
    // A fixed plus in front of the number would give "+-3" here.
    EXPECT_EQ(CurrencyShortfall::SignedGain(-3), "-3");
    EXPECT_EQ(CurrencyShortfall::SignedGain(0), "+0");
}

TEST_F(PromoteCosts, TheEnhanceTextLeavesNoPlaceholderWhetherOrNotTheSuperstarCanPromote) {
    using Enhance = RosterSuperstarEnhancePopupController;
    const std::string text = "<ss_name>, <ss_title>, reaches level <level>. <enhance>";
    EXPECT_EQ(Enhance::FillEnhanceDescription(text, "Ada", "The Swift", 30, true, "Promote for more!"),
              "Ada, The Swift, reaches level 30. Promote for more!");
    // Without a promotion the <enhance> mark becomes empty text, but the space before it stays,
    // hence the trailing space expected.
    EXPECT_EQ(Enhance::FillEnhanceDescription(text, "Ada", "The Swift", 60, false, "Promote for more!"),
              "Ada, The Swift, reaches level 60. ");
}

TEST_F(PromoteCosts, APurchaseRunsAtOnceWhenEverythingIsHeldAndStopsAtAShortfallTheStoreCannotConvert) {
    int bought = 0;
    SetBalance("Shard_1", 10);
    SetBalance("SoftCurrency", 100);
    CityUpsellPopup::AttemptPurchase([&] { ++bought; }, {{"Shard_1", 10}, {"SoftCurrency", 100}});
    Settle();
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(TopName(), "bottom");

    // A shortfall the store cannot convert into raises its notice and nothing else.
    CityUpsellPopup::AttemptPurchase([&] { ++bought; }, {{"Shard_1", 10}, {"SoftCurrency", 500}});
    Settle();
    // The count is still 1 from the first purchase; 500 coins against 100 held must not run the
    // callback.
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(TopName(), "bottom");
}

TEST_F(PromoteCosts, OnlyACapAtOrAboveZeroBelowTheCostIsOverTheLimit) {
    SetBalance("SoftCurrency_Oil", 10);
    int called = 0;
    EXPECT_FALSE(CityUpsellPopup::RaiseIfCostOverLimit("SoftCurrency_Oil", 5000, [&] { ++called; }))
        << "no cap stored";
    SetCapacity("SoftCurrency_Oil", 0);
    EXPECT_FALSE(CityUpsellPopup::RaiseIfCostOverLimit("SoftCurrency_Oil", 0, nullptr)) << "a cost of 0";
    // The cost of 8 is above the cap of 5, yet the 10 held already cover it, so no limit is
    // raised.
    SetCapacity("SoftCurrency_Oil", 5);
    EXPECT_FALSE(CityUpsellPopup::RaiseIfCostOverLimit("SoftCurrency_Oil", 8, nullptr)) << "already held";

    SetCapacity("SoftCurrency_Oil", 100);
    int bought = 0;
    CityUpsellPopup::AttemptPurchase([&] { ++bought; }, {{"SoftCurrency_Oil", 5000}});
    Settle();
    EXPECT_EQ(bought, 0);
    ASSERT_EQ(TopName(), CityUpsellPopup::kScreenName);
    // The popup is given the whole cost of 5000, not the 4990 still missing.
    EXPECT_EQ(manager->TopScreen()->InfoParam->Get<int>(CityUpsellPopup::infoOverLimitAmt), 5000);
    // The callback handed over in the first check must not have run, since that check raised
    // nothing.
    EXPECT_EQ(called, 0);
}

} // namespace
} // namespace RosterTest
