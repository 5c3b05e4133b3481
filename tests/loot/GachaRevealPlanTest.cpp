// The reveal plan of a pull: superstars' rewards brought together in order of first appearance,
// counters running on from the balance before the pull, bar fractions (a free step is full), the
// promotion walk over higher rarities, and "ready" shown once per superstar.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "loot/RevealFactsFixture.h"
#include "loot/reveal/GachaRevealPlan.h"

namespace {

using namespace GachaReveal;
using namespace RevealFixture;
using Style = GachaRevealItem::GacahRevealAnimStyle;

std::vector<std::string> Ids(const std::vector<RevealReward>& rewards, const std::vector<std::size_t>& order) {
    std::vector<std::string> ids;
    for (auto i : order) {
        ids.push_back(rewards[i].ItemId + "#" + std::to_string(i));
    }
    return ids;
}

TEST(GachaRevealPlan, ShardReSortBringsEachSuperstarTogetherInOrderOfFirstAppearance) {
    struct Case {
        const char* name;
        std::vector<RevealReward> rewards;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"A A A item A",
         {Shard("A", 5), NewPoster("A"), DupePoster("A", 3), Item("Gold"), Shard("A", 2)},
         {"Shard_A#0", "Poster_A#1", "Poster_A#2", "Shard_A#4", "Gold#3"}},
        {"two superstars interleaved",
         {Shard("B", 1), Shard("A", 1), Shard("B", 2), Item("Gold"), Shard("A", 3)},
         {"Shard_B#0", "Shard_B#2", "Shard_A#1", "Shard_A#4", "Gold#3"}},
        // Item ids that would read alike once an index is appended, and an item named like a
        // group, each stay a group of their own.
        {"items never merge",
         {Item("Gem1"), Shard("A", 1), Item("A"), Item("Gem"), Shard("A", 1)},
         {"Gem1#0", "Shard_A#1", "Shard_A#4", "A#2", "Gem#3"}},
        {"a poster or shard without a group is left out",
         {NewPoster(""), Item("Gold"), Shard("", 4)},
         {"Gold#1"}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ids(c.rewards, ShardReSort(c.rewards)), c.expected);
    }
}

TEST(GachaRevealPlan, FillFractionClampsAndCountsAFreeStepAsFull) {
    struct Case {
        int shards, cost;
        float expected;
    };
    for (const Case& c : {Case{0, 0, 1.0f}, Case{7, 0, 1.0f}, Case{-2, 0, 1.0f}, Case{5, 10, 0.5f}, Case{15, 10, 1.0f},
                          Case{-3, 10, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.shards) + "/" + std::to_string(c.cost));
        EXPECT_FLOAT_EQ(FillFraction(c.shards, c.cost), c.expected);
    }
}

class RevealPlan : public ::testing::Test {
protected:
    void SetUp() override {
        // A: rarities 2..4, base 2. B: base 1 only.
        facts.AddGroup("A", 2, {{"A_2", 2, 50, 100}, {"A_3", 3, 0, 150}, {"A_4", 4, 0, 200}});
        facts.AddGroup("B", 1, {{"B_1", 1, 10, 40}});
    }
    std::vector<GachaRevealItem> Plan(const std::vector<RevealReward>& rewards) {
        counters = InitCurrencyCounters(rewards, facts);
        return PrepGachaRevealSequence(rewards, counters, facts);
    }
    Facts facts;
    std::map<std::string, int> counters;
};

TEST_F(RevealPlan, CountersRunOnFromTheBalanceBeforeThePull) {
    facts.owned["A"] = 2;
    facts.balances = {{"Shard_A", 40}, {"Gems", 500}, {"Coins", 90}};
    RevealReward skin = Reward("Skin_A", RewardKind::Skin, 1, "", "");
    skin.ConvertedCurrencyId = "Coins";
    skin.ConvertedAmount = 50;
    const std::vector<RevealReward> rewards = {Shard("A", 10), DupePoster("A", 5), Item("Gems", 20), skin, NewPoster("A")};

    const auto plan = Plan(rewards);

    // 40 now, 15 of them from this pull; the gems' counter is not kept; the skin's coins are.
    ASSERT_EQ(plan.size(), 5u);
    EXPECT_EQ(std::make_pair(plan[0].startingCounterValue, plan[0].endingCounterValue), std::make_pair(25, 35));
    EXPECT_EQ(std::make_pair(plan[1].startingCounterValue, plan[1].endingCounterValue), std::make_pair(35, 40));
    EXPECT_EQ(std::make_pair(plan[2].startingCounterValue, plan[2].endingCounterValue), std::make_pair(0, 0));
    EXPECT_EQ(std::make_pair(plan[4].startingCounterValue, plan[4].endingCounterValue), std::make_pair(40, 40));
    EXPECT_EQ(plan[1].awarddedValue, 5);
    EXPECT_EQ(plan[4].awarddedValue, 0);
    EXPECT_EQ(counters, (std::map<std::string, int>{{"Coins", 40}, {"Shard_A", 40}}));
    EXPECT_EQ(counters.count("Gems"), 0u);
}

