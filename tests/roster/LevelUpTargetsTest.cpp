// The level-up screens' shared rules on the sample curve "s1" (half a coin an XP point): the
// reachable targets and their prices, the experience items that pay an amount, and what the
// screens show for capacities, trainer-skill percentages and gains.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "LevelUpFixture.h"
#include "characters/CharacterItem.h"
#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "gear/levels/XPTableDataManager.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "gear/parts/BuffData.h"
#include "roster/levelup/LevelUpTargets.h"
#include "session/PlayerInfoScript.h"

namespace {

class LevelUpTargetsTest : public RosterTest::LevelUpFixture {};

} // namespace

TEST_F(LevelUpTargetsTest, EveryTargetUpToTheCapIsPricedFromTheCurrentXp) {
    // Level 2 with 121 XP: level 3 is 179 XP away (89.5 coins, charged 90), level 4 479 (240),
    // level 10, the cap, 4379 (2190).
    const auto racer = Owned(2, 121);
    const LevelUpTargets t = ComputeLevelUpTargets(*racer, LevelUpRange::FromNextLevel);
    EXPECT_EQ(t.state, LevelUpState::Available);
    EXPECT_EQ(t.minTargetLevel, 3);
    EXPECT_EQ(t.maxTargetLevel, 10);
    ASSERT_EQ(t.LevelUpXPCostDict.size(), 8u);
    ASSERT_EQ(t.LevelUpCurrencyCostDict.size(), 8u);
    const std::map<int, std::pair<int, int>> expected = {
        {3, {179, 90}}, {4, {479, 240}}, {5, {879, 440}}, {6, {1379, 690}}, {10, {4379, 2190}}};
    for (const auto& [level, cost] : expected) {
        EXPECT_EQ(t.XPCost(level), cost.first) << level;
        EXPECT_EQ(t.CurrencyCost(level), cost.second) << level;
    }
    EXPECT_FALSE(t.HasTarget(2));
    EXPECT_FALSE(t.HasTarget(11));
}

TEST_F(LevelUpTargetsTest, TheDefaultTargetIsWhatTheHeldItemsReachNeverBelowTheNextLevel) {
    // Level 2 with 120 XP: 8 items (200 XP) reach level 3, 36 (900) level 5, 500 the cap.
    const struct {
        int items;
        int defaultTarget;
    } cases[] = {{0, 3}, {7, 3}, {8, 3}, {36, 5}, {500, 10}};
    for (const auto& c : cases) {
        HoldXpItems(c.items);
        const auto racer = Owned(2, 120);
        EXPECT_EQ(ComputeLevelUpTargets(*racer, LevelUpRange::FromNextLevel).defaultTargetLevel,
                  c.defaultTarget)
            << c.items;
        // The flyout starts at the current level, which costs nothing.
        const LevelUpTargets flyout = ComputeLevelUpTargets(*racer, LevelUpRange::FromCurrentLevel);
        EXPECT_EQ(flyout.minTargetLevel, 2);
        EXPECT_EQ(flyout.defaultTargetLevel, 2);
        EXPECT_EQ(flyout.XPCost(2), 0);
        EXPECT_EQ(flyout.CurrencyCost(2), 0);
        EXPECT_EQ(flyout.XPCost(3), 180);
        EXPECT_EQ(flyout.CurrencyCost(3), 90);
    }
}

