// The loot manager: the reveal order of drawn rewards, and the open, details and daily-token
// replies with their bad records skipped and logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "engine/util/Log.h"
#include "loot/gacha/GachaManager.h"
#include "session/SessionHooks.h"
#include "session/economy/EconomyFixture.h"
#include "gear/economy/RewardEntry.h"
#include "session/player/QFPlayerData.h"

namespace {

using EconomyTest::Reload;

class GachaManagerTest : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        GachaManager::Reset();
        // Two posters of group A and one of group B.
        Reload(PosterDataManager::Instance(), std::string(R"([
          {"PosterID": "Poster_A", "WrestlerToUnlock": "A_2"},
          {"PosterID": "Poster_A1", "WrestlerToUnlock": "A_1"},
          {"PosterID": "Poster_B", "WrestlerToUnlock": "B_1"}])"));
    }
    void TearDown() override { GachaManager::Reset(); }
};

// A reward by its short name: "A1n" is Poster_A1 new, "Ad" Poster_A a duplicate, "X" coins.
std::shared_ptr<RewardEntry> Reward(const std::string& name) {
    if (name == "X") {
        return std::make_shared<RewardEntry>("SoftCurrency", 10, 0);
    }
    const std::string poster = "Poster_" + name.substr(0, name.size() - 1);
    const PosterUsageType usage = name.back() == 'n' ? PosterUsageType::New : PosterUsageType::Dupe;
    auto entry = std::make_shared<RewardEntry>(poster, 1, 0, 0, usage);
    entry->Weight = static_cast<int>(name.size()); // tells two equal rewards apart below
    return entry;
}

TEST_F(GachaManagerTest, ANewSuperstarIsRevealedBeforeTheFirstEarlierDuplicateOfItsGroup) {
    const struct Case {
        std::vector<std::string> given;
        std::vector<std::string> revealed;
    } cases[] = {
        {{"Ad", "X", "An"}, {"An", "Ad", "X"}},
        {{"An", "Ad"}, {"An", "Ad"}},
        {{"Ad", "Bn"}, {"Ad", "Bn"}},
        {{"Ad", "Ad", "An"}, {"An", "Ad", "Ad"}},
        {{"A1d", "X", "An"}, {"An", "A1d", "X"}},  // another poster of the same group
        {{"X", "Bd", "Ad", "Bn", "An"}, {"X", "Bn", "Bd", "An", "Ad"}},
        {{"An"}, {"An"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        GachaManager::RewardList rewards;
        for (const auto& name : c.given) {
            rewards.push_back(Reward(name));
        }
        const auto original = rewards;
        auto& arranged = GachaManager::ArrangeRewardOrder(rewards);
        EXPECT_EQ(&arranged, &rewards);
        ASSERT_EQ(rewards.size(), c.revealed.size());
        for (std::size_t i = 0; i < rewards.size(); ++i) {
            // Each revealed entry is the given one of that name (the same object, not a copy).
            const auto at = std::find(c.given.begin(), c.given.end(), c.revealed[i]) - c.given.begin();
            EXPECT_EQ(rewards[i]->GetItemID(), original[static_cast<std::size_t>(at)]->GetItemID()) << i;
            EXPECT_EQ(rewards[i]->ItemRewarded->PosterUsage, original[static_cast<std::size_t>(at)]->ItemRewarded->PosterUsage)
                << i;
        }
    }
    // The same poster and amount, new after its duplicate: both stay, the new one first.
    auto dupe = Reward("Ad");
    auto fresh = Reward("An");
    GachaManager::RewardList same{dupe, fresh};
    GachaManager::ArrangeRewardOrder(same);
    EXPECT_EQ(same, (GachaManager::RewardList{fresh, dupe}));
}

TEST_F(GachaManagerTest, AnOpenReplyKeepsTheReadableRewardsInOrderAndItsTransaction) {
    Engine::LogCapture log;
    Dispatch(R"([[6000, 0, [
        "{\"item_id\": \"SoftCurrency\", \"amount\": 500, \"drop_level\": 1, \"balance\": 1500, \"poster_usage\": 2}",
        "not a reward",
        "{\"item_id\": \"Nothing\", \"amount\": 1, \"poster_usage\": 0}",
        "{\"item_id\": \"Poster_A\", \"amount\": 1, \"balance\": 0, \"poster_usage\": 1, \"converted_to\": \"Shard_A\", \"converted_to_amount\": 5}"],
        {"type": "gacha", "desc": "E1", "id": "tx-1", "time": 5}]])");
    ASSERT_EQ(GachaManager::RewardEntries.size(), 2u);
    EXPECT_TRUE(GachaManager::HasRewards());
    EXPECT_EQ(GachaManager::RewardEntries[0]->GetItemID(), "SoftCurrency");
    EXPECT_EQ(GachaManager::RewardEntries[1]->ItemRewarded->PosterUsage, PosterUsageType::Dupe);
    ASSERT_TRUE(GachaManager::RewardEntries[1]->ConvertedToItem);
    EXPECT_EQ(GachaManager::RewardEntries[1]->ConvertedToItem->Amount, 5);
    EXPECT_TRUE(log.Contains("Bad gacha reward: not a reward"));
    EXPECT_TRUE(log.Contains("Gacha Rewards Recieved\nItem 1:SoftCurrency(500),\nItem 2:Poster_A(1),\n"));
    ASSERT_TRUE(GachaManager::LastAnalyticsTransaction);

    EXPECT_EQ(GachaManager::LastAnalyticsTransaction->mTransactionID, "tx-1");

    // An empty draw without the server's record leaves no rewards and a draw of the request's
    // pulls; a refusal changes nothing.
    GachaManager::Amount = 3;
    Dispatch(R"([[6000, 0, []]])");
    EXPECT_FALSE(GachaManager::HasRewards());
    ASSERT_TRUE(GachaManager::LastAnalyticsTransaction);
    EXPECT_NE(GachaManager::LastAnalyticsTransaction->mTransactionID, "tx-1");
    EXPECT_EQ(GachaManager::LastAnalyticsTransaction->mTransactionType, "gacha");
    ASSERT_TRUE(GachaManager::LastAnalyticsTransaction->extra_info);
    EXPECT_EQ(*GachaManager::LastAnalyticsTransaction->extra_info->Find("gacha_pack"),
              OrvCore::AnalyticsValue(3));
    GachaManager::RewardEntries.push_back(Reward("X"));
    Dispatch(R"([[6000, -2090]])");
    EXPECT_EQ(GachaManager::RewardEntries.size(), 1u);
}

