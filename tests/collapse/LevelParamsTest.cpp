// The level game's parameter table: every plain setting's key and default, the compound rules
// (coin buckets, bought-move tiers, combo sums, difficulties, power ranges, grab bags, upsells,
// item costs, the ticket date) and the queries over them, and the rows it refuses.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/LeagueManager.h"
#include "collapse/board/tables/SpawnItemsDataManager.h"
#include "collapse/levelgame/MiscParams.h"
#include "core/RJUtils.h"
#include "core/data/AbilityValue.h"
#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "core/data/QuestLineEnum.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Enum.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/ItemDataStrings.h"
#include "gear/economy/RewardEntry.h"
#include "store/StoreDataManager.h"
#include "support/TableRows.h"

namespace {

using GXProto::BasicDropItem;
using GXProto::BuyMoveBonusEntry;
using GXProto::MiscParams;

// The two required rows and the given ones, as the file holds them.
std::string Rows(const std::string& extra = {}) {
    // The array is left open here and closed only by the return below, so that extra rows can
    // follow the two required ones. The comma is added just when there is something to follow,
    // since a trailing comma would not be valid JSON.
    std::string rows = R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.5},
                           {"Parameter": "BattlePrepTalentWarning", "Value": 0.8})";
    if (!extra.empty()) {
        rows += ", " + extra;
    }
    return rows + "]";
}

// The value goes into the row as raw JSON. A number, true or null is passed bare, while a text
// must bring its own escaped quotes: Row("SurveyURL", "\"\"") makes an empty text, not an absent
// value.
std::string Row(const std::string& key, const std::string& value) {
    return "{\"Parameter\": \"" + key + "\", \"Value\": " + value + "}";
}

// Fixture for the parameter tests. The tables are reached through singletons, so what one test
// loads would still be there for the next: SetUp loads a small currency table and TearDown unloads
// what the tests have filled. The world is a member and so exists before SetUp and outlives
// TearDown.
class LevelParams : public ::testing::Test {
protected:
    // The cost and upsell rows used below name these three currencies, so their table has to be in
    // place before a test loads its parameters.
    void SetUp() override {
        TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"},
            {"CurrencyID": "HardCurrency"}, {"CurrencyID": "HealthPack", "CurrencyCategory": "HealthPack"}])");
    }
    // The clock source has to be cleared here: one test installs a lambda that holds a reference
    // to a local of its own body, and that local is gone by the time TearDown runs.
    void TearDown() override {
        Engine::DateTime::SetUtcNowSource(nullptr);
        MiscParams::Instance().Unload();
        // The upsell map outlives a parse; each test starts without one.
        MiscParams::SetHCUpsells({});
        CurrencyDataManager::Instance().Unload();
        StoreDataManager::Instance().Unload();
        LeagueDataManager::Instance().Unload();
        GXProto::SpawnItemsDataManager::Instance().Unload();
    }
    // Replaces the whole parameter table with the required rows plus the given ones, so a test may
    // call it repeatedly and settings from an earlier call fall back to their defaults. The
    // reference returned is the same singleton each time; one taken before a second Load sees the
    // new rows.
    MiscParams& Load(const std::string& extra = {}) {
        TableRows::Reload(MiscParams::Instance(), Rows(extra));
        return MiscParams::Instance();
    }
    // Returns the message of a load that is expected to fail. The required rows are included, so a
    // complaint can only come from the extra ones.
    std::string Error(const std::string& extra) { return TableRows::LoadError(MiscParams::Instance(), Rows(extra)); }
    Engine::Testing::World world;
};

// Walks the class's own list of settings twice: first with no optional row, to compare each
// default, then with one row at a time, to prove that each key feeds its own setting. A setting
// added to the list is covered without any change here.
TEST_F(LevelParams, EverySettingReadsItsKeyOrItsDefault) {
    Load();
    for (const MiscParams::Setting& s : MiscParams::Settings()) {
        if (s.kind == MiscParams::Kind::RequiredFloat) {
            continue; // no default: TheRequiredFloatsReadBackTheirRows
        }
        // The type held by the default value picks the getter to be called. A new alternative in
        // the variant would fall into the last branch and be compared as text.
        std::visit(
            [&](const auto& d) {
                using T = std::decay_t<decltype(d)>;
                if constexpr (std::is_same_v<T, int>) {
                    // An optional integer without a row reads as 0, whatever default the list
                    // gives for it; the other integers read as the listed default.
                    EXPECT_EQ(MiscParams::GetInt(s.name), s.kind == MiscParams::Kind::OptionalInt ? 0 : d) << s.name;
                } else if constexpr (std::is_same_v<T, float>) {
                    EXPECT_FLOAT_EQ(MiscParams::GetFloat(s.name), d) << s.name;
                } else if constexpr (std::is_same_v<T, bool>) {
                    EXPECT_EQ(MiscParams::GetBool(s.name), d) << s.name;
                } else {
                    EXPECT_EQ(MiscParams::GetText(s.name), d) << s.name;
                }
            },
            s.defaultValue);
    }
    // Each key read under its own key, one table at a time.
    for (const MiscParams::Setting& s : MiscParams::Settings()) {
        if (s.kind == MiscParams::Kind::RequiredFloat) {
            continue; // every load holds their rows already
        }
        // The kind of a setting is told from its default value, as in the first loop, because the
        // given cell has to suit it.
        const bool text = std::holds_alternative<std::string>(s.defaultValue);
        const bool flag = std::holds_alternative<bool>(s.defaultValue);
        // One numeric cell serves floats and integers alike: 2.5 stays 2.5 as a float and becomes
        // 3 as an integer, so the two readings can't be confused. A percent cell is divided by
        // 100, hence 50 for an expected 0.5. Flags are given as the text "true", not as a JSON
        // true.
        const char* value = text ? "\"given\"" : flag ? "\"true\"" : s.kind == MiscParams::Kind::Percent ? "50" : "2.5";
        // Reloading for each key leaves this row as the sole optional one, so the value read back
        // can't stem from a neighbour's row.
        Load(Row(s.key, value));
        if (text) {
            EXPECT_EQ(MiscParams::GetText(s.name), "given") << s.name;
        } else if (flag) {
            EXPECT_TRUE(MiscParams::GetBool(s.name)) << s.name;
        } else if (s.kind == MiscParams::Kind::Percent) {
            EXPECT_FLOAT_EQ(MiscParams::GetFloat(s.name), 0.5f) << s.name;
        } else if (std::holds_alternative<float>(s.defaultValue)) {
            EXPECT_FLOAT_EQ(MiscParams::GetFloat(s.name), 2.5f) << s.name;
        } else {
            EXPECT_EQ(MiscParams::GetInt(s.name), 3) << s.name << ": integers round half up";
        }
    }
}

