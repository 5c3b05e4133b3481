// The store table: its row reader, the conversion arithmetic in single precision with truncation
// (and no wrap on large rows), percent packages against the room below a capacity, sale windows
// and the list of packs the store shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/util/Log.h"
#include "session/economy/EconomyFixture.h"
#include "gear/economy/RewardEntry.h"
#include "store/StoreDataManager.h"

namespace {

using Engine::DateTime;

// Fills a row straight from one JSON object, past the manager, so no duplicate check, sale window
// or sort takes part. The parsed value is a named local because Populate is handed a pointer into
// it.
StoreData Row(const std::string& json) {
    StoreData row;
    const Engine::Json::Value value = Engine::Json::Parse(json);
    row.Populate(&value.as_object());
    return row;
}

// Builds a conversion row field by field without Populate, so the reader's checks and reward
// entries play no part. With percent left at 0 the row sells whole packages; a positive percent
// turns it into a share of the room below the HealthPack capacity.
StoreData Conversion(int from, int to, int percent = 0) {
    StoreData row;
    row.CurrencyConvertFrom = "HardCurrency";
    row.CurrencyConvertTo = "HealthPack";
    row.CurrencyCountFrom = from;
    row.CurrencyCountTo = to;
    row.ConvertToPercent = percent;
    return row;
}

// Adds the store table to the economy fixture. The manager is a shared instance, so a test calls
// Load before it asks for Active, which then reflects the rows loaded last.
class StoreTable : public EconomyTest::Economy {
protected:
    void Load(const std::string& rows) { EconomyTest::Reload(StoreDataManager::Instance(), rows); }
    // Reduces the listed rows to their ids but keeps their order, so comparing two vectors checks
    // the filtering and the sorting at once. The ids are copied out, so the result does not depend
    // on the row pointers staying valid.
    std::vector<std::string> Active(DateTime now) {
        std::vector<std::string> ids;
        for (const StoreData* row : StoreDataManager::Instance().GetActiveDataForCurrencyStore(now)) {
            ids.push_back(row->ID());
        }
        return ids;
    }
};

// From prices a wanted amount: 250 x 100 / 1000 = 25, with a floor of one. To goes the other way:
// 30 x 1000 / 100 = 300, and 2 x 10 / 3 = 6.67 gives 6. Multiple rounds up to whole packages: 1500
// needs two of 1000, so 2000. A zero divisor yields 0, even for From, where the floor of one does
// not apply. In the clamped Multiple row, two packages of 2000000000 make 4000000000, which
// becomes INT_MAX.
TEST(StoreConversion, AmountsAreSinglePrecisionTruncatedAndNeverWrap) {
    enum Rule { From, To, Multiple };
    const struct Case {
        int from, to;
        Rule rule;
        long long amount;
        int expected;
    } cases[] = {
        // The worked example, 100 into 1000.
        {100, 1000, From, 1000, 100},
        {100, 1000, From, 250, 25},
        {100, 1000, From, 5, 1},  // 0.5 truncates to 0 and is raised: never free
        {100, 1000, From, 1, 1},
        {100, 1000, To, 30, 300},
        {100, 1000, Multiple, 250, 1000},
        {100, 1000, Multiple, 1500, 2000},
        {100, 1000, Multiple, 1000, 1000},
        // Truncation toward zero; the inverse has no lower bound.
        {3, 10, From, 5, 1},
        {3, 10, To, 2, 6},
        {3, 10, To, 0, 0},
        {3, 10, To, 3, 10},
        // Nothing to divide by.
        {100, 0, From, 5, 0},
        {100, 0, Multiple, 5, 0},
        {0, 100, To, 5, 0},
        // Single precision: 16777217 is not a float and reads 16777216, as the server reads it.
        {1, 1, To, 16777217, 16777216},
        {7, 7, From, 16777217, 16777216},
        // Large rows stay in the int range instead of wrapping.
        {1000000, 1, From, 100000, INT_MAX},
        {1, 1000000, To, 100000, INT_MAX},
        {1, 1000, Multiple, INT_MAX, INT_MAX},
        {1, 2000000000, Multiple, 2100000000, INT_MAX},
        {1, 1000000000, Multiple, 1000000001, 1000000000},  // reads 1e9 in single precision
    };
    for (const Case& c : cases) {
        const StoreData row = Conversion(c.from, c.to);
        // From and To take the amount in opposite currencies: From is given units of the target
        // and returns the cost, To is given units of the source and returns the yield. Swapping
        // them would still compile, as both take one number.
        const int got = c.rule == From ? row.GetFromAmount(c.amount)
                        : c.rule == To ? row.GetToAmount(c.amount)
                                       : row.GetToAmountInSmallestMultiple(c.amount);
        EXPECT_EQ(got, c.expected) << c.from << "->" << c.to << " rule " << c.rule << " of " << c.amount;
    }
}

// The share is taken from capacity minus balance, not from the capacity: 50% of 20 - 5 is 7.5, cut
// to 7. The result is then held between one unit and the room itself, so 1% of 15 = 0.15 gives 1
// and 150% gives 15 instead of 22. Without room the floor of one does not apply and the benefit is
// 0. The last row has a room of 4294967294, which needs the wider type before it is clamped.
TEST(StoreConversion, PercentPackageFillsAShareOfTheRoomBelowTheCapacity) {
    const struct Case {
        int percent;
        long long capacity, balance;
        int benefit;
    } cases[] = {
        {50, 20, 5, 7},          // the worked example: floor(0.5 x 15)
        {150, 20, 5, 15},        // above 100 fills the room exactly
        {1, 20, 5, 1},           // a share below one unit is raised to one
        {100, 20, 20, 0},        // at the capacity
        {100, 20, 25, 0},        // above it
        {100, -1, 0, 0},         // no capacity leaves no room, not unlimited room
        {100, -1, -5, 0},
        {100, INT_MAX, -INT_MAX, INT_MAX},  // a room beyond the int range is clamped
    };
    const StoreData row = Conversion(100, 1000);
    for (const Case& c : cases) {
        // Each case changes its own copy, so one case's percent cannot carry over into the next.
        StoreData percent = row;
        percent.ConvertToPercent = c.percent;
        EXPECT_EQ(percent.PercentBenefit(c.capacity, c.balance), c.benefit)
            << c.percent << "% of " << c.capacity << " - " << c.balance;
    }
}

// Here the balance and the capacity come from the player's inventory instead of arguments; the
// capacity sits under the currency's name with _CurrentMax appended. The pair is cost first,
// benefit second.
TEST_F(StoreTable, CostAndBenefitReadThePlayersBalanceAndCapacity) {
    Res().SetCurrencyInventory({{"HardCurrency", 100}, {"HealthPack", 5}, {"HealthPack_CurrentMax", 20}});
    StoreData percent = Conversion(100, 1000, 50);
    // The benefit is worked out first and then priced: half of 20 - 5 gives 7, and 7 x 100 / 1000
    // = 0.7 truncates to 0 and is raised to 1.
    EXPECT_EQ(percent.GetCostAndBenefitCurrencyQuantities(), std::make_pair(1, 7));
    EXPECT_EQ(percent.GetBenefitCurrencyQuantity(), 7);
    EXPECT_EQ(percent.GetCostCurrencyQuantity(), 1);

    // At the capacity the cost must be 0 as well. The floor of one unit holds only when there is
    // something to buy, otherwise a full player would pay for nothing.
    Res().SetCurrencyInventory({{"HealthPack", 20}, {"HealthPack_CurrentMax", 20}});
    EXPECT_EQ(percent.GetCostAndBenefitCurrencyQuantities(), std::make_pair(0, 0));
    // Setting the inventory replaces the earlier one, so the capacity entry is gone. Had the 20
    // remained, the room would be 17 and the benefit 8.
    Res().SetCurrencyInventory({{"HealthPack", 3}});
    EXPECT_EQ(percent.GetCostAndBenefitCurrencyQuantities(), std::make_pair(0, 0)) << "no capacity";

    // Whole packages are priced by their columns; a pack bought with money by its price figure.
    EXPECT_EQ(Conversion(10, 500).GetCostAndBenefitCurrencyQuantities(), std::make_pair(10, 500));
    // The row keeps a source count of 10 next to the price of 499, so the expected pair shows that
    // USD switches the cost to the price figure.
    StoreData pack = Conversion(10, 500);
    pack.CurrencyConvertFrom = "USD";
    pack.PriceInUSD = 499;
    EXPECT_EQ(pack.GetCostAndBenefitCurrencyQuantities(), std::make_pair(499, 500));
}

// The first row has nothing but an id and pins the defaults other code leans on: a duration of -1
// means no end, and a priority of INT_MAX sorts behind rows that set one.
TEST_F(StoreTable, RowReaderReadsEveryColumnAndKeepsDefaults) {
    const StoreData empty = Row(R"({"PackageID": "Empty"})");
    EXPECT_EQ(empty.PriceInUSD, 99);
    EXPECT_EQ(empty.Duration, -1);
    EXPECT_EQ(empty.Priority, INT_MAX);
    EXPECT_EQ(empty.StartDate, StoreData::DEFAULT_START_DATE());
    EXPECT_EQ(empty.EndDate(), DateTime::MaxValue());
    EXPECT_FALSE(empty.ShowInCurrencyStore);
    EXPECT_FALSE(empty.CurrencyConvertFromReward);
    EXPECT_FALSE(empty.GetBenefitCurrencyName());

    // The flags are spelled four ways on purpose: the text "1", the number 1, a plain true and the
    // text "true" must all read as true.
    const StoreData full = Row(R"({"PackageID": "Full", "PackageImage": "a", "PackageImage2": "b",
        "ProductID_Google": "p", "PriceInUSDForAnalytics": 499, "CurrencyCountTo": 500,
        "CurrencyCountFrom": 10, "ConvertToPercent": 50, "StartDate": "03/01/2026 12:00:00",
        "Duration": 2, "ReplacePackageID": "Old", "HideReplacedPackage": "1", "ShowInCurrencyStore": 1,
        "Featured": true, "Conversion": "true", "Convert_Currency_From": "USD",
        "Convert_Currency_To": "SoftCurrency", "Conversion_Bonus": 12.5, "Priority": 4.5})");
    EXPECT_EQ(full.PackageImage, "a");
    EXPECT_EQ(full.PackageImage2, "b");
    EXPECT_EQ(full.ProductID_Google, "p");
    EXPECT_EQ(full.PriceInUSD, 499);
    EXPECT_EQ(full.CurrencyCountTo, 500);
    EXPECT_EQ(full.CurrencyCountFrom, 10);
    EXPECT_EQ(full.ConvertToPercent, 50);
    EXPECT_EQ(full.StartDate, DateTime(2026, 3, 1, 12, 0, 0));
    // The duration counts days from the exact start time, so the end keeps the 12:00 of the start:
    // March 1 plus 2 days is March 3 at noon.
    EXPECT_EQ(full.EndDate(), DateTime(2026, 3, 3, 12, 0, 0));
    EXPECT_EQ(full.ReplacePackageID, "Old");
    EXPECT_TRUE(full.HideReplacedPackage);
    EXPECT_TRUE(full.ShowInCurrencyStore);
    EXPECT_TRUE(full.ShowInFeaturedTab);
    EXPECT_TRUE(full.ConversionStoreItem);
    EXPECT_FLOAT_EQ(full.ConversionBonusPercent, 12.5f);
    EXPECT_EQ(full.Priority, 5) << "numbers round half up";
    EXPECT_FALSE(full.CurrencyConvertFromReward) << "USD names no item";
    ASSERT_TRUE(full.CurrencyConvertToReward);
    EXPECT_EQ(full.CurrencyConvertToReward->GetItemID(), "SoftCurrency");
    // The reward entry only names the currency, with an amount of 1; the 500 units of the package
    // stay in CurrencyCountTo.
    EXPECT_EQ(full.CurrencyConvertToReward->Amount, 1);
    EXPECT_TRUE(full.GetBenefitCurrencyName());

