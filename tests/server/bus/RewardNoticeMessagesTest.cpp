// The rank XP a reply adds, the day's daily rewards and the offers list as the bus hands them on:
// rank-up and daily-reward notices saved, and the offers table replaced.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/tables/XPTableDataManager.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/QFPlayerData.h"
#include "social/GameNoticeNode.h"
#include "store/offers/OffersDataManager.h"

namespace {

// Sends rank XP, daily-reward and offer replies through the economy fixture and checks what they
// leave behind in the player's saved notices and the offers table. Each test starts from a new
// QFPlayerData that has already risen from rank 1 to rank 3, so a reply only has to trigger the
// check. Notices turns the saved list into short texts, which lets one comparison cover type, id,
// number and order.
class RewardNotices : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        // Each row is the total XP at which a rank begins: 100 lies between 0 and 250, which is
        // rank 1, and 800 lies between 750 and 1500, which is rank 3.
        EconomyTest::Reload(XPTableDataManager::Instance(), R"([
          {"PlayerRank": "0"}, {"PlayerRank": "250"}, {"PlayerRank": "750"}, {"PlayerRank": "1500"}])");
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        Player().PreMatchRankXP = 100; // rank 1
        Player().RankXP = 800;         // rank 3
    }

    QFPlayerData& Player() { return *holder->SaveData.PlayerData; }

    // Each saved notice as "<type> <id> <its member>".
    std::vector<std::string> Notices(const char* member) {
        std::vector<std::string> out;
        for (const auto& notice : Player().Notices) {
            Engine::Json::Object table;
            notice->SaveToDict(table);
            const auto* value = table.if_contains(member);
            out.push_back(notice->MyType() + " " + notice->ID + " " +
                          (value ? Engine::Json::ToText(*value) : std::string("-")));
        }
        return out;
    }
};

using Texts = std::vector<std::string>;

TEST_F(RewardNotices, AddedRankXPSavesOneNoticePerRankGainedNotYetShown) {
    // The added 50 only triggers the check: 800 less 50 is still rank 3, so the two ranks gained
    // come from PreMatchRankXP at 100.
    const struct {
        const char* name;
        const char* message;
        int highestShown;
        Texts notices;
    } cases[] = {
        {"3040 reads item 1",
         R"([[3040,0,800,50]])",
         0,
         {"RankupRewardNoticeNode 2 2", "RankupRewardNoticeNode 3 3"}},
        {"3035 reads item 0",
         R"([[3035,0,50]])",
         0,
         {"RankupRewardNoticeNode 2 2", "RankupRewardNoticeNode 3 3"}},
        {"ranks shown before", R"([[3035,0,50]])", 2, {"RankupRewardNoticeNode 3 3"}},
        {"3040 without item 1", R"([[3040,0,800]])", 0, {}},
        {"nothing added", R"([[3035,0,0]])", 0, {}},
        {"refused", R"([[3035,-3,50]])", 0, {}},
        {"not a number", R"([[3035,0,"lots"]])", 0, {}},
    };
    for (const auto& c : cases) {
        // The cases share one player, so both the list and the highest rank shown are set anew
        // before each message.
        Player().Notices.clear();
        Player().HighestRankUpShown = c.highestShown;
        Dispatch(c.message);
        EXPECT_EQ(Notices("RankupReward_Level"), c.notices) << c.name;
    }
}

TEST_F(RewardNotices, TheLevelUpCheckNeedsARankGained) {
    EXPECT_FALSE(Player().CheckForLevelUp(3, 3, false));
    // Going from 0 to 1 raises the number but still counts as no rank gained.
    EXPECT_FALSE(Player().CheckForLevelUp(0, 1, false));
    EXPECT_TRUE(Player().Notices.empty());
    Player().RankXP = 100;
    EXPECT_FALSE(Player().CheckForLevelUpFromXp(50, false)) << "still rank 1";
    EXPECT_EQ(Player().GetPlayerRank(), 1);
}

TEST_F(RewardNotices, DailyRewardsSaveOneNoticeOfTheDayPerReward) {
    // The day comes first and the rewards follow; "gems" is accepted without an amount. Both
    // notices carry the day as their id, so ids repeat within a day.
    Dispatch(R"([[3080,0,[3,"gold:100","gems"]]])");
    EXPECT_EQ(Notices("DailyReward_DayCount"),
              (Texts{"DailyRewardNoticeNode 3 3", "DailyRewardNoticeNode 3 3"}));
    // In turn: no day at all, a day that is not a number, a refusal, and a payload sent as JSON
    // text instead of an array.
    const char* bad[] = {R"([[3080,0,[]]])", R"([[3080,0,["x","gold"]]])", R"([[3080,-1,[4,"gold"]]])",
                         R"([[3080,0,"[4,\"gold\"]"]])"};
    for (const char* message : bad) {
        Player().Notices.clear();
        Dispatch(message);
        EXPECT_TRUE(Player().Notices.empty()) << message;
    }
    // A reward that does not read stops there; the notices before it stay.
    Dispatch(R"([[3080,0,[5,"gold:2","gems:x","oil"]]])");
    EXPECT_EQ(Notices("DailyReward_DayCount"), (Texts{"DailyRewardNoticeNode 5 5"}));
}

TEST_F(RewardNotices, OffersReplaceTheTableAndARepeatedIdKeepsTheFirst) {
    Engine::LogCapture log;
    Dispatch(R"([[7050,0,[{"OffersID":"O1","HardCurrencyPackageID":"P1","StockQuantity":2},
        {"OffersID":"O2"},{"OffersID":"O1","StockQuantity":9}]]])");
    auto& offers = OffersDataManager::Instance();
    // The repeated row still counts towards the size; only the lookup by id keeps the first, so O1
    // has stock 2 and not 9.
    EXPECT_EQ(offers.GetDatabase().size(), 3u);
    ASSERT_NE(offers.GetData("O1"), nullptr);
    EXPECT_EQ(offers.GetData("O1")->stock, 2);
    EXPECT_EQ(offers.GetData("O1")->hardCurrencyPackageID, "P1");
    EXPECT_TRUE(log.Contains("Duplicate ID: [O1] in SetOffers"));
    Dispatch(R"([[7050,-1,[]]])");
    Dispatch(R"([[7050,0,{"OffersID":"O3"}]])");
    EXPECT_EQ(offers.GetDatabase().size(), 3u) << "a refusal or another shape changes nothing";
    Dispatch(R"([[7050,0,[{"OffersID":"O3"}]]])");
    EXPECT_EQ(offers.GetData("O1"), nullptr);
    EXPECT_NE(offers.GetData("O3"), nullptr);
    // The refused and misshapen lists also reached a handler, which chose to leave the table
    // alone.
    EXPECT_FALSE(log.Contains("has no message processor"));
}

} // namespace
