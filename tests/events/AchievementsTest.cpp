// The achievements' counters in the player's saved tracker: conditions counted and rows marked
// achieved, the currency ladder counted once per condition, the daily reset, the platform report
// of rows that do not accumulate, and the rows the table refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/GameServicePlatform.h"
#include "engine/util/Log.h"
#include "events/missions/GameAchievementDataDataManager.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/QFPlayerData.h"

namespace {

class Achievements : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        Engine::GameServicePlatform::Reset();
        Engine::GameServicePlatform::Config config;
        config.available = true;
        config.signedIn = true;
        Engine::GameServicePlatform::Configure(config);
        Engine::GameServicePlatform::MakeActive();
        EconomyTest::Reload(Table(), R"([
            {"ID": "FirstWin", "ConditionCount": "1", "Accumulate": "false", "AchievementID_Google": "g_first",
             "Condition": "Win_PVE"},
            {"ID": "TenWins", "ConditionCount": "10", "Condition": "Win_PVE"},
            {"ID": "DailyWin", "ConditionCount": "2", "Condition": "Daily_Win_PVE", "ResetType": "Daily"},
            {"ID": "DailyLogin", "ConditionCount": "1", "Condition": "Login", "ResetType": "Daily"},
            {"ID": "Coins1000", "ConditionCount": "1000", "Condition": "Currency:SoftCurrency"},
            {"ID": "Coins5000", "ConditionCount": "5000", "Condition": "Currency:SoftCurrency"},
            {"ID": "Coins10000", "ConditionCount": "10000", "Condition": "Currency:SoftCurrency"},
            {"ID": "Gems10", "ConditionCount": "10", "Condition": "Currency:HardCurrency"}])");
    }
    void TearDown() override {
        Table().Unload();
        Engine::GameServicePlatform::Reset();
        Economy::TearDown();
    }
    static GameAchievementDataDataManager& Table() { return GameAchievementDataDataManager::Instance(); }
    QFPlayerData& Player() { return *holder->SaveData.PlayerData; }
    int Counter(const char* key) {
        int value = 0;
        return Player().GetExperience(key, value) ? value : -1;
    }
};

TEST_F(Achievements, ACurrencyLadderCountsTheAmountOnceAndChecksEveryRung) {
    Table().SetCurrencyAchievement("SoftCurrency", 1200);
    EXPECT_EQ(Counter("Currency:SoftCurrency"), 1200) << "one counter for the three rows, added once";
    EXPECT_TRUE(Player().IsExperienced("Coins1000"));
    EXPECT_FALSE(Player().IsExperienced("Coins5000"));
    Table().SetCurrencyAchievement("SoftCurrency", 4000);
    EXPECT_EQ(Counter("Currency:SoftCurrency"), 5200);
    EXPECT_TRUE(Player().IsExperienced("Coins5000"));
    Table().SetCurrencyAchievement("SoftCurrency", -300);
    EXPECT_EQ(Counter("Currency:SoftCurrency"), 4900) << "spending lowers the counter";
    EXPECT_EQ(Counter("Currency:HardCurrency"), -1) << "another currency's rows are untouched";
    Table().SetCurrencyAchievement("Oil", 50);
    EXPECT_EQ(Counter("Currency:Oil"), -1) << "no row counts it";
}

TEST_F(Achievements, ConditionsCountAndTheDailyResetClearsOnlyTheDailyRows) {
    Table().SetAchievement(AchievementConditionType::None, 5);
    EXPECT_EQ(Counter("None"), -1);
    for (int win = 0; win < 2; ++win) {
        Table().SetAchievement(AchievementConditionType::Win_PVE, 1);
        Table().SetAchievement(AchievementConditionType::Daily_Win_PVE, 1);
    }
    EXPECT_EQ(Counter("Win_PVE"), 2);
    EXPECT_TRUE(Player().IsExperienced("FirstWin"));
    EXPECT_FALSE(Player().IsExperienced("TenWins"));
    EXPECT_TRUE(Player().IsExperienced("DailyWin"));
    // Only the row that does not accumulate is reported, once it is reached.
    const auto& reported = Engine::GameServicePlatform::ReportedAchievementProgress();
    ASSERT_EQ(reported.size(), 1u) << "an achieved row is not updated again";
    EXPECT_EQ(reported.front(), (std::pair<std::string, double>{"g_first", 100.0}));

    Table().ClearDailyAchievements();
    Table().SetAchievement(AchievementConditionType::Login, 1);
    EXPECT_EQ(Counter("Daily_Win_PVE"), -1);
    EXPECT_FALSE(Player().IsExperienced("DailyWin"));
    EXPECT_EQ(Counter("Win_PVE"), 2) << "a counter of no daily row keeps counting";
    EXPECT_TRUE(Player().IsExperienced("FirstWin"));
    EXPECT_EQ(Counter("Login"), 1);
    EXPECT_TRUE(Player().IsExperienced("DailyLogin"));
}

TEST_F(Achievements, WithoutThePlatformSignInNothingCompletes) {
    Engine::GameServicePlatform::Reset();
    Table().SetAchievement(AchievementConditionType::Win_PVE, 1);
    EXPECT_EQ(Counter("Win_PVE"), 1) << "the count is kept";
    EXPECT_FALSE(Player().IsExperienced("FirstWin"));
    EXPECT_TRUE(Engine::GameServicePlatform::ReportedAchievementProgress().empty());
}

TEST_F(Achievements, ARowOfAnUnknownNameFailsTheTableWithItsRowNamed) {
    const char* rows[] = {
        R"([{"ID": "Bad", "Condition": "Victory"}])",
        R"([{"ID": "Bad", "Condition": "Login", "ResetType": "Weekly"}])",
        R"([{"ID": "Bad", "Condition": "Login", "AchievementCategory": "Trophy"}])",
    };
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        Engine::LogCapture log;
        Table().Unload();
        try {
            Table().Load(std::string(text));
        } catch (const std::exception&) {
            // The loading sequence stops with the data error.
        }
        EXPECT_TRUE(log.Contains("DATA ERROR")) << "the table and the row are named";
        EXPECT_TRUE(log.Contains("Bad"));
    }
}

} // namespace
