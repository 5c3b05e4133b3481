// The level game's parameter table: every plain setting's key and default, the compound rules
// (coin buckets, bought-move tiers, combo sums, difficulties, power ranges, the ticket date) and
// the queries over them, and the rows it refuses.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "collapse/levelgame/MiscParams.h"
#include "core/RJUtils.h"
#include "engine/testing/World.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "support/TableRows.h"

namespace {

using GXProto::BasicDropItem;
using GXProto::BuyMoveBonusEntry;
using GXProto::MiscParams;

// The two required rows and the given ones, as the file holds them.
std::string Rows(const std::string& extra = {}) {
    std::string rows = R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.5},
                           {"Parameter": "BattlePrepTalentWarning", "Value": 0.8})";
    if (!extra.empty()) {
        rows += ", " + extra;
    }
    return rows + "]";
}

std::string Row(const std::string& key, const std::string& value) {
    return "{\"Parameter\": \"" + key + "\", \"Value\": " + value + "}";
}

class LevelParams : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"},
            {"CurrencyID": "HardCurrency"}, {"CurrencyID": "HealthPack", "CurrencyCategory": "HealthPack"}])");
    }
    void TearDown() override {
        Engine::DateTime::SetUtcNowSource(nullptr);
        MiscParams::Instance().Unload();
        CurrencyDataManager::Instance().Unload();
    }
    MiscParams& Load(const std::string& extra = {}) {
        TableRows::Reload(MiscParams::Instance(), Rows(extra));
        return MiscParams::Instance();
    }
    std::string Error(const std::string& extra) { return TableRows::LoadError(MiscParams::Instance(), Rows(extra)); }
    Engine::Testing::World world;
};