    // The capture has to exist before the row is read, as the complaint about the date is logged
    // while reading. An unreadable date falls back to the default start, which stands for no
    // window, so the duration of 0 does not close the sale.
    Engine::LogCapture log;
    const StoreData badDate = Row(R"({"PackageID": "Bad", "StartDate": "someday", "Duration": 0})");
    EXPECT_EQ(badDate.StartDate, StoreData::DEFAULT_START_DATE()) << "no sale window";
    EXPECT_FALSE(log.lines.empty());
}

// Each row lacks exactly one required piece: the source count, the target count or the target
// currency. The log line must also carry the row's id, so that whoever edits the table can find
// the row.
TEST_F(StoreTable, ConversionRowWithoutCostAmountOrCurrenciesIsADataError) {
    const char* rows[] = {
        R"({"PackageID": "NoCost", "Conversion": true, "Convert_Currency_From": "HardCurrency",
            "Convert_Currency_To": "SoftCurrency", "CurrencyCountTo": 5})",
        R"({"PackageID": "NoAmount", "Conversion": true, "Convert_Currency_From": "HardCurrency",
            "Convert_Currency_To": "SoftCurrency", "CurrencyCountFrom": 5})",
        R"({"PackageID": "NoTarget", "Conversion": true, "Convert_Currency_From": "HardCurrency",
            "CurrencyCountFrom": 5, "CurrencyCountTo": 5})",
    };
    for (const char* json : rows) {
        // A fresh capture for each row keeps an earlier row's error from satisfying the check for
        // a later one.
        Engine::LogCapture log;
        const StoreData row = Row(json);
        EXPECT_TRUE(log.Contains("DATA ERROR")) << json;
        EXPECT_TRUE(log.Contains(row.ID())) << json;
    }
    Engine::LogCapture log;
    // This row has no target currency and no source count either, but without the Conversion flag
    // neither is required. Only the log matters here, so the row is dropped.
    Row(R"({"PackageID": "Pack", "Convert_Currency_From": "USD", "CurrencyCountTo": 5})");
    EXPECT_FALSE(log.Contains("DATA ERROR")) << "a pack is no conversion";
}

