// What the server says of the player's standing as the bus hands it on: rank-up and daily-reward
// notices saved, the offers table replaced, and the player's faction rank, role and lists read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gear/levels/XPTableDataManager.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/AllianceManager.h"
#include "factions/FactionPermissionsDataManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/QFPlayerData.h"
#include "session/player/GameNoticeNode.h"
#include "store/offers/OffersDataManager.h"

namespace {

class PlayerStanding : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        EconomyTest::Reload(XPTableDataManager::Instance(), R"([
          {"PlayerRank": "0"}, {"PlayerRank": "250"}, {"PlayerRank": "750"}, {"PlayerRank": "1500"}])");
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        Player().PreMatchRankXP = 100; // rank 1
        Player().RankXP = 800;         // rank 3
    }
    // The rank table is the process's own: later tests read ranks without one.
    void TearDown() override {
        XPTableDataManager::Instance().Unload();
        Economy::TearDown();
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

TEST_F(PlayerStanding, AddedRankXPSavesOneNoticePerRankGainedNotYetShown) {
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
        Player().Notices.clear();
        Player().HighestRankUpShown = c.highestShown;
        Dispatch(c.message);
        EXPECT_EQ(Notices("RankupReward_Level"), c.notices) << c.name;
    }
}

// The inventory update that carries the new rank XP total goes through the XP setter, so a
// total past a rank's threshold saves its notice like an added amount does.
TEST_F(PlayerStanding, RankXPTotalInAnInventoryUpdateNoticesTheRanksGained) {
    const struct {
        long long before;
        const char* total;
        Texts notices;
    } cases[] = {
        {100, "800", {"RankupRewardNoticeNode 2 2", "RankupRewardNoticeNode 3 3"}},
        {100, "300", {"RankupRewardNoticeNode 2 2"}},
        {300, "300", {}}, // the same total: nothing changes
        {800, "300", {}}, // lowered: nothing is presented
    };
    // The rank XP is reported as a currency of its own, which the currency table lists.
    std::string currencies = EconomyTest::kCurrencies;
    currencies.insert(currencies.rfind(']'), R"(, {"CurrencyID": "PlayerRankXP"})");
    EconomyTest::Reload(CurrencyDataManager::Instance(), currencies);
    auto* analytics = Engine::GameObject::Create("analytics")->AddComponent<QFAnalyticsManager>();
    for (const auto& c : cases) {
        Player().Notices.clear();
        Player().HighestRankUpShown = 0;
        Player().RankXP = c.before;
        Dispatch(std::string(R"([[9001,0,{"None":{"RankXP":)") + c.total + "}}]]");
        EXPECT_EQ(Player().RankXP, std::stoll(c.total));
        EXPECT_EQ(Notices("RankupReward_Level"), c.notices) << c.before << " -> " << c.total;
    }
    // Each change is a "PlayerRankXP" currency transaction of the difference; no change, none.
    std::vector<long long> changes;
    for (const auto& e : analytics->TrackedEvents()) {
        if (e.Key() == "sys.transaction" && e.parameters.TextOf("item_id") == std::optional<std::string>("PlayerRankXP")) {
            changes.push_back(static_cast<long long>(*e.parameters.at("quantity").Number()));
        }
    }
    EXPECT_EQ(changes, (std::vector<long long>{700, 200, -500}));
}

TEST_F(PlayerStanding, TheLevelUpCheckNeedsARankGained) {
    EXPECT_FALSE(Player().CheckForLevelUp(3, 3, false));
    EXPECT_FALSE(Player().CheckForLevelUp(0, 1, false));
    EXPECT_TRUE(Player().Notices.empty());
    Player().RankXP = 100;
    EXPECT_FALSE(Player().CheckForLevelUpFromXp(50, false)) << "still rank 1";
    EXPECT_EQ(Player().GetPlayerRank(), 1);
}

