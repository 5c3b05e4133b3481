// The currency upsell: what the balance leaves missing, whole packages unless exact, the chain of
// conversions that stops at the first refusal, and a caller told false (once) whenever a currency
// cannot be converted.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "session/economy/EconomyFixture.h"
#include "gear/economy/RewardEntry.h"
#include "store/FindItemController.h"
#include "store/StoreDataManager.h"
#include "store/UpsellUtils.h"

namespace {

// Both UpsellUtils::SendConversion and FindItemController::OnFind are replaced with recorders, so
// a test reads what was sent and what was shown as plain strings. Shard_A and Bag_1 have no row in
// the table loaded here, which is what makes them the currencies that cannot be converted.
class Upsell : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        EconomyTest::LoadParams(R"({"Parameter": "FirstFTUEQuest", "Value": "Q_1"})");
        EconomyTest::Reload(StoreDataManager::Instance(), R"([
            {"PackageID": "Conversion_HC_to_SoftCurrency", "Conversion": true, "Convert_Currency_From": "HardCurrency",
             "CurrencyCountFrom": 10, "Convert_Currency_To": "SoftCurrency", "CurrencyCountTo": 1000},
            {"PackageID": "Conversion_HC_to_Gacha_1", "Conversion": true, "Convert_Currency_From": "HardCurrency",
             "CurrencyCountFrom": 4, "Convert_Currency_To": "Gacha_1", "CurrencyCountTo": 1},
            {"PackageID": "Conversion_HC_to_Oil", "Conversion": true, "Convert_Currency_From": "HardCurrency",
             "CurrencyCountFrom": 1, "Convert_Currency_To": "Oil", "CurrencyCountTo": 10}])");
        // The 750 is the base for the amounts below: a cost of 1000 SoftCurrency leaves 250
        // missing. Gacha_1 and Oil get no balance here.
        Res().SetCurrencyInventory({{"SoftCurrency", 750}, {"HardCurrency", 100}});
        UpsellUtils::SendConversion = [this](const std::string& id, int amount, std::function<void(bool)> done) {
            sent.push_back(id + " " + std::to_string(amount));
            done(refuse.count(id) == 0);
        };
        FindItemController::OnFind = [this](const std::string& key, const std::shared_ptr<RewardEntry>& item) {
            found.push_back(key + " " + (item ? item->GetItemID() + " " + std::to_string(item->Amount) : "-"));
        };
    }
    void TearDown() override {
        // The hooks are static and their lambdas capture this fixture, so they must be cleared
        // before it is destroyed or a later call would reach a dead object.
        UpsellUtils::SendConversion = nullptr;
        FindItemController::OnFind = nullptr;
    }
    // Runs the upsell and records every answer the caller hears.
    void Run(const std::shared_ptr<UpsellUtils>& upsell, bool confirm) {
        // Answers are appended, not overwritten, so a callback that fired twice would show as two
        // elements.
        upsell->Start([this](bool success) { answers.push_back(success); }, confirm);
    }

    std::vector<std::string> sent;
    std::vector<std::string> found;
    std::vector<bool> answers;
    // Package ids that SendConversion answers with false; empty unless a test fills it, so
    // conversions succeed by default.
    std::set<std::string> refuse;
};