TEST_F(LevelParams, EverySettingReadsItsKeyOrItsDefault) {
    Load();
    for (const MiscParams::Setting& s : MiscParams::Settings()) {
        std::visit(
            [&](const auto& d) {
                using T = std::decay_t<decltype(d)>;
                if constexpr (std::is_same_v<T, int>) {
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
        const bool text = std::holds_alternative<std::string>(s.defaultValue);
        const bool flag = std::holds_alternative<bool>(s.defaultValue);
        const char* value = text ? "\"given\"" : flag ? "\"true\"" : s.kind == MiscParams::Kind::Percent ? "50" : "2.5";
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
    EXPECT_EQ(MiscParams::SpecialQuestPreviewDays(), 48);
    EXPECT_EQ(MiscParams::GetText("SurveyURL"), "") << "a present empty text is kept";
    EXPECT_EQ(MiscParams::GetInt("XPRatio"), 0) << "null is 0 for a number";
    EXPECT_EQ(MiscParams::GetInt("MissionRushCost"), 50) << "a row without a value gives the default";
    EXPECT_EQ(MiscParams::MaxLevelUpCap(), MiscParams::kNoEntry);
}

TEST_F(LevelParams, CoinBucketsStopAtTheFirstGapAndPayCoins) {
    MiscParams& p = Load(Row("CoinBucketSize1", "10") + ", " + Row("CoinBucketValue1", "1") + ", " +
                         Row("CoinBucketSize2", "20") + ", " + Row("CoinBucketValue2", "2") + ", " +
                         Row("CoinBucketSize4", "5") + ", " + Row("CoinBucketValue4", "5"));
    ASSERT_TRUE(p.CoinBuckets());
    ASSERT_EQ(p.CoinBuckets()->size(), 2u);
    EXPECT_EQ(p.GetTravelCoinCount(25), 17);
    EXPECT_EQ(p.GetTravelCoinCount(0), 0);

    Load(Row("CoinBucketSize1", "1") + ", " + Row("CoinBucketValue1", "5") + ", " + Row("CoinBucketSize2", "10") +
             ", " + Row("CoinBucketValue2", "3"));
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

TEST_F(LevelParams, BoughtMoveTiersAccumulateTheirBonusPieces) {
    MiscParams& p = Load(Row("BuyMoveAdditionalBonus1", "\"Rocket:1\"") + ", " +
                         Row("BuyMoveAdditionalBonus3", "\"Bomb: 2, Magnet\"") + ", " +
                         Row("BuyMoveAdditionalBonus4", "\"rocket:3, None:2, Laser\""));
    const auto& tiers = *p.BuyMoveDropItemsCumulative();
    ASSERT_EQ(tiers.size(), 10u);
    EXPECT_EQ(tiers[0].ToString(), "Power_ClearVertical:1");
    EXPECT_EQ(tiers[1].ToString(), "Power_ClearVertical:1");
    EXPECT_EQ(tiers[2].ToString(), "Power_ClearVertical:1,Power_ClearArea:2,Power_ClearColor:1");
    EXPECT_EQ(tiers[3].ToString(), tiers[2].ToString()) << "names are exact; None is skipped";
    EXPECT_EQ(tiers[9].Count(BasicDropItem::Magnet), 1);
    BuyMoveBonusEntry entry;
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
    for (const Case& c : {Case{4, 20, 0}, Case{9, 30, 1}, Case{10, 30, 1}, Case{-1, 10, 0}, Case{0, 10, 0}}) {
        BuyMoveBonusEntry bonus;
        bonus.AccumulateItem(BasicDropItem::Rocket, 9);
        const auto cost = p.GetBuyMoveCost(c.count, bonus);
        ASSERT_NE(cost, nullptr) << c.count;
        EXPECT_EQ(cost->Amount, c.price) << c.count;
        EXPECT_EQ(bonus.Count(BasicDropItem::Bomb), c.bombs) << c.count;
        EXPECT_EQ(bonus.Count(BasicDropItem::Rocket), 0) << "the entry is replaced, not added to";
    }
    // Without a cost the price is none, not a crash.
    BuyMoveBonusEntry bonus;
    EXPECT_EQ(Load().GetBuyMoveCost(2, bonus), nullptr);
}

TEST_F(LevelParams, ComboMultipliersAreRunningSums) {
    Load(Row("MatchCombo2Multiplier", "0.1") + ", " + Row("MatchCombo3Multiplier", "0.2"));
    ASSERT_EQ(MiscParams::ComboMultipliers().size(), 2u);
    EXPECT_FLOAT_EQ(MiscParams::ComboMultipliers()[1], 0.3f);
    EXPECT_FLOAT_EQ(MiscParams::GetMatchComboMultiplier(9), 1.3f);
    EXPECT_FLOAT_EQ(MiscParams::GetMatchComboMultiplier(1), 1.0f);
    Load(Row("MatchCombo3Multiplier", "0.2"));
    EXPECT_EQ(MiscParams::ComboMultipliers(), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FLOAT_EQ(MiscParams::GetMatchComboMultiplier(5), 2.0f);
}

TEST_F(LevelParams, PerRarityCostsSaturateAndDifficultiesOpen) {
    MiscParams& p = Load(Row("WrestlerRarityMax", "2") + ", " + Row("ResurrectCost_1Star", "10") + ", " +
                         Row("ResurrectCostIncrease_1Star", "5") + ", " + Row("DifficultyTypeMax", "1"));
    EXPECT_EQ(p.GetResurrectionCost(1, 3), 25);
    // The defaults are the largest value: a count on top stays there instead of wrapping.
    EXPECT_EQ(p.GetResurrectionCost(2, 3), MiscParams::kNoEntry);
    EXPECT_EQ(p.GetResurrectionCost(3, 0), MiscParams::kNoEntry);
    EXPECT_EQ(p.GetInjuryMinute(2), 10000);
    EXPECT_EQ(MiscParams::GetStarHPReq(3), MiscParams::kNoEntry);
    EXPECT_EQ(MiscParams::DifficultyAvailabilityPVEMain(), std::vector<bool>{true});
}

TEST_F(LevelParams, TheTicketDateIsTheNextWeekdayAtMidnight) {
    // 2027-01-03 is a Sunday; 1970-01-01 counted in seconds.
    constexpr std::int64_t kSunday = 1798934400, kDay = 86400;
    EXPECT_EQ(MiscParams::ParseTicketDate(std::string("Sunday,10:00"), kSunday + 3600), kSunday + 7 * kDay);
    EXPECT_EQ(MiscParams::ParseTicketDate(std::string("Tuesday,10:00"), kSunday + 3600), kSunday + 2 * kDay);
    EXPECT_EQ(MiscParams::ParseTicketDate(std::nullopt, kSunday - kDay), kSunday);
    EXPECT_EQ(MiscParams::ParseTicketDate(std::string("Someday,10:00"), kSunday), kSunday + 7 * kDay);
    EXPECT_EQ(MiscParams::ParseTicketDate(std::string("Monday,late"), kSunday), kSunday + 7 * kDay);
}

TEST_F(LevelParams, TheTicketRestoreDateIsAlwaysTheNextRestore) {
    constexpr std::int64_t kSunday = 1798934400, kDay = 86400;
    std::int64_t now = kSunday - 3600;
    Engine::DateTime::SetUtcNowSource([&now] { return OrvCore::RJUtils::EpochToDateTime(now); });
    Load(Row("TicketRestoreDate", "\"Sunday,00:00\""));
    ASSERT_EQ(MiscParams::StoredTicketRestoreDate(), kSunday);
    struct Case {
        std::int64_t now, restore;
    };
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
    const std::string missing = TableRows::LoadError(MiscParams::Instance(), "[" + Row("XPRatio", "1") + "]");
    EXPECT_NE(missing.find("BattlePrepHealthWarning"), std::string::npos) << missing;
}

TEST_F(LevelParams, UpsellsAreKeptByStoreRowIdAndStartAgainAtEachLoad) {
    Load(Row("Upsell_HealthPack", "\"Conversion_HC_to_HP_1\"") + ", " + Row("Upsell_HardCurrency", "\"Nope\""));
    EXPECT_EQ(MiscParams::HCUpsells(), (std::map<std::string, std::string>{{"HealthPack", "Conversion_HC_to_HP_1"}}));
    // A reload keeps no entry of the last one (rows of an earlier load would be gone).
    Load(Row("Upsell_SoftCurrency", "\"Conversion_HC_to_SC\""));
    EXPECT_EQ(MiscParams::HCUpsells(), (std::map<std::string, std::string>{{"SoftCurrency", "Conversion_HC_to_SC"}}));
}

TEST_F(LevelParams, TheSpawnDefaultsAnswerNoneWithoutARow) {
    Load();
    EXPECT_EQ(MiscParams::GetDefaultSpawnItems(), nullptr);
    EXPECT_EQ(MiscParams::GetDefaultSpawnGem(), "");
}

} // namespace