TEST_F(LevelParams, ValuesTheWideTableKeepsAsAmountsAndTextsOfNothing) {
    // The sample file's alliance cost is a currency amount; this table keeps its number.
    Load(Row("AllianceCreateCost", "\"SoftCurrency:500\"") + ", " + Row("SpecialQuestPreviewHours", "2") + ", " +
         Row("SurveyURL", "\"\"") + ", " + Row("XPRatio", "null") + ", " + R"({"Parameter": "MissionRushCost"})");
    EXPECT_EQ(MiscParams::GetInt("AllianceCreateCost"), 500);
    // The cell is not handed back as it stands: the row's 2 comes out as 48, a factor of 24.
    EXPECT_EQ(MiscParams::SpecialQuestPreviewDays(), 48);
    EXPECT_EQ(MiscParams::GetText("SurveyURL"), "") << "a present empty text is kept";
    EXPECT_EQ(MiscParams::GetInt("XPRatio"), 0) << "null is 0 for a number";
    EXPECT_EQ(MiscParams::GetInt("MissionRushCost"), 50) << "a row without a value gives the default";
    // Without a row the cap is the kNoEntry marker, not 0, so a caller must not take the result
    // for a real limit before comparing it.
    EXPECT_EQ(MiscParams::MaxLevelUpCap(), MiscParams::kNoEntry);
}

TEST_F(LevelParams, CoinBucketsStopAtTheFirstGapAndPayCoins) {
    MiscParams& p = Load(Row("CoinBucketSize1", "10") + ", " + Row("CoinBucketValue1", "1") + ", " +
                         Row("CoinBucketSize2", "20") + ", " + Row("CoinBucketValue2", "2") + ", " +
                         Row("CoinBucketSize4", "5") + ", " + Row("CoinBucketValue4", "5"));
    // Bucket 3 has no rows, so reading ends after bucket 2 and the rows for bucket 4 are ignored:
    // two entries, not three.
    ASSERT_TRUE(p.CoinBuckets());
    ASSERT_EQ(p.CoinBuckets()->size(), 2u);
    // Here the size is how many units a bucket takes and the value how many units make one coin,
    // from the first bucket on. Of 25 units, bucket 1 takes 10 at 1 each, giving 10 coins; the
    // other 15 fall to bucket 2 at 2 each, giving 7, rounded down. The sum is 17.
    EXPECT_EQ(p.GetTravelCoinCount(25), 17);
    EXPECT_EQ(p.GetTravelCoinCount(0), 0);

    Load(Row("CoinBucketSize1", "1") + ", " + Row("CoinBucketValue1", "5") + ", " + Row("CoinBucketSize2", "10") +
             ", " + Row("CoinBucketValue2", "3"));
    // This query uses the same rows the other way round: the size is the worth of one coin and the
    // value the most coins of that worth, starting from the last bucket. 47 / 10 is 4, capped at
    // 3, which leaves 17; 17 / 1 is 17, capped at 5. The coins add up to 35, so their sum may fall
    // short of the count asked for. Scales run from 2.0 for the first entry down to 0.5 for the
    // last.
    const auto coins = p.GetTravelCoinCount2(47);
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(coins[0].coinAmount, 3);
    EXPECT_EQ(coins[0].coinValue, 10);
    EXPECT_FLOAT_EQ(coins[0].coinScale, 2.0f);
    EXPECT_EQ(coins[1].coinAmount, 5);
    EXPECT_EQ(coins[1].coinValue, 1);
    EXPECT_FLOAT_EQ(coins[1].coinScale, 0.5f);

    // One bucket has no spread of scales: the smallest, never a division of nothing by nothing.
    Load(Row("CoinBucketSize1", "10") + ", " + Row("CoinBucketValue1", "4"));
    const auto single = MiscParams::Instance().GetTravelCoinCount2(30);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_FLOAT_EQ(single[0].coinScale, 0.5f);
    // No bucket: one coin of the whole value; nothing: no coin.
    Load();
    const auto loose = MiscParams::Instance().GetTravelCoinCount2(7);
    ASSERT_EQ(loose.size(), 1u);
    EXPECT_EQ(loose[0].coinValue, 7);
    EXPECT_TRUE(MiscParams::Instance().GetTravelCoinCount2(0).empty());
}