TEST_F(LevelUpTargetsTest, TheRowsMaximumAndTheLevelCapOfferNoTarget) {
    const auto top = Owned(10, 4500);
    LevelUpTargets t = ComputeLevelUpTargets(*top, LevelUpRange::FromNextLevel);
    EXPECT_EQ(t.state, LevelUpState::MaxLevelReached);
    EXPECT_TRUE(t.LevelUpXPCostDict.empty());
    EXPECT_EQ(t.minTargetLevel, 10);
    EXPECT_EQ(t.maxTargetLevel, 10);

    // Rank 3 under a grace cap of 4: the cap is 4, below the row's maximum.
    MiscParams::SetGantrekLevelGraceProgressionCap(4);
    const auto capped = Owned(4, 600);
    ASSERT_EQ(CharacterLevelDataManager::Instance().GetLevelCap(capped.get()), 4);
    t = ComputeLevelUpTargets(*capped, LevelUpRange::FromCurrentLevel);
    EXPECT_EQ(t.state, LevelUpState::LevelCapReached);
    EXPECT_TRUE(t.LevelUpCurrencyCostDict.empty());
    EXPECT_EQ(t.defaultTargetLevel, 4);
    // One below the cap: the cap is the only target.
    t = ComputeLevelUpTargets(*Owned(3, 300), LevelUpRange::FromNextLevel);
    EXPECT_EQ(t.state, LevelUpState::Available);
    EXPECT_EQ(t.minTargetLevel, 4);
    EXPECT_EQ(t.maxTargetLevel, 4);
    EXPECT_EQ(t.LevelUpXPCostDict.size(), 1u);
    EXPECT_EQ(t.XPCost(4), 300);
}

// A level whose unlock condition the superstar does not meet ends the range below it: here level 6
// asks for rarity 2 of a rarity-1 superstar. With the next level closed nothing is offered.
TEST_F(LevelUpTargetsTest, ALevelTheSuperstarMayNotTakeClosesTheRangeBelowIt) {
    std::string table = RosterTest::Sample("db_CharacterLevels.json");
    const std::string sixth = "\"lvl\": 6,\n    \"l\": \"\"";
    const std::size_t at = table.find(sixth);
    ASSERT_NE(at, std::string::npos);
    table.replace(at, sixth.size(), "\"lvl\": 6,\n    \"l\": \"rarity:2\"");
    TableRows::Reload(CharacterLevelDataManager::Instance(), table);
    struct Restore {
        ~Restore() {
            TableRows::Reload(CharacterLevelDataManager::Instance(),
                              RosterTest::Sample("db_CharacterLevels.json"));
        }
    } restore;
    HoldXpItems(500); // enough for the cap
    LevelUpTargets t = ComputeLevelUpTargets(*Owned(2, 120), LevelUpRange::FromNextLevel);
    EXPECT_EQ(t.state, LevelUpState::Available);
    EXPECT_EQ(t.minTargetLevel, 3);
    EXPECT_EQ(t.maxTargetLevel, 5);
    EXPECT_EQ(t.defaultTargetLevel, 5) << "the held items reach the cap, the range ends at 5";
    EXPECT_FALSE(t.HasTarget(6));
    EXPECT_EQ(t.XPCost(5), 880);

    t = ComputeLevelUpTargets(*Owned(5, 1000), LevelUpRange::FromNextLevel);
    EXPECT_EQ(t.state, LevelUpState::LevelCapReached);
    EXPECT_TRUE(t.LevelUpXPCostDict.empty());
    EXPECT_EQ(t.maxTargetLevel, 5);
}

TEST(BuildCurrencyDictionary, TheItemsPayInTableOrderAndTheLastKindIsRoundedUp) {
    const std::vector<XPItemRow> rows = {{"A", 1}, {"B", 10}, {"C", 100}};
    using Dict = XPItemDictionary;
    const struct {
        int needed;
        std::map<std::string, int> held;
        Dict expected;
    } cases[] = {
        {75, {{"A", 30}, {"B", 5}}, {{"A", 30}, {"B", 5}}},                     // the worked example
        {71, {{"A", 30}, {"B", 5}}, {{"A", 30}, {"B", 5}}},                     // 41 missing: 5 items
        {20, {{"A", 30}, {"B", 5}}, {{"A", 20}}},                               // A alone; B not listed
        {30, {{"A", 30}, {"B", 5}}, {{"A", 30}}},                               // exactly reached by A
        {150, {{"B", 5}, {"C", 3}}, {{"A", 0}, {"B", 5}, {"C", 1}}},            // A listed at 0
        {1000, {{"A", 1}, {"B", 1}, {"C", 1}}, {{"A", 1}, {"B", 1}, {"C", 1}}}, // short: all held
        {0, {{"A", 30}}, {}},
        {-5, {{"A", 30}}, {}},
        {10, {{"A", -4}, {"B", 2}}, {{"A", 0}, {"B", 1}}}, // a negative balance holds nothing
    };
    for (const auto& c : cases) {
        const Dict got = BuildCurrencyDictionary(c.needed, rows, [&](std::string_view id) {
            auto it = c.held.find(std::string(id));
            return it == c.held.end() ? 0 : it->second;
        });
        EXPECT_EQ(got, c.expected) << c.needed << " needed";
        for (const auto& [id, count] : got) {
            auto it = c.held.find(id);
            EXPECT_LE(count, it == c.held.end() ? 0 : std::max(0, it->second)) << "never more than held";
        }
    }
    // A row worth nothing gives nothing and never divides; a repeated currency gives once.
    const Dict got = BuildCurrencyDictionary(25, {{"Z", 0}, {"A", 1}, {"A", 1}, {"B", 10}},
                                             [](std::string_view id) { return id == "A" ? 20 : 9; });
    EXPECT_EQ(got, (Dict{{"Z", 0}, {"A", 20}, {"B", 1}}));
    EXPECT_EQ(FormatCostList(got), "Z:0,A:20,B:1");
}