TEST_F(Upsell, ConvertsWhatIsMissingInWholePackagesUnlessExact) {
    // With 250 missing, a 1000 package is sent whole as 1000, while exact sends 250. The search
    // key depends on how many currencies cannot be converted: target_currency for one,
    // target_currencyList for each of several.
    const struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> costs;
        bool exact;
        std::vector<std::string> sent;
        std::vector<std::string> found;
        bool answer;
    } cases[] = {
        {"covered by the balance", {{"SoftCurrency", 750}}, false, {}, {}, true},
        {"250 missing of a 1000 package", {{"SoftCurrency", 1000}}, false, {"Conversion_HC_to_SoftCurrency 1000"}, {}, true},
        {"exactly the 250 missing", {{"SoftCurrency", 1000}}, true, {"Conversion_HC_to_SoftCurrency 250"}, {}, true},
        {"one convertible and one not",
         {{"SoftCurrency", 1000}, {"Shard_A", 3}},
         false,
         {"Conversion_HC_to_SoftCurrency 1000"},
         {"target_currency Shard_A 3"},
         false},
        {"two that cannot be converted",
         {{"Shard_A", 3}, {"Bag_1", 1}},
         false,
         {},
         {"target_currencyList Shard_A 3", "target_currencyList Bag_1 1"},
         false},
    };
    for (const Case& c : cases) {
        // One fixture serves all the cases, so the recorders are emptied on each pass; otherwise
        // one case's entries would count against the next.
        sent.clear();
        found.clear();
        answers.clear();
        Run(std::make_shared<UpsellUtils>(c.costs, c.exact), false);
        EXPECT_EQ(sent, c.sent) << c.what;
        EXPECT_EQ(found, c.found) << c.what;
        EXPECT_EQ(answers, std::vector<bool>{c.answer}) << c.what;
    }
}

TEST_F(Upsell, ChainStopsAtTheFirstRefusalAndAnswersOnce) {
    refuse = {"Conversion_HC_to_Gacha_1"};
    Run(std::make_shared<UpsellUtils>(
            std::vector<std::pair<std::string, int>>{{"SoftCurrency", 1000}, {"Gacha_1", 2}, {"Oil", 5}}, false),
        false);
    // SoftCurrency succeeds and Gacha_1 is refused. Its package holds 1, so the 2 needed stay 2.
    // Oil is missing from the list because the chain ended before it.
    EXPECT_EQ(sent, (std::vector<std::string>{"Conversion_HC_to_SoftCurrency 1000", "Conversion_HC_to_Gacha_1 2"}));
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(Upsell, ConfirmationListsOnlyConvertibleCurrenciesAndNeverReportsTheRestCovered) {
    auto upsell = std::make_shared<UpsellUtils>(
        std::vector<std::pair<std::string, int>>{{"SoftCurrency", 1000}, {"Shard_A", 3}}, false);
    // The lists are already filled by the constructor, before Start runs. The size is asserted,
    // not expected, because the next lines index the first element.
    ASSERT_EQ(upsell->Conversions().size(), 1u);
    EXPECT_EQ(upsell->Conversions()[0].currencyId, "SoftCurrency");
    // The amount is the rounded one: 250 missing becomes one package of 1000.
    EXPECT_EQ(upsell->Conversions()[0].amountNeeded, 1000);
    ASSERT_TRUE(upsell->Conversions()[0].rewardEntry);
    EXPECT_EQ(upsell->Conversions()[0].rewardEntry->Amount, 1000);
    ASSERT_EQ(upsell->NoConversions().size(), 1u);
    // Without a screen to confirm on the road is refused at once; the shard is still shown.
    Run(upsell, true);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(found, std::vector<std::string>{"target_currency Shard_A 3"});
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(Upsell, StoreRowFormTakesTheAmountAsItStands) {
    StoreData* row = StoreDataManager::Instance().GetData("Conversion_HC_to_SoftCurrency");
    // The 30 is far below both the 750 balance and the 1000 package, so balance deduction or
    // rounding would change it visibly.
    auto upsell = std::make_shared<UpsellUtils>(row, 30, 4);
    EXPECT_TRUE(upsell->SkipConvert());
    EXPECT_EQ(upsell->StoreIndex(), 4);
    ASSERT_EQ(upsell->Conversions().size(), 1u);
    EXPECT_EQ(upsell->Conversions()[0].amountNeeded, 30) << "no balance taken off, nothing rounded";
    Run(upsell, false);
    EXPECT_EQ(sent, std::vector<std::string>{"Conversion_HC_to_SoftCurrency 30"});
    EXPECT_EQ(answers, std::vector<bool>{true});
}

} // namespace