// The window is half open: with one day from March 1, the last active second is 23:59:59 and
// midnight of March 2 is already outside. Two sales placed back to back therefore do not overlap.
// A duration of -1 has no end.
TEST(StoreWindow, StartIsActiveAndTheEndIsNot) {
    const DateTime start(2026, 3, 1, 0, 0, 0);
    const struct Case {
        DateTime now;
        int days;
        bool active;
    } cases[] = {
        {start, 1, true},
        {start.AddSeconds(-1), 1, false},
        {start.AddDays(1).AddSeconds(-1), 1, true},
        {start.AddDays(1), 1, false},
        {start, 0, false},  // a window of no days ends where it starts
        {DateTime(9999, 1, 1, 0, 0, 0), -1, true},
        {DateTime(9999, 1, 1, 0, 0, 0), INT_MAX, true},  // a window past the last date does not throw
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoreDataManager::IsDateTimeActive(c.now, start, c.days), c.active)
            << c.now.Ticks() << " over " << c.days << " days";
    }
    // EndDate has to stop at the last date just as the activity check does; adding INT_MAX days
    // would run past the year 9999.
    StoreData forever;
    forever.StartDate = start;
    forever.Duration = INT_MAX;
    EXPECT_EQ(forever.EndDate(), DateTime::MaxValue());
}