// Each element of the day makes a notice of its own (each opens the calendar in turn), also one
// that does not read as a reward: the server has granted the day and the notice keeps only the
// day. A reply without a day makes none.
TEST_F(PlayerStanding, DailyRewardsSaveANoticePerRewardOfTheDay) {
    const struct {
        const char* message;
        std::size_t notices;
    } cases[] = {
        {R"([[3080,0,[5,"gold:100"]]])", 1},
        {R"([[3080,0,[5,"gold:100","gems"]]])", 2},
        {R"([[3080,0,[5]]])", 0},
        {R"([[3080,0,[5,"gold:2","gems:x","oil"]]])", 3},
        {R"([[3080,0,[5,":4"]]])", 1},
        {R"([[3080,0,[5,"gold:"]]])", 1},
        {R"([[3080,0,[5,7,"gold:3"]]])", 2},
        {R"([[3080,0,[5,"gold:3","oil","gold:1.5","gems"]]])", 4},
        {R"([[3080,0,[5,"gold:1.5"]]])", 1},
        // No day, a negative day, a refusal or a payload that is no list: nothing changes.
        {R"([[3080,0,[]]])", 0},
        {R"([[3080,0,["x","gold"]]])", 0},
        {R"([[3080,0,[-2,"gold"]]])", 0},
        {R"([[3080,-1,[5,"gold"]]])", 0},
        {R"([[3080,0,"[5,\"gold\"]"]])", 0},
    };
    for (const auto& c : cases) {
        Player().Notices.clear();
        Dispatch(c.message);
        EXPECT_EQ(Notices("DailyReward_DayCount"), Texts(c.notices, "DailyRewardNoticeNode 5 5"))
            << c.message;
    }
    // A second day's reply adds its notices behind those waiting.
    Player().Notices.clear();
    Dispatch(R"([[3080,0,[3,"gold:100"]]])");
    Dispatch(R"([[3080,0,[4,"gold"]]])");
    EXPECT_EQ(Notices("DailyReward_DayCount"), (Texts{"DailyRewardNoticeNode 3 3", "DailyRewardNoticeNode 4 4"}));
}

TEST_F(PlayerStanding, OffersReplaceTheTableAndARepeatedIdKeepsTheFirst) {
    Engine::LogCapture log;
    Dispatch(R"([[7050,0,[{"OffersID":"O1","HardCurrencyPackageID":"P1","StockQuantity":2},
        {"OffersID":"O2"},{"OffersID":"O1","StockQuantity":9}]]])");
    auto& offers = OffersDataManager::Instance();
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
    EXPECT_FALSE(log.Contains("has no message processor"));
}

TEST_F(PlayerStanding, TheProfileGivesThePlayersFactionRankRoleAndLists) {
    EconomyTest::Reload(FactionPermissionsDataManager::Instance(), R"([
      {"RoleID": "Leader", "FactionRank": 0}, {"RoleID": "Officer", "FactionRank": 1},
      {"RoleID": "Member", "FactionRank": 2}])");
    auto& factions = AllianceManager::Instance();
    const struct {
        const char* profile;
        int rank;
        const char* role;
    } cases[] = {
        {R"({\"role\":\"Officer\"})", 1, "Officer"},
        {R"({\"role\":\"Nobody\",\"rank\":0})", 2147483647, "Nobody"},
        {R"({\"rank\":\"1\"})", 1, "Officer"},
        {R"({\"rank\":\"Leader\"})", 0, "Leader"},
        {R"({\"rank\":7})", 7, "Recruit"},
        {R"({\"user_id\":\"p1\"})", 2, "Recruit"},
    };
    for (const auto& c : cases) {
        Dispatch(std::string(R"([[48,0,"[)") + c.profile + R"(]"]])");
        EXPECT_EQ(factions.PlayerRank, c.rank) << c.profile;
        EXPECT_EQ(factions.PlayerRole, c.role) << c.profile;
    }
    Dispatch(
        R"([[48,0,"[{\"blocked_syndicate_ids\":[\"F1\"],\"pending_invite_syndicate_ids\":[\"F2\",\"F3\"],\"pending_apply_syndicate_ids\":[\"F4\",\"F4\"]}]"]])");
    EXPECT_EQ(factions.BlockedAllianceIds, (Texts{"F1"}));
    EXPECT_EQ(factions.PendingInviteAllianceIds, (Texts{"F2", "F3"}));
    EXPECT_EQ(factions.PendingApplications().size(), 1u);
    // Not found, refused, empty or unreadable: the standing stays.
    Engine::LogCapture log;
    for (const char* message :
         {R"([[48,-1,"[{\"role\":\"Leader\"}]"]])", R"([[48,-5,"[{\"role\":\"Leader\"}]"]])",
          R"([[48,0,"[]"]])", R"([[48,0,"{oops"]])", R"([[48,0,[{"role":"Leader"}]]])"}) {
        Dispatch(message);
        EXPECT_EQ(factions.PlayerRole, "Recruit") << message;
    }
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2) << "the unreadable two; a refusal is a warning";
    EXPECT_FALSE(log.Contains("has no message processor"));
}

} // namespace