TEST_F(LevelParams, ACoinBucketOfNoSizeGivesAnEntryOfNoCoins) {
    struct Case {
        const char* size;
        int realCount;
        std::vector<std::pair<int, int>> coins; // amount, value, from the last bucket on
    };
    // The third case shows that even a count of 0 yields an entry once a bucket exists, whereas a
    // table without buckets answers 0 with an empty list.
    const Case cases[] = {
        // 0 units per coin divide to no coin, but the entry still keeps the single-coin fallback off.
        {"0", 7, {{0, 0}}},
        // An empty size reads -1: the bucket takes every unit, pays none.
        {"\"\"", 7, {{0, -1}}},
        {"0", 0, {{0, 0}}},
    };
    for (const Case& c : cases) {
        MiscParams& p = Load(Row("CoinBucketSize1", c.size) + ", " + Row("CoinBucketValue1", "3"));
        // Only amount and worth are gathered for the comparison; the scale is left out.
        std::vector<std::pair<int, int>> coins;
        for (const MiscParams::TravelCoin& coin : p.GetTravelCoinCount2(c.realCount)) {
            coins.emplace_back(coin.coinAmount, coin.coinValue);
        }
        EXPECT_EQ(coins, c.coins) << c.size << " with " << c.realCount;
    }
    // In front of a real bucket, the empty one takes what the real one left.
    MiscParams& p = Load(Row("CoinBucketSize1", "\"\"") + ", " + Row("CoinBucketValue1", "3") + ", " +
                         Row("CoinBucketSize2", "10") + ", " + Row("CoinBucketValue2", "9"));
    // 25 / 10 gives 2 coins, well under the cap of 9, and leaves 5 units. The bucket of size -1
    // still gets its entry for those 5, with no coin in it.
    const auto coins = p.GetTravelCoinCount2(25);
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_EQ(coins[0].coinAmount, 2);
    EXPECT_EQ(coins[0].coinValue, 10);
    EXPECT_EQ(coins[1].coinAmount, 0);
    EXPECT_EQ(coins[1].coinValue, -1);
}

TEST_F(LevelParams, BoughtMoveTiersAccumulateTheirBonusPieces) {
    MiscParams& p = Load(Row("BuyMoveAdditionalBonus1", "\"Rocket:1\"") + ", " +
                         Row("BuyMoveAdditionalBonus3", "\"Bomb: 2, Magnet\"") + ", " +
                         Row("BuyMoveAdditionalBonus4", "\"rocket:3, None:2, Laser\""));
    // The list has ten tiers however few rows there are, and each tier holds the sum of its own
    // row and those before it. Tier 2 has no row and so repeats tier 1; tier 3 adds two bombs and
    // one magnet, since a name without a number counts once.
    const auto& tiers = *p.BuyMoveDropItemsCumulative();
    ASSERT_EQ(tiers.size(), 10u);
    EXPECT_EQ(tiers[0].ToString(), "Power_ClearVertical:1");
    EXPECT_EQ(tiers[1].ToString(), "Power_ClearVertical:1");
    EXPECT_EQ(tiers[2].ToString(), "Power_ClearVertical:1,Power_ClearArea:2,Power_ClearColor:1");
    // Row 4 adds nothing: "rocket" differs in case from the known name, None is passed over and
    // Laser is not a known piece. Unusable names are dropped without failing the load.
    EXPECT_EQ(tiers[3].ToString(), tiers[2].ToString()) << "names are exact; None is skipped";
    EXPECT_EQ(tiers[9].Count(BasicDropItem::Magnet), 1);
    BuyMoveBonusEntry entry;
    // The bomb goes in first and is printed first, the reverse of the tiers above: the text
    // follows the order of adding, so two entries with equal counts can print differently.
    entry.AccumulateItem(BasicDropItem::Bomb, 2);
    entry.AccumulateItem(BasicDropItem::Rocket, 1);
    EXPECT_EQ(entry.ToString(), "Power_ClearArea:2,Power_ClearVertical:1");
}

TEST_F(LevelParams, TheBoughtMovePriceIsTheLastTierReached) {
    MiscParams& p = Load(Row("BuyMoveCost1", "\"HardCurrency:10\"") + ", " + Row("BuyMoveCost2", "\"HardCurrency:20\"") +
                         ", " + Row("BuyMoveCost3", "\"HardCurrency:30\"") + ", " + Row("BuyMoveCount1", "\"0\"") +
                         ", " + Row("BuyMoveCount2", "\"3\"") + ", " + Row("BuyMoveCount3", "\"5\"") + ", " +
                         Row("BuyMoveAdditionalBonus10", "\"Bomb:1\""));
    struct Case {
        int count, price;
        int bombs; // in the bonus entry handed back
    };
    // Price and bonus are looked up in different ways. The price is that of the last tier whose
    // count is reached: with thresholds 0, 3 and 5, a count of 4 costs 20 and 9 costs 30. The
    // bonus takes the count itself as a zero-based index into the ten tiers, so 9 already gets the
    // bomb of row 10. Counts outside the range, -1 and 10, are held at the first and last tier.
    for (const Case& c : {Case{4, 20, 0}, Case{9, 30, 1}, Case{10, 30, 1}, Case{-1, 10, 0}, Case{0, 10, 0}}) {
        BuyMoveBonusEntry bonus;
        // The entry starts with nine rockets so that anything left over from the caller would show
        // up in the check below.
        bonus.AccumulateItem(BasicDropItem::Rocket, 9);
        const auto cost = p.GetBuyMoveCost(c.count, bonus);
        ASSERT_NE(cost, nullptr) << c.count;
        EXPECT_EQ(cost->Amount, c.price) << c.count;
        EXPECT_EQ(bonus.Count(BasicDropItem::Bomb), c.bombs) << c.count;
        EXPECT_EQ(bonus.Count(BasicDropItem::Rocket), 0) << "the entry is replaced, not added to";
    }
    // Without a cost the price is none, not a crash.
    BuyMoveBonusEntry bonus;
    // The bonus argument is still required when there is no price; a caller has to test the
    // returned pointer before reading an amount from it.
    EXPECT_EQ(Load().GetBuyMoveCost(2, bonus), nullptr);
}