// Windows are applied before replacements, as a replacement that is not on sale must not hide the
// row it names. Hiding works whichever of the two rows comes first in the file. The replacing row
// keeps its own priority: B with 3 is listed after X with 2, although A had 1. "Over" ends on
// January 31, before the June date used here. "Zero" and "NoStart" share a duration of 0 and
// differ only in having a start date.
TEST_F(StoreTable, ActivePacksApplyWindowsAndReplacementsThenSort) {
    const DateTime now(2026, 6, 1, 0, 0, 0);
    const struct Case {
        const char* what;
        std::string rows;
        std::vector<std::string> expected;
    } cases[] = {
        {"unlisted rows and duplicate ids",
         R"([{"PackageID": "A", "ShowInCurrencyStore": true}, {"PackageID": "B"},
             {"PackageID": "A", "ShowInCurrencyStore": true, "Priority": 0}])",
         {"A"}},
        {"sale windows",
         R"([{"PackageID": "Forever", "ShowInCurrencyStore": true, "StartDate": "01/01/2026 00:00:00", "Duration": -1},
             {"PackageID": "Zero", "ShowInCurrencyStore": true, "StartDate": "01/01/2026 00:00:00", "Duration": 0},
             {"PackageID": "NoStart", "ShowInCurrencyStore": true, "Duration": 0},
             {"PackageID": "Over", "ShowInCurrencyStore": true, "StartDate": "01/01/2026 00:00:00", "Duration": 30},
             {"PackageID": "Later", "ShowInCurrencyStore": true, "StartDate": "01/01/2027 00:00:00", "Duration": -1}])",
         {"Forever", "NoStart"}},
        {"equal priorities keep file order, no priority sorts last",
         R"([{"PackageID": "None", "ShowInCurrencyStore": true},
             {"PackageID": "P2a", "ShowInCurrencyStore": true, "Priority": 2},
             {"PackageID": "P1", "ShowInCurrencyStore": true, "Priority": 1},
             {"PackageID": "P2b", "ShowInCurrencyStore": true, "Priority": 2}])",
         {"P1", "P2a", "P2b", "None"}},
        {"hiding replacement after the replaced row",
         R"([{"PackageID": "A", "ShowInCurrencyStore": true, "Priority": 1},
             {"PackageID": "X", "ShowInCurrencyStore": true, "Priority": 2},
             {"PackageID": "B", "ShowInCurrencyStore": true, "Priority": 3, "ReplacePackageID": "A",
              "HideReplacedPackage": true}])",
         {"X", "B"}},
        {"hiding replacement before the replaced row",
         R"([{"PackageID": "B", "ShowInCurrencyStore": true, "Priority": 3, "ReplacePackageID": "A",
              "HideReplacedPackage": true},
             {"PackageID": "A", "ShowInCurrencyStore": true, "Priority": 1}])",
         {"B"}},
        {"replacement without hiding keeps both",
         R"([{"PackageID": "A", "ShowInCurrencyStore": true},
             {"PackageID": "B", "ShowInCurrencyStore": true, "ReplacePackageID": "A"}])",
         {"A", "B"}},
        {"replacement naming no row",
         R"([{"PackageID": "B", "ShowInCurrencyStore": true, "ReplacePackageID": "Gone",
              "HideReplacedPackage": true}])",
         {"B"}},
        {"a replacement outside its window hides nothing",
         R"([{"PackageID": "A", "ShowInCurrencyStore": true},
             {"PackageID": "B", "ShowInCurrencyStore": true, "ReplacePackageID": "A", "HideReplacedPackage": true,
              "StartDate": "01/01/2027 00:00:00"}])",
         {"A"}},
    };
    for (const Case& c : cases) {
        Load(c.rows);
        EXPECT_EQ(Active(now), c.expected) << c.what;
    }
}