TEST_F(GachaManagerTest, ADetailRecordLackingAKeyIsSkippedAndTheOthersKept) {
    EXPECT_EQ(GachaManager::Exist("E1"), nullptr) << "no details before the first reply";
    Engine::LogCapture log;
    Dispatch(R"([[6005, 0, [
        {"ID": "E1", "New": 1, "Available": "1", "Value": 20, "Claimed": 3, "Timestamp": 99,
         "Rewards": [{"item": "HardCurrency", "amount": 50}, {"item": "Poster_A", "amount": "1"}]},
        {"ID": "E2", "New": 0, "Value": 0, "Claimed": 0, "Rewards": []},
        7,
        {"ID": "E3", "New": 0, "Available": 0, "Value": 0, "Claimed": 0, "Rewards": []}]]])");
    ASSERT_TRUE(GachaManager::GachaInfo);
    ASSERT_EQ(GachaManager::GachaInfo->size(), 2u);
    const GachaDetailInfo* e1 = GachaManager::Exist("E1");
    ASSERT_NE(e1, nullptr);
    EXPECT_TRUE(e1->isNew);
    EXPECT_TRUE(e1->isAvailable);
    EXPECT_EQ(e1->requiredSpins, 20);
    EXPECT_EQ(e1->claimed, 3);
    EXPECT_EQ(e1->timestamp, 99);
    EXPECT_EQ(e1->rewardList, (std::vector<std::string>{"HardCurrency:50", "Poster_A:1"}));
    EXPECT_EQ(GachaManager::Exist("E2"), nullptr);
    EXPECT_NE(GachaManager::Exist("E3"), nullptr);
    EXPECT_EQ(GachaManager::Exist("E3")->timestamp, 0);
    EXPECT_TRUE(log.Contains("loot details: a record of E2 without a readable \"Available\" is skipped"));
    // A later reply replaces the list.
    Dispatch(R"([[6005, 0, []]])");
    EXPECT_EQ(GachaManager::Exist("E1"), nullptr);
}

TEST_F(GachaManagerTest, OpeningAnEventsDetailsClearsItsNewMarkOnlyWhenItIsCurrent) {
    Reload(GachaEventDataManager::Instance(), std::string(R"([{"ID": "E1", "Name": "!!E1"}])"));
    Dispatch(R"([[6005, 0, [{"ID": "E1", "New": 1, "Available": 0, "Value": 0, "Claimed": 0, "Rewards": []},
                            {"ID": "E9", "New": 1, "Available": 0, "Value": 0, "Claimed": 0, "Rewards": []}]]])");
    GachaManager::OpenGachaDetailMenu("E9");  // held by the server, not a current event here
    EXPECT_TRUE(GachaManager::Exist("E9")->isNew);
    GachaManager::OpenGachaDetailMenu("E1");
    EXPECT_FALSE(GachaManager::Exist("E1")->isNew);
    EXPECT_TRUE(GachaManager::OpeningGachaID.empty());
    EXPECT_EQ(GachaManager::OpeningGachaInfo, nullptr);
    // An event without details asks for them; without a session that fails and nothing opens.
    GachaManager::OpenGachaDetailMenu("E2");
    EXPECT_TRUE(GachaManager::OpeningGachaID.empty());
}

TEST_F(GachaManagerTest, TheDailyTokenTimeIsReadAsANumberOrTheFirstOfAList) {
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    QFPlayerData& player = *holder->SaveData.PlayerData;
    // Without the end of the first-time experience the token is never due, so the badge is 0.
    // The game fills its hooks on first use; fill them now so they do not replace this test's check.
    SessionHooks::EnsureInstalled();
    const auto savedCheck = QFPlayerData::FTUECompleteCheck;
    QFPlayerData::FTUECompleteCheck = nullptr;
    const struct Case {
        const char* reply;
        std::uint32_t time;
    } cases[] = {
        {R"([[3081, 0, 1700000000]])", 1700000000},
        {R"([[3081, 0, [1700000100]]])", 1700000100},
        {R"([[3081, 0, 0]])", 1700000100},  // a time of 0 keeps the one held
        {R"([[3081, 0, []]])", 1700000100}, // so does an empty list
        {R"([[3081, -2903, 1800000000]])", 1700000100},
    };
    for (const Case& c : cases) {
        Dispatch(c.reply);
        EXPECT_EQ(player.DailyGachaLastReceivedTime, c.time) << c.reply;
    }
    EXPECT_FALSE(player.CheckDailyGachaTokenAvailability());
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_DailyGacha), 0);
    // Once it is over (and nothing else holds the token back) the reply sets the badge.
    QFPlayerData::FTUECompleteCheck = [] { return true; };
    Dispatch(R"([[3081, 0, 1]])");
    EXPECT_TRUE(player.CheckDailyGachaTokenAvailability());
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_DailyGacha), 1);
    QFPlayerData::FTUECompleteCheck = savedCheck;
}

} // namespace