TEST_F(LevelParams, ComboMultipliersAreRunningSums) {
    Load(Row("MatchCombo2Multiplier", "0.1") + ", " + Row("MatchCombo3Multiplier", "0.2"));
    ASSERT_EQ(MiscParams::ComboMultipliers().size(), 2u);
    // The second entry is 0.1 + 0.2, not the row's own 0.2.
    EXPECT_FLOAT_EQ(MiscParams::ComboMultipliers()[1], 0.3f);
    // The multiplier is 1 plus the running sum, and combo n uses entry n - 2. Combo 9 lies beyond
    // the two entries and takes the last one, 1 + 0.3; combo 1 has no entry and stays at 1.
    EXPECT_FLOAT_EQ(MiscParams::GetMatchComboMultiplier(9), 1.3f);
    EXPECT_FLOAT_EQ(MiscParams::GetMatchComboMultiplier(1), 1.0f);
    Load(Row("MatchCombo3Multiplier", "0.2"));
    // The row for combo 2 is missing, so the list ends before it starts and the row for combo 3 is
    // not used. An empty list is replaced by four default steps of 0.25, which gives combo 5 its 1
    // + 1.0.
    EXPECT_EQ(MiscParams::ComboMultipliers(), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FLOAT_EQ(MiscParams::GetMatchComboMultiplier(5), 2.0f);
}

TEST_F(LevelParams, PerRarityCostsSaturateAndDifficultiesOpen) {
    MiscParams& p = Load(Row("WrestlerRarityMax", "2") + ", " + Row("ResurrectCost_1Star", "10") + ", " +
                         Row("ResurrectCostIncrease_1Star", "5") + ", " + Row("DifficultyTypeMax", "1"));
    // The first argument is the rarity and the second the number of earlier increases: 10 + 3 * 5
    // = 25.
    EXPECT_EQ(p.GetResurrectionCost(1, 3), 25);
    // The defaults are the largest value: a count on top stays there instead of wrapping.
    EXPECT_EQ(p.GetResurrectionCost(2, 3), MiscParams::kNoEntry);
    // Rarity 3 lies above the WrestlerRarityMax of 2 set here, and answers the same marker as a
    // rarity within the range that has no row.
    EXPECT_EQ(p.GetResurrectionCost(3, 0), MiscParams::kNoEntry);
    EXPECT_EQ(p.GetInjuryMinute(2), 10000);
    EXPECT_EQ(MiscParams::GetStarHPReq(3), MiscParams::kNoEntry);
    // DifficultyTypeMax sets the length of the list, here one entry, and difficulty 0 is open
    // without a row of its own.
    EXPECT_EQ(MiscParams::DifficultyAvailabilityPVEMain(), std::vector<bool>{true});
}

TEST_F(LevelParams, TheTicketDateIsTheNextWeekdayAtMidnight) {
    // 2027-01-03 is a Sunday; 1970-01-01 counted in seconds.
    constexpr std::int64_t kSunday = 1798934400, kDay = 86400;
    // It is 01:00 on a Sunday, yet "Sunday,10:00" gives the Sunday a week later: the current
    // weekday counts as passed from its midnight on, and the hour in the text does not move the
    // result.
    EXPECT_EQ(MiscParams::ParseTicketDate(std::string("Sunday,10:00"), kSunday + 3600), kSunday + 7 * kDay);
    EXPECT_EQ(MiscParams::ParseTicketDate(std::string("Tuesday,10:00"), kSunday + 3600), kSunday + 2 * kDay);
    // Without a text the weekday is Sunday. Asked on the Saturday before, that is one day ahead.
    EXPECT_EQ(MiscParams::ParseTicketDate(std::nullopt, kSunday - kDay), kSunday);
    EXPECT_EQ(MiscParams::ParseTicketDate(std::string("Someday,10:00"), kSunday), kSunday + 7 * kDay);
    // An hour that can't be read spoils the whole text, including its valid weekday: the result is
    // the default Sunday, seven days on, where Monday would have given one day.
    EXPECT_EQ(MiscParams::ParseTicketDate(std::string("Monday,late"), kSunday), kSunday + 7 * kDay);
}

TEST_F(LevelParams, TheTicketRestoreDateIsAlwaysTheNextRestore) {
    constexpr std::int64_t kSunday = 1798934400, kDay = 86400;
    std::int64_t now = kSunday - 3600;
    // The clock reads the local through a reference, so each assignment to it in the loop below
    // moves the time without installing a new source.
    Engine::DateTime::SetUtcNowSource([&now] { return OrvCore::RJUtils::EpochToDateTime(now); });
    Load(Row("TicketRestoreDate", "\"Sunday,00:00\""));
    // The load happens an hour before Sunday begins, which makes that very midnight the stored
    // date. The cases below build on it.
    ASSERT_EQ(MiscParams::StoredTicketRestoreDate(), kSunday);
    struct Case {
        std::int64_t now, restore;
    };
    // The answer is the stored date moved on by whole weeks until it lies after the present. The
    // moment of the restore itself counts as passed, so asking at exactly that second gives the
    // date seven days later; 20 days on, three weeks are added.
    const Case cases[] = {
        {kSunday - 1, kSunday},
        {kSunday, kSunday + 7 * kDay},
        {kSunday + 7 * kDay + 3600, kSunday + 14 * kDay}, // a week on: still ahead, never a past date
        {kSunday + 20 * kDay, kSunday + 21 * kDay},
    };
    for (const Case& c : cases) {
        now = c.now;
        EXPECT_EQ(MiscParams::FightCardTicketRestoreDate(), c.restore) << "now " << c.now;
    }
    EXPECT_EQ(MiscParams::StoredTicketRestoreDate(), kSunday) << "the stored date never changes";
}

TEST_F(LevelParams, BadRowsStopTheLoadWithTheirKey) {
    struct Case {
        const char* name;
        std::string rows;
        const char* inError;
    };
    // Each case adds one defect to an otherwise valid table. For the power ranges a maximum is
    // given without its minimum, and the error names the key prefix of the missing side, not that
    // of the row present.
    const Case cases[] = {
        {"duplicate", Row("XPRatio", "1") + ", " + Row("XPRatio", "2"), "XPRatio"},
        {"no difficulty", Row("DifficultyTypeMax", "0"), "DifficultyTypeMax"},
        {"a word for a number", Row("XPRatio", "\"many\""), "XPRatio"},
        {"unequal power ranges", Row("PowerMax_FromLevel_1Star", "5"), "PowerMin_FromLevel_"},
        {"no such gem modifier", Row("GenericSubmissionDefaultReplacementGemModifier", "\"Sticky\""), "Sticky"},
    };
    for (const Case& c : cases) {
        const std::string error = Error(c.rows);
        EXPECT_NE(error.find(c.inError), std::string::npos) << c.name << ": " << error;
    }
    // This table is put together without Rows, so both required settings are absent; the error
    // names the health warning, the first of them.
    const std::string missing = TableRows::LoadError(MiscParams::Instance(), "[" + Row("XPRatio", "1") + "]");
    EXPECT_NE(missing.find("BattlePrepHealthWarning"), std::string::npos) << missing;
}

TEST_F(LevelParams, UpsellsAreKeptByStoreRowIdAndTheFirstMappingWins) {
    Load(Row("Upsell_HealthPack", "\"Conversion_HC_to_HP_1\"") + ", " + Row("Upsell_HardCurrency", "\"Nope\""));
    // The id "Nope" leaves no entry and does not fail the load. The other id is kept although this
    // test loads no store rows, so having an entry in the map is no proof that the store has such
    // a row.
    EXPECT_EQ(MiscParams::HCUpsells(), (std::map<std::string, std::string>{{"HealthPack", "Conversion_HC_to_HP_1"}}));
    // A later parse adds currencies it maps but leaves every one already mapped.
    Load(Row("Upsell_SoftCurrency", "\"Conversion_HC_to_SC\"") + ", " +
         Row("Upsell_HealthPack", "\"Other\""));
    EXPECT_EQ(MiscParams::HCUpsells(),
              (std::map<std::string, std::string>{{"HealthPack", "Conversion_HC_to_HP_1"},
                                                  {"SoftCurrency", "Conversion_HC_to_SC"}}));
}

TEST_F(LevelParams, TheSpawnDefaultsAnswerNoneWithoutARow) {
    Load();
    EXPECT_EQ(MiscParams::GetDefaultSpawnItems(), nullptr);
    EXPECT_EQ(MiscParams::GetDefaultSpawnGem(), "");
}

TEST_F(LevelParams, TheDefaultSpawnTableIsFoundOnceItsRowIsThere) {
    auto& items = GXProto::SpawnItemsDataManager::Instance();
    TableRows::Reload(items, R"([{"ID": "S0"}])");
    Load(Row("DefaultSpawnTable", "\"S1\""));
    EXPECT_EQ(MiscParams::GetDefaultSpawnItems(), nullptr);
    // A miss is not remembered: the row loaded afterwards is found by the next call.
    TableRows::Reload(items, R"([{"ID": "S0"}, {"ID": "S1", "a0": 5}])");
    // Only the spawn table was reloaded in between. The parameter table holds on to the name "S1"
    // and looks it up again when asked, so the two tables may be loaded in either order.
    ASSERT_NE(MiscParams::GetDefaultSpawnItems(), nullptr);
    EXPECT_EQ(MiscParams::GetDefaultSpawnItems(), items.GetData("S1"));
    EXPECT_FLOAT_EQ(MiscParams::GetDefaultSpawnItems()->DropPct, 5);
}

TEST_F(LevelParams, TheRequiredFloatsReadBackTheirRows) {
    Load();
    EXPECT_FLOAT_EQ(MiscParams::BattlePrepHealthWarning(), 0.5f);
    EXPECT_FLOAT_EQ(MiscParams::BattlePrepTalentWarning(), 0.8f);
    EXPECT_FLOAT_EQ(MiscParams::GetFloat("BattlePrepTalentWarning"), 0.8f);
    // Missing, either one ends the load with its key; the one before it was read already.
    const std::string error =
        TableRows::LoadError(MiscParams::Instance(), "[" + Row("BattlePrepHealthWarning", "0.25") + "]");
    EXPECT_NE(error.find("BattlePrepTalentWarning"), std::string::npos) << error;
    // A refused load is not rolled back: 0.25 comes from the table that has just failed and has
    // replaced the 0.5 read before. After a failure the class-wide values can be a mix of two
    // tables.
    EXPECT_FLOAT_EQ(MiscParams::BattlePrepHealthWarning(), 0.25f);
}

TEST_F(LevelParams, TheClassWideSettingsCanBeWritten) {
    Load();
    // Settings are written by name, and the result tells whether the write took place. A caller
    // that ignores it would not notice a misspelt name.
    EXPECT_TRUE(MiscParams::SetClassValue("LowMoveValue", 7));
    EXPECT_EQ(MiscParams::LowMoveValue(), 7);
    EXPECT_TRUE(MiscParams::SetClassValue("BattlePrepHealthWarning", 0.1f));
    EXPECT_FLOAT_EQ(MiscParams::BattlePrepHealthWarning(), 0.1f);
    // A per-table setting, an unknown name and a value of the wrong kind are refused.
    EXPECT_FALSE(MiscParams::SetClassValue("XPRatio", 1));
    EXPECT_FALSE(MiscParams::SetClassValue("NoSuchSetting", 1));
    EXPECT_FALSE(MiscParams::SetClassValue("LowMoveValue", std::string("7")));
    // 150 is the default, so the refused write of 1 has changed nothing.
    EXPECT_EQ(MiscParams::GetInt("XPRatio"), 150);
    EXPECT_EQ(MiscParams::LowMoveValue(), 7);
    MiscParams::SetComboMultipliers({0.5f});
    // With a single entry, combo 4 is past the end of the list and takes the last sum: 1 + 0.5.
    EXPECT_FLOAT_EQ(MiscParams::GetMatchComboMultiplier(4), 1.5f);
    MiscParams::SetTrainerSlotPlayerLevelRequirement({4, 2});
    // The requirements need not be in rising order. One trainer is possible from the lowest of
    // them on, so the answer for {4, 2} is 2, not the 4 of the first slot.
    EXPECT_EQ(MiscParams::GetPlayerLevelForRequiredTrainerCount(1), 2);
    MiscParams::SetGenericSubmissionDefaultReplacementGemModifierParam1(AbilityValue(3));
    EXPECT_EQ(MiscParams::GenericSubmissionDefaultReplacementGemModifierParam1(), AbilityValue(3));
}

TEST_F(LevelParams, TheModifierParametersReadAsTriggerScriptCells) {
    struct Case {
        const char* what;
        std::string rows;
        AbilityValue param1, param2;
    };
    // The type of the value matters as much as its content: the text "3" becomes a number, "Red"
    // and "Injured" become members of their enumerations, and a text that matches nothing stays a
    // text. A parameter without a row reads as an empty text.
    const Case cases[] = {
        {"a number", Row("GenericSubmissionDefaultReplacementGemModifierParam1", "\"3\""), 3, std::string()},
        {"enumeration members",
         Row("GenericSubmissionDefaultReplacementGemModifierParam1", "\"Red\"") + ", " +
             Row("GenericSubmissionDefaultReplacementGemModifierParam2", "\"Injured\""),
         GemType::Red, GemModifier::Injured},
        {"a plain text", Row("GenericSubmissionDefaultReplacementGemModifierParam2", "\"abc\""),
         std::string(), std::string("abc")},
        {"a damage cell keeps its number only",
         Row("GenericSubmissionDefaultReplacementGemModifierParam1", "\"Damage:4\""), 4, std::string()},
    };
    for (const Case& c : cases) {
        Load(c.rows);
        EXPECT_EQ(MiscParams::GenericSubmissionDefaultReplacementGemModifierParam1(), c.param1) << c.what;
        EXPECT_EQ(MiscParams::GenericSubmissionDefaultReplacementGemModifierParam2(), c.param2) << c.what;
    }
}

TEST_F(LevelParams, CompoundRulesFillTheirSlotsAndDefaults) {
    // PowerMax_FromLevel_2Star has no minimum beside it. Were its 0 taken as a value, there would
    // be two maxima for one minimum and the load would be refused for unequal ranges.
    Load(Row("GrabBagUpSell_TP_Red", "\"RedBag\"") + ", " +
         Row("GrabBagUpSell_Token_Purple", "\"PurpleBag\"") + ", " + Row("PowerMax_FromLevel_1Star", "50") +
         ", " + Row("PowerMin_FromLevel_1Star", "10") + ", " + Row("PowerMax_FromMove_1Star", "40") + ", " +
         Row("PowerMin_FromMove_1Star", "5") + ", " + Row("PowerMax_FromLevel_2Star", "0") + ", " +
         Row("DefaultWeaponsR2", "\" a , b \""));
    MiscParams& p = MiscParams::Instance();
    // Grab bags: one slot per gem type, the colours at their sprite-holder index.
    ASSERT_EQ(p.GrabBagID_TP_Upsell().size(), 25u);
    EXPECT_EQ(p.GrabBagID_TP_Upsell()[1], "RedBag");
    // Purple was given a bag in the token list only, so here it shows its default. The two lists
    // are filled independently, and a row for one does not affect the other.
    EXPECT_EQ(p.GrabBagID_TP_Upsell()[5], "TPBag_Mid");
    EXPECT_EQ(p.GrabBagID_Token_Upsell()[5], "PurpleBag");
    EXPECT_EQ(p.GrabBagID_Token_Upsell()[0], "TokenBag_Low");
    // The slots after the six colours hold nothing at all, not an empty id, so a caller must test
    // a slot before using it.
    for (std::size_t slot = 6; slot < 25; ++slot) {
        EXPECT_FALSE(p.GrabBagID_TP_Upsell()[slot]) << slot;
        EXPECT_FALSE(p.GrabBagID_Token_Upsell()[slot]) << slot;
    }
    // Power ranges pair min and max by position; a 0 is no value.
    ASSERT_EQ(MiscParams::Power_RangeForCharacterLevel().size(), 1u);
    ASSERT_EQ(MiscParams::Power_RangeForMove().size(), 1u);
    EXPECT_EQ(MiscParams::Power_RangeForCharacterLevel()[0].Min(), 10);
    EXPECT_EQ(MiscParams::Power_RangeForCharacterLevel()[0].Max(), 50);
    EXPECT_EQ(MiscParams::Power_RangeForMove()[0].Min(), 5);
    EXPECT_EQ(MiscParams::Power_RangeForMove()[0].Max(), 40);
    // The cell is split at the comma and the spaces around each name are removed.
    EXPECT_EQ(MiscParams::DefaultWeaponsR2(), (std::vector<std::string>{"a", "b"}));
    // Item costs: the replay and the loot openings default to 100 hard currency.
    ASSERT_NE(MiscParams::PVP_ReplayCost(), nullptr);
    EXPECT_EQ(MiscParams::PVP_ReplayCost()->CurrencyID(), "HardCurrency");
    EXPECT_EQ(MiscParams::PVP_ReplayCost()->CurrencyAmount(), 100);
    ASSERT_EQ(MiscParams::LootOpenCost().size(), 5u);
    for (std::size_t i : {1u, 2u}) {
        ASSERT_NE(MiscParams::LootOpenCost()[i], nullptr) << i;
        EXPECT_EQ(MiscParams::LootOpenCost()[i]->CurrencyAmount(), 100) << i;
    }
    // The remaining loot slots have no default cost. Null there is a normal result and has to be
    // checked before an amount is read.
    for (std::size_t i : {0u, 3u, 4u}) {
        EXPECT_EQ(MiscParams::LootOpenCost()[i], nullptr) << i;
    }

    Load();
    EXPECT_TRUE(MiscParams::DefaultWeaponsR2().empty());
    EXPECT_EQ(MiscParams::DefaultProfilePictures(), std::vector<std::string>{""})
        << "a missing key is one empty entry";
    EXPECT_TRUE(MiscParams::Power_RangeForCharacterLevel().empty());
}

TEST_F(LevelParams, TheUpsellForACurrencyIsItsMappingThenAConversionThenTheNearestAmount) {
    TableRows::Reload(StoreDataManager::Instance(), R"([
        {"PackageID": "Mapped"}, {"PackageID": "Conversion_HC_to_Gone"},
        {"PackageID": "Conversion_HC_to_A"}, {"PackageID": "Conversion_SC_to_A"}, {"PackageID": "HC_to_A"},
        {"PackageID": "Conversion_SC_to_B"}, {"PackageID": "HC_to_B"}, {"PackageID": "HC_to_C"},
        {"PackageID": "D100", "Convert_Currency_To": "D", "CurrencyCountTo": 100},
        {"PackageID": "D10", "Convert_Currency_To": "D", "CurrencyCountTo": 10},
        {"PackageID": "D50", "Convert_Currency_To": "D", "CurrencyCountTo": 50}])");
    MiscParams& p = Load();
    // The map is written directly, so these entries don't pass through the reading of Upsell_
    // rows. That allows a mapping to a row the store does not have.
    MiscParams::SetHCUpsells({{"HealthPack", "Mapped"}, {"Gone", "NoSuchRow"}});
    struct Case {
        const char* currency;
        int amount;
        const char* row; // nullptr: none
    };
    // A, B and C show the order in which the conversion ids are tried. A has rows under all three
    // patterns and gets Conversion_HC_to_; B lacks that one and gets Conversion_SC_to_; C is left
    // with plain HC_to_.
    const Case cases[] = {
        {"HealthPack", 1, "Mapped"},
        {"Gone", 1, nullptr}, // mapped to no row: the conversions are not tried
        {"A", 1, "Conversion_HC_to_A"},
        {"B", 1, "Conversion_SC_to_B"},
        {"C", 1, "HC_to_C"},
        {"D", 20, "D50"},   // the smallest amount of at least 20 after the first row
        {"D", 500, "D100"}, // none reaches it: the first row stays
        {"E", 1, nullptr},
    };
    for (const Case& c : cases) {
        // For D and 20 the rows are gone through in table order: D100 comes first and is held, D10
        // falls short of 20, and D50 reaches it with a smaller amount than 100, so it takes over.
        StoreData* row = p.GetUpsellForCurrency(c.currency, c.amount);
        if (!c.row) {
            EXPECT_EQ(row, nullptr) << c.currency;
        } else {
            ASSERT_NE(row, nullptr) << c.currency;
            EXPECT_EQ(row->ID(), c.row) << c.currency;
        }
    }
    EXPECT_EQ(MiscParams::HCUpsells().size(), 2u) << "lookups store nothing";
}

