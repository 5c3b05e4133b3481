// The results of a pull: superstar tiles ordered by what they offer, other rewards sorted in
// tiles of five, each superstar's shards, cost and offer, its bar and buttons, the shard grid
// beside a new poster, and the title of a nameless event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loot/RevealFactsFixture.h"
#include "loot/reveal/GachaResultPlan.h"

namespace {

using namespace GachaReveal;
using namespace RevealFixture;

std::vector<std::string> TileIds(const GachaResultTileData& tile, const std::vector<RevealReward>& rewards) {
    std::vector<std::string> ids;
    for (auto i : tile.RewardEntries) {
        ids.push_back(rewards[i].ItemId);
    }
    return ids;
}

class ResultPlan : public ::testing::Test {
protected:
    void SetUp() override {
        facts.AddGroup("A", 2, {{"A_2", 2, 100, 100}, {"A_3", 3, 0, 150}});
        facts.evoMax[{"A", 2}] = 3;
    }
    Facts facts;
};

TEST_F(ResultPlan, OtherRewardsComeAfterSuperstarsSortedInTilesOfFive) {
    facts.owned["A"] = 2;
    facts.started["A"] = 2;
    std::vector<RevealReward> rewards;
    // Type 2 currencies and type 6 parts, in no order, around one superstar's shard.
    for (const char* id : {"P_c", "C_b", "P_a", "C_a", "P_b", "C_e", "C_d", "P_e", "C_c", "P_d", "C_f", "P_f"}) {
        RevealReward r = Item(id);
        r.ItemType = id[0] == 'C' ? 2 : 6;
        rewards.push_back(r);
        if (rewards.size() == 3) {
            rewards.push_back(Shard("A", 5));
        }
    }
    const auto tiles = GroupResultTiles(rewards, facts);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0].GroupId, "A");
    EXPECT_EQ(TileIds(tiles[1], rewards), (std::vector<std::string>{"C_a", "C_b", "C_c", "C_d", "C_e"}));
    EXPECT_EQ(TileIds(tiles[2], rewards), (std::vector<std::string>{"C_f", "P_a", "P_b", "P_c", "P_d"}));
    EXPECT_EQ(TileIds(tiles[3], rewards), (std::vector<std::string>{"P_e", "P_f"}));
    for (std::size_t i = 1; i < tiles.size(); ++i) {
        EXPECT_FALSE(tiles[i].Mode.has_value());
        EXPECT_TRUE(tiles[i].WrestlerId.empty());
    }
}