// Runs the shipped sample table through the same reader and listing, so an edit to that file that
// breaks a conversion row or changes the pack order shows up here.
TEST_F(StoreTable, SampleTableListsItsConversionsAndPacks) {
    std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/data/blueprints/db_StoreData.json");
    ASSERT_TRUE(in);
    Engine::LogCapture log;
    Load(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    EXPECT_FALSE(log.Contains("DATA ERROR"));
    const StoreData* coins = StoreDataManager::Instance().GetData("Store_SoftCurrency_1", true);
    ASSERT_TRUE(coins);
    EXPECT_TRUE(coins->ConversionStoreItem);
    EXPECT_EQ(coins->CurrencyConvertFrom, "HardCurrency");
    EXPECT_EQ(coins->CurrencyConvertTo, "SoftCurrency");
    EXPECT_EQ(coins->GetCostAndBenefitCurrencyQuantities(), std::make_pair(10, 500));
    int percent = 0;
    for (const StoreData* row : StoreDataManager::Instance().GetDatabase()) {
        // The condition adds 0 or 1 for each row, so the sum counts the conversions sold as a
        // percentage.
        percent += row->ConversionStoreItem && row->ConvertToPercent > 0;
    }
    EXPECT_EQ(percent, 1);
    // The sale pack has no end: from its start on it stands in for the pack it replaces, before it
    // the replaced pack is listed.
    std::vector<std::string> packs;
    for (const std::string& id : Active(DateTime(2026, 6, 1, 0, 0, 0))) {
        if (!StoreDataManager::Instance().GetData(id)->ConversionStoreItem) {
            packs.push_back(id);
        }
    }
    // The order is part of the check: the sale pack stands between the first and third pack, where
    // the hidden Store_HardCurrency_2 would be expected.
    EXPECT_EQ(packs, (std::vector<std::string>{"Store_HardCurrency_1", "Store_HardCurrency_2_Sale",
                                               "Store_HardCurrency_3"}));
    EXPECT_EQ(StoreDataManager::Instance().GetData("Store_HardCurrency_2_Sale")->EndDate(), DateTime::MaxValue());
    // Fourteen years on, the sale still runs and still hides the replaced pack, which shows that
    // its missing end holds in the listing as well as in EndDate.
    const std::vector<std::string> late = Active(DateTime(2040, 1, 1, 0, 0, 0));
    EXPECT_NE(std::find(late.begin(), late.end(), "Store_HardCurrency_2_Sale"), late.end());
    EXPECT_EQ(std::find(late.begin(), late.end(), "Store_HardCurrency_2"), late.end());
    // In June 2025 the sale has not started, so the pair is reversed. Moving the sale's start in
    // the data to this date or earlier, or beyond June 1, 2026, breaks this test.
    const std::vector<std::string> early = Active(DateTime(2025, 6, 1, 0, 0, 0));
    EXPECT_NE(std::find(early.begin(), early.end(), "Store_HardCurrency_2"), early.end());
    EXPECT_EQ(std::find(early.begin(), early.end(), "Store_HardCurrency_2_Sale"), early.end());
}

} // namespace
