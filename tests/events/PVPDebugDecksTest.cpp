// The developer's dummy PVP data: the league's rarity band, a full dummy board and the mix of
// dummy notifications.
#include <gtest/gtest.h>

#include <set>

#include "engine/testing/World.h"
#include "engine/util/Random.h"
#include "events/pvp/PVPDebugDecks.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "server/bus/QFNotification.h"
#include "session/pvp/QFLeaderboard.h"
#include "support/TableRows.h"

namespace {

class PVPDebugDecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([
            {"ID": "Bronze", "DemotionThreshold": 0, "PromotionThreshold": 400, "PVPBotMaxTalent": 900},
            {"ID": "Silver", "DemotionThreshold": 400, "PromotionThreshold": 800, "PVPBotMaxTalent": 2000},
            {"ID": "Gold", "DemotionThreshold": 800, "PromotionThreshold": 1200, "PVPBotMaxTalent": 5000}])");
    }
    // Forced values are global, so any left unused would otherwise reach the next test's draws.
    void TearDown() override { Engine::Random::ClearForcedValues(); }
    Engine::Testing::World world;
};

} // namespace

// The league's top bot talent is divided by the last league's and scaled to 5: Bronze gives 900 /
// 5000 * 5 = 0.9, Silver 2000 / 5000 * 5 = 2.
TEST_F(PVPDebugDecksTest, LowerRarityIsTheLeaguesShareOfTheLastLeagueRoundedUp) {
    auto& leagues = PVPLeaderboardDataManager::Instance();
    EXPECT_EQ(PVPDebugDecks::GetLowerRarity(*leagues.GetData("Bronze")), 1); // 0.9 -> 1
    EXPECT_EQ(PVPDebugDecks::GetLowerRarity(*leagues.GetData("Silver")), 2); // 2.0 stays 2
    EXPECT_EQ(PVPDebugDecks::GetLowerRarity(*leagues.GetData("Gold")), 5);
}

// Silver's band takes in 400 but not 800, where Gold begins. Points may tie between neighbours but
// never rise further down.
TEST_F(PVPDebugDecksTest, DummyBoardHasAHundredRankedRowsInsideTheLeagueBand) {
    const auto board = PVPDebugDecks::CreateDummyLeaderboard("Silver");
    ASSERT_EQ(board->leaderboard.size(), 100u);
    for (std::size_t i = 0; i < board->leaderboard.size(); ++i) {
        const auto& row = board->leaderboard[i];
        EXPECT_EQ(row.rank, int(i) + 1);
        EXPECT_GE(row.rankpoint, 400);
        EXPECT_LT(row.rankpoint, 800);
        if (i > 0) {
            EXPECT_LE(row.rankpoint, board->leaderboard[i - 1].rankpoint);
        }
    }
    // The player's rank must be that of one of the hundred rows.
    EXPECT_GE(board->myrank, 1);
    EXPECT_LE(board->myrank, 100);
}

TEST_F(PVPDebugDecksTest, AllDrawsMissingStillMakesOneNotification) {
    // All three draws 1: one of them is turned to 0 (here the first), so something is always made.
    Engine::Random::ForceNextValues({0.9f, 0.9f, 0.9f, 0.0f});
    // The three 0.9 values are the draws and the closing 0.0 picks which of them is turned to 0.
    // The first one stands for the league change.
    const auto forced = PVPDebugDecks::GenerateDummyNotification();
    // The size is asserted first, since reading forced[0] needs an element.
    ASSERT_EQ(forced.size(), 1u);
    EXPECT_EQ(forced[0]->notifyType, QFNotification::NotifyType::LeagueChange);
}