TEST_F(LevelParams, LeagueDifficultiesOpenByQuestLineAndNeedAMapTemplate) {
    MiscParams& p =
        Load(Row("Difficulty_1_PVE_Regular", "true") + ", " + Row("Difficulty_2_PVE_Mission", "true") + ", " +
             Row("Difficulty_1_PVE_Daily", "\"1\""));
    // The rows differ in their quest line and share the id "L", under which the map templates are
    // registered further down.
    const auto league = [](QuestLineEnum line) {
        LeagueData row;
        row.SetID("L");
        row.QuestLine = line;
        return row;
    };
    using Q = QuestLineEnum;
    struct Open {
        Q line;
        int difficulty;
        bool open;
    };
    // Quest lines share flags: Main and Tutorial follow the Regular rows, Special, Event and
    // Recurrent the Mission rows, and Daily its own. Difficulty 0 of Main is open without a row,
    // while the last three lines are closed even at 0.
    const Open open[] = {
        {Q::Main, 0, true},       {Q::Main, 1, true},    {Q::Main, 2, false},      {Q::Tutorial, 1, true},
        {Q::Special, 1, false},   {Q::Special, 2, true}, {Q::Event, 2, true},      {Q::Recurrent, 2, true},
        {Q::Daily, 1, true},      {Q::Daily, 2, false},  {Q::FightCard, 0, false}, {Q::Character, 0, false},
        {Q::PVESimple, 0, false},
    };
    for (const Open& c : open) {
        const LeagueData row = league(c.line);
        EXPECT_EQ(p.IsDifficultyOpen(c.difficulty, &row), c.open)
            << Engine::EnumToString(c.line) << " at " << c.difficulty;
    }

    // Templates for "L" at difficulties 0 and 2, none at 1.
    MapNodeTemplateData map;
    map.SetID("T");
    auto* leagues = Engine::GameObject::Create("leagues")->AddComponent<LeagueManager>();
    // The manager stores the address of the local template, not a copy, so the local has to
    // outlive the component.
    leagues->mapTemplate_0["L"] = &map;
    leagues->mapTemplate_2["L"] = &map;
    const LeagueData main = league(Q::Main), special = league(Q::Special);
    // Built as a Main league, which does unlock at difficulty 0, so that the fight card flag alone
    // accounts for the refusal.
    LeagueData fightCard = league(Q::Main);
    fightCard.IsFightCard = true;
    struct Unlock {
        const char* what;
        const LeagueData* row;
        int difficulty;
        bool unlock;
    };
    // Unlocking takes a league that is no fight card, an open difficulty and a template at that
    // difficulty. Main at 1 is open but has no template; Main at 2 has a template but is closed;
    // Special at 2 has both.
    const Unlock unlock[] = {
        {"an open difficulty with a template", &main, 0, true},
        {"an open difficulty without a template", &main, 1, false},
        {"a template at a closed difficulty", &main, 2, false},
        {"a mission difficulty", &special, 2, true},
        {"no league", nullptr, 0, false},
        {"beyond the difficulty count", &main, 3, false},
        {"a fight card league", &fightCard, 0, false},
    };
    for (const Unlock& c : unlock) {
        EXPECT_EQ(p.CanLeagueUnlock(c.difficulty, c.row), c.unlock) << c.what;
    }
    // The overload that takes an id looks the league up in this table, so a row must be loaded for
    // it; an id that is not found is refused like a null league.
    TableRows::Reload(LeagueDataManager::Instance(), R"([{"ID": "L"}])");
    EXPECT_TRUE(p.CanLeagueUnlock(0, std::string("L")));
    EXPECT_FALSE(p.CanLeagueUnlock(0, std::string("Unknown")));
    // Destroyed at once, while the local template its maps point to still exists; left to the
    // world's end, the component would outlast the template.
    Engine::Object::DestroyImmediate(leagues->gameObject());
}