TEST_F(RevealPlan, PromotionWalkAddsHigherRaritiesTheShardsReach) {
    facts.owned["A"] = 2; // promotion from 2 costs 100, then 150 more, then 200 more
    struct Case {
        int shardsAfter;
        int expectedTotal;
        bool promotable;
    };
    for (const Case& c : {Case{80, 100, false}, Case{100, 100, true}, Case{249, 100, true}, Case{250, 250, true},
                          Case{260, 250, true}, Case{1000, 450, true}}) {
        SCOPED_TRACE(c.shardsAfter);
        facts.balances["Shard_A"] = c.shardsAfter;
        const auto plan = Plan({Shard("A", 1)});
        ASSERT_EQ(plan.size(), 1u);
        EXPECT_TRUE(plan[0].isActivated);
        EXPECT_EQ(plan[0].currentWrestlerData, "A_2");
        EXPECT_EQ(plan[0].totalCounterValue, c.expectedTotal);
        EXPECT_EQ(plan[0].isNowPromotable, c.promotable);
        EXPECT_FALSE(plan[0].isNowActiavtable);
        // The bar shows progress towards the next step only.
        EXPECT_FLOAT_EQ(plan[0].endingFillPercent, FillFraction(c.shardsAfter, 100));
    }
}

TEST_F(RevealPlan, ReadyIsShownOnceForEachSuperstar) {
    facts.newGroups = {"B", "A"};
    facts.balances = {{"Shard_B", 25}, {"Shard_A", 60}};
    // B's unlock cost 10: the first shard reaches it, the second must not show "new" again; A's
    // unlock cost 50 is reached by its second shard only.
    const auto plan = Plan({Shard("B", 12), Shard("B", 13), Shard("A", 20), Shard("A", 40)});
    ASSERT_EQ(plan.size(), 4u);
    EXPECT_EQ(plan[0].startingCounterValue, 0);
    EXPECT_TRUE(plan[0].isNowActiavtable);
    EXPECT_FALSE(plan[1].isNowActiavtable);
    EXPECT_FALSE(plan[2].isNowActiavtable);
    EXPECT_TRUE(plan[3].isNowActiavtable);
    EXPECT_TRUE(plan[0].fillsUp);
    EXPECT_FALSE(plan[1].fillsUp);
    EXPECT_TRUE(plan[3].fillsUp);
    for (const auto& item : plan) {
        EXPECT_FALSE(item.isActivated);
        EXPECT_FALSE(item.isNowPromotable);
    }
}

TEST_F(RevealPlan, ANewPosterWithoutShardsCountsFromNothingToTheUnlockCost) {
    facts.newGroups = {"A"};
    const auto plan = Plan({NewPoster("A")});
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_TRUE(plan[0].isSinglePull);
    EXPECT_TRUE(plan[0].isBlueprint);
    EXPECT_EQ(plan[0].startingCounterValue, 0);
    EXPECT_EQ(plan[0].endingCounterValue, 0);
    EXPECT_EQ(plan[0].totalCounterValue, 50);
    EXPECT_EQ(plan[0].currentWrestlerData, "A_2");
    EXPECT_FLOAT_EQ(plan[0].endingFillPercent, 0.0f);
}

TEST_F(RevealPlan, AFreeUnlockIsAFullBarNotADivisionByNothing) {
    facts.AddGroup("C", 1, {{"C_1", 1, 0, 30}});
    facts.newGroups = {"C"};
    facts.balances = {{"Shard_C", 0}};
    const auto plan = Plan({Shard("C", 0)});
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_FLOAT_EQ(plan[0].startingFillPercent, 1.0f);
    EXPECT_FLOAT_EQ(plan[0].endingFillPercent, 1.0f);
    EXPECT_TRUE(plan[0].isNowActiavtable);
}