TEST_F(LevelUpTargetsTest, TheTableAndTheBalancesPayTheFlyoutsXp) {
    HoldXpItems(10);
    EXPECT_EQ(BuildCurrencyDictionary(180), (XPItemDictionary{{"XP_Gantrek_1", 8}}));
    // The sample's second item is worth 100: 250 XP of the first, then 1 of the second for 50 more.
    Hold("XP_Gantrek_2", 3);
    EXPECT_EQ(BuildCurrencyDictionary(300), (XPItemDictionary{{"XP_Gantrek_1", 10}, {"XP_Gantrek_2", 1}}));
    EXPECT_EQ(BuildCurrencyDictionary(250), (XPItemDictionary{{"XP_Gantrek_1", 10}}));
}

TEST_F(LevelUpTargetsTest, AStoredMaximumOfMinusOneIsNoCap) {
    auto& res = player->SaveData.ResourceData;
    const struct {
        const char* currency;
        int capacity; // -1: none stored
        int cost;
        bool over;
    } cases[] = {
        {"SoftCurrency_Oil", -1, 150, false}, {"SoftCurrency_Supply", -1, 1, false},
        {"SoftCurrency_Oil", 100, 150, true}, {"SoftCurrency_Oil", 150, 150, false},
        {"SoftCurrency_Oil", 0, 1, true},     {"SoftCurrency", 10, 150, false}, // no cap checked
    };
    for (const auto& c : cases) {
        std::unordered_map<std::string, int> inventory;
        if (c.capacity >= 0) {
            inventory[std::string(c.currency) + QFResourceData::CAPACITY_SUFFIX] = c.capacity;
        }
        res.SetCurrencyInventory(inventory);
        EXPECT_EQ(LevelUpCurrencyOverCapacity(res, c.currency, c.cost), c.over)
            << c.currency << " cap " << c.capacity << " cost " << c.cost;
    }
}

TEST(LevelUpShownValues, PercentSkillsRoundToTheNearestAndGainsCarryTheirOwnSign) {
    const struct {
        float value;
        BuffData::BuffParamType type;
        int shown;
    } skills[] = {
        {0.53f, BuffData::BuffParamType::Percent, 53}, // 52.999996 in single precision
        {0.25f, BuffData::BuffParamType::Percent, 25},  {0.29f, BuffData::BuffParamType::Percent, 29},
        {0.0f, BuffData::BuffParamType::Percent, 0},    {3.9f, BuffData::BuffParamType::Absolute, 3},
        {-2.5f, BuffData::BuffParamType::Absolute, -2},
    };
    for (const auto& s : skills) {
        BuffData skill;
        skill.Value = s.value;
        skill.ParamType = s.type;
        EXPECT_EQ(ShownSkillValue(skill), s.shown) << s.value;
    }
    EXPECT_EQ(FormatGain(3), "+3");
    EXPECT_EQ(FormatGain(0), "+0");
    EXPECT_EQ(FormatGain(-3), "-3");
}