TEST_F(LevelParams, EveryTrainerSlotIsOpenWhileTheRequirementsAreZero) {
    Load(Row("TrainerSlotsMax", "3"));
    // TrainerSlotsMax sets the length of the list, and a slot without a requirement row gets 0.
    ASSERT_EQ(MiscParams::TrainerSlotPlayerLevelRequirement(), (std::vector<int>{0, 0, 0}));
    for (int slot : {0, 1, 2}) {
        EXPECT_FALSE(MiscParams::IsTrainerSlotLocked(slot)) << slot;
    }
    EXPECT_EQ(MiscParams::GetTrainerSlotCount(), 3);
    // A slot number outside the list, below or above, answers 0 instead of reading past its ends.
    // The same holds for a trainer count greater than the number of slots.
    EXPECT_EQ(MiscParams::GetTrainerSlotRequirement(-1), 0);
    EXPECT_EQ(MiscParams::GetTrainerSlotRequirement(9), 0);
    EXPECT_EQ(MiscParams::GetPlayerLevelForRequiredTrainerCount(5), 0);
    // Raised requirements lock the slots above the player's rank level.
    MiscParams::SetTrainerSlotPlayerLevelRequirement({0, 5, 9});
    EXPECT_TRUE(MiscParams::IsTrainerSlotLocked(1));
    // Slot 0 asks for level 0 and stays open; the slots asking for 5 and 9 no longer count.
    EXPECT_EQ(MiscParams::GetTrainerSlotCount(), 1);
    // Having three trainers takes the highest of the three requirements, 9.
    EXPECT_EQ(MiscParams::GetPlayerLevelForRequiredTrainerCount(3), 9);
}

} // namespace