TEST_F(RevealPlan, StylesAndDisplaysFollowTheSuperstarGroups) {
    facts.newGroups = {"A", "B"};
    const auto plan = Plan({NewPoster("A"), DupePoster("A", 5), Shard("A", 1), Item("Gold"), Shard("B", 1),
                            DupePoster("B", 2)});
    ASSERT_EQ(plan.size(), 6u);
    struct Expect {
        Style style;
        bool hide, show;
    };
    const std::vector<Expect> expected = {
        {Style::BlueprintToCenter, false, true},
        {Style::DuplicateBlueprintToCorner, false, false},
        {Style::ShardToCorner, false, false},
        {Style::NonCharacterItem, true, false},
        // The item leaves the previous superstar in place, so B hides A's display.
        {Style::ShardToCenter, true, true},
        {Style::DuplicateBlueprintToCorner, false, false},
    };
    for (std::size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan[i].animStyle, expected[i].style);
        EXPECT_EQ(plan[i].hideCurrentCharacterDisplay, expected[i].hide);
        EXPECT_EQ(plan[i].showNewCharacterDisplay, expected[i].show);
        EXPECT_FALSE(plan[i].isSinglePull);
    }
    EXPECT_TRUE(plan[3].isItem);
    EXPECT_TRUE(IsShardOnlyGacha({NewPoster("A"), Shard("A", 1), Item("Gold")}));
    EXPECT_FALSE(IsShardOnlyGacha({NewPoster("A"), DupePoster("A", 1), Item("Gold")}));
}

TEST_F(RevealPlan, APosterAboveTheBaseRarityFindsItsOwnRow) {
    facts.AddGroup("D", 1, {{"D_3", 3, 70, 0}});
    facts.newGroups = {"D"};
    const auto plan = Plan({NewPoster("D", 3), Shard("E", 1)});
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].currentWrestlerData, "D_3");
    EXPECT_EQ(plan[0].totalCounterValue, 70);
    // A group without any row: no display to fill.
    EXPECT_EQ(plan[1].currentWrestlerData, "");
    EXPECT_FALSE(plan[1].isNowActiavtable);
}

// A group whose row gives base rarity 0 starts from its rarity-0 form, not the next one up.
TEST_F(RevealPlan, ABaseRarityOfZeroOnTheGroupRowIsKept) {
    facts.AddGroup("Z", 0, {{"Z_0", 0, 40, 0}, {"Z_1", 1, 60, 0}});
    const auto plan = Plan({Shard("Z", 1)});
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].currentWrestlerData, "Z_0");
    EXPECT_EQ(plan[0].totalCounterValue, 40);
}

std::vector<std::optional<std::size_t>> Slots(const SmallTray& tray) {
    std::vector<std::optional<std::size_t>> slots;
    for (int slot = 0; slot < 7; ++slot) {
        slots.push_back(tray.RewardAt(slot));
    }
    return slots;
}

TEST(GachaSmallTray, TenRewardsWrapRoundSevenSlotsAndEmptyOnceUsedUp) {
    using Slots7 = std::vector<std::optional<std::size_t>>;
    const auto none = std::nullopt;
    SmallTray tray(10);
    EXPECT_EQ(Slots(tray), (Slots7{none, none, none, 0u, 1u, 2u, 3u}));

    tray.Advance();
    // The fifth reward enters the last slot in the container that left slot 0.
    EXPECT_EQ(Slots(tray), (Slots7{none, none, 0u, 1u, 2u, 3u, 4u}));
    EXPECT_TRUE(tray.Containers()[0].Wrapped);
    EXPECT_FALSE(tray.Containers()[0].Travelled);
    EXPECT_TRUE(tray.Containers()[3].Travelled);
    // An empty container jumps to its slot instead of travelling.
    EXPECT_FALSE(tray.Containers()[1].Travelled);

    for (int i = 0; i < 5; ++i) {
        tray.Advance();
    }
    EXPECT_EQ(Slots(tray), (Slots7{3u, 4u, 5u, 6u, 7u, 8u, 9u}));
    EXPECT_EQ(tray.NextReward(), 10u);

    // From the seventh reward on, the containers that wrap round stay empty.
    tray.Advance();
    EXPECT_EQ(Slots(tray), (Slots7{4u, 5u, 6u, 7u, 8u, 9u, none}));
    for (const auto& c : tray.Containers()) {
        if (c.Wrapped) {
            EXPECT_FALSE(c.Active);
        }
    }
}

TEST(GachaSmallTray, FewerRewardsThanWaitingSlotsLeaveTheRestEmpty) {
    using Slots7 = std::vector<std::optional<std::size_t>>;
    const auto none = std::nullopt;
    SmallTray two(2);
    EXPECT_EQ(Slots(two), (Slots7{none, none, none, 0u, 1u, none, none}));
    two.Advance();
    EXPECT_EQ(Slots(two), (Slots7{none, none, 0u, 1u, none, none, none}));
    SmallTray empty(0);
    EXPECT_EQ(Slots(empty), Slots7(7, none));
}

} // namespace