TEST_F(ResultPlan, SuperstarTilesOfferPosterActivationFirstAndViewingLast) {
    // V owned at its top rarity (view), P owned with enough shards (promote), N new with enough
    // shards (activate), Q new with a new poster (poster-activate); the server sent them in the
    // reverse order.
    facts.AddGroup("V", 1, {{"V_1", 1, 10, 0}});
    facts.owned["V"] = 1;
    facts.AddGroup("P", 1, {{"P_1", 1, 10, 20}, {"P_2", 2, 0, 0}});
    facts.owned["P"] = 1;
    facts.started["P"] = 1;
    facts.evoMax[{"P", 1}] = 2;
    facts.balances["Shard_P"] = 30;
    facts.AddGroup("N", 1, {{"N_1", 1, 10, 0}});
    facts.AddGroup("Q", 1, {{"Q_1", 1, 10, 0}});
    facts.newGroups = {"N", "Q"};
    const std::vector<RevealReward> rewards = {Shard("V", 1), Shard("P", 1), Shard("N", 1), NewPoster("Q", 1),
                                               Item("Gold")};
    const auto tiles = GroupResultTiles(rewards, facts);
    ASSERT_EQ(tiles.size(), 5u);
    std::vector<std::string> order;
    for (const auto& tile : tiles) {
        order.push_back(tile.GroupId);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Q", "N", "P", "V", ""}));
    EXPECT_EQ(tiles[0].Mode, TileMode::PosterActivate);
    EXPECT_EQ(tiles[0].WrestlerId, "Q_1");
    EXPECT_EQ(tiles[1].Mode, TileMode::Activate);
    EXPECT_EQ(tiles[2].Mode, TileMode::Promote);
    EXPECT_EQ(tiles[2].PromoteRarity, 2);
    EXPECT_EQ(tiles[3].Mode, TileMode::View);
}

TEST_F(ResultPlan, ANewSuperstarsShardsCountWithTheUnlockCostAndOfferActivation) {
    // As the results count it: the unlock cost is added to the 30 owned.
    facts.newGroups = {"A"};
    facts.balances["Shard_A"] = 30;
    const std::vector<RevealReward> rewards = {Shard("A", 30)};
    const auto tiles = GroupResultTiles(rewards, facts);
    ASSERT_EQ(tiles.size(), 1u);
    const auto& tile = tiles[0];
    EXPECT_EQ(tile.InventoryShardAmount, 130);
    EXPECT_EQ(tile.ShardCost, 100);
    EXPECT_EQ(tile.Mode, TileMode::Activate);
    const auto buttons = UpdateButtonState(tile, facts);
    EXPECT_TRUE(buttons.New);
    EXPECT_TRUE(buttons.View);
    EXPECT_FALSE(buttons.Promote);
    const auto bar = UpdateProgressBar(tile, buttons);
    EXPECT_EQ(bar.ProgbarVal, "130 / 100");
    EXPECT_FLOAT_EQ(bar.OldFill, 0.0f);
    EXPECT_FLOAT_EQ(bar.NewFill, 1.0f);
    EXPECT_TRUE(bar.CompleteGlow);
    EXPECT_EQ(bar.ShardChangeVal, "+30");
    EXPECT_EQ(bar.PullVal, "x1");

    // Holding a poster of it turns the offer into a poster activation.
    facts.postersOf = {"A_2"};
    const auto withPoster = GroupResultTiles(rewards, facts);
    EXPECT_EQ(withPoster[0].Mode, TileMode::PosterActivate);
    EXPECT_EQ(withPoster[0].ShardCost, 0);
}

TEST_F(ResultPlan, AnOwnedSuperstarWithEnoughShardsOffersPromotion) {
    facts.owned["A"] = 2;
    facts.started["A"] = 2;
    facts.balances["Shard_A"] = 150;
    facts.promotable = {"A_2"};
    const std::vector<RevealReward> rewards = {Shard("A", 20), DupePoster("A", 30)};
    auto tiles = GroupResultTiles(rewards, facts);
    ASSERT_EQ(tiles.size(), 1u);
    auto& tile = tiles[0];
    EXPECT_EQ(tile.Mode, TileMode::Promote);
    EXPECT_EQ(tile.GachaShardAmount, 50);
    EXPECT_EQ(tile.PreGachaInventoryShardAmount, 100);
    const auto buttons = UpdateButtonState(tile, facts);
    EXPECT_TRUE(buttons.Promote);
    EXPECT_TRUE(buttons.ActivatePromoteStack);
    EXPECT_FALSE(buttons.View);
    EXPECT_TRUE(buttons.Holder());
    const auto bar = UpdateProgressBar(tile, buttons);
    EXPECT_FLOAT_EQ(bar.NewFill, 1.0f);
    EXPECT_FLOAT_EQ(bar.OldFill, 0.0f);

    // A refresh counts no gain from the pull: "+0" and the old fill where the new one is.
    facts.balances["Shard_A"] = 60;
    ProcessGachaResultTileData(tile, rewards, facts, false);
    const auto refreshed = UpdateProgressBar(tile, UpdateButtonState(tile, facts));
    EXPECT_EQ(tile.Mode, TileMode::View);
    EXPECT_EQ(refreshed.ShardChangeVal, "+0");
    EXPECT_FLOAT_EQ(refreshed.OldFill, refreshed.NewFill);
    EXPECT_EQ(refreshed.ProgbarVal, "60 / 100");
}

TEST_F(ResultPlan, ANewPosterShowsAtMostThreeShardTilesTheLastCarryingTheRest) {
    facts.newGroups = {"A"};
    std::vector<RevealReward> rewards = {Shard("A", 1), DupePoster("A", 7), Shard("A", 2), NewPoster("A"),
                                         Shard("A", 3), Shard("A", 4)};
    const auto tiles = GroupResultTiles(rewards, facts);
    ASSERT_EQ(tiles.size(), 1u);
    // The new poster goes first, the rest keep their order.
    EXPECT_EQ(TileIds(tiles[0], rewards),
              (std::vector<std::string>{"Poster_A", "Shard_A", "Poster_A", "Shard_A", "Shard_A", "Shard_A"}));
    const auto grid = ShardsGridTiles(tiles[0], rewards);
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid[0].Count, 1);
    EXPECT_EQ(grid[1].ItemId, "Shard_A");
    EXPECT_EQ(grid[1].Count, 7);
    EXPECT_EQ(grid[2].Count, 2 + 3 + 4);
    EXPECT_EQ(grid[2].ExtraAmount, 2);
    EXPECT_EQ(grid[0].ExtraAmount, 0);

    // Without a poster first, five tiles fit.
    const std::vector<RevealReward> shards = {Shard("A", 1), Shard("A", 2), Shard("A", 3)};
    const auto plain = ShardsGridTiles(GroupResultTiles(shards, facts)[0], shards);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[2].ExtraAmount, 0);
}

TEST_F(ResultPlan, ASuperstarNeitherOwnedNorNewIsShownAsOtherRewards) {
    const std::vector<RevealReward> rewards = {Shard("A", 3)};
    const auto tiles = GroupResultTiles(rewards, facts);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_TRUE(tiles[0].WrestlerId.empty());
    EXPECT_FALSE(tiles[0].Mode.has_value());
    EXPECT_TRUE(GroupResultTiles({}, facts).empty());
}

// The check is on the text the player would read, so a name key that translates to a blank also
// falls back.
TEST(GachaResultTitle, ABlankEventNameGivesTheGenericTitle) {
    for (const auto& [name, title] : std::vector<std::pair<std::string, std::string>>{
             {"", "Loot"}, {" ", "Loot"}, {"Starter Box", "Starter Box"}, {"  ", "  "}}) {
        EXPECT_EQ(ResultTitle(name, "Loot"), title) << "'" << name << "'";
    }
}

} // namespace
