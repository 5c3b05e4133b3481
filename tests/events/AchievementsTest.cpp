// The achievements' counters in the player's saved tracker: conditions counted and rows marked
// achieved, the currency ladder counted once per condition, the daily reset, the platform report
// of rows that do not accumulate, and the rows the table refuses.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "campaign/CampaignTesting.h"
#include "characters/CharacterItem.h"
#include "engine/platform/GameServicePlatform.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/missions/GameAchievementDataDataManager.h"
#include "factions/AllianceManager.h"
#include "factions/FactionsFeatureHooks.h"
#include "session/economy/EconomyFixture.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatEntryInfo.h"

namespace {

// Gives every test a signed-in platform, a fresh player outside any faction and one small
// achievement table, and collects the faction chat posts. The table, the platform and the hooks
// are shared statics, so whatever SetUp changes there TearDown has to undo, or it would leak into
// the next test.
class Achievements : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        // The game's hooks, kept to be put back: a test that joins a faction replaces them.
        FactionsFeatureHooks::EnsureInstalled();
        // Saved after the hooks are installed, so TearDown puts back the game's own hook and not
        // an empty one.
        savedFaction_ = GameAchievementDataDataManager::PlayerFaction;
        savedAlliance_ = AllianceManager::Instance().PlayerAlliance;
        // A new object rather than a cleared one: tests write a name and an id into it, and the
        // saved alliance must not see them.
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        // The platform is reset before it is configured, so no progress reported by an earlier
        // test is left. The sign-in matters: without it a reached row is not marked achieved.
        Engine::GameServicePlatform::Reset();
        Engine::GameServicePlatform::Config config;
        config.available = true;
        config.signedIn = true;
        Engine::GameServicePlatform::Configure(config);
        Engine::GameServicePlatform::MakeActive();
        // Rows share conditions on purpose. FirstWin and TenWins read one Win_PVE counter, the
        // three Coins rows form a ladder over one currency, and the three Roster rows form a
        // ladder with a texture each, which tells in a post which rung was meant. FirstWin is the
        // one row with Accumulate false and a platform id.
        EconomyTest::Reload(Table(), R"([
            {"ID": "FirstWin", "ConditionCount": "1", "Accumulate": "false", "AchievementID_Google": "g_first",
             "Condition": "Win_PVE"},
            {"ID": "TenWins", "ConditionCount": "10", "Condition": "Win_PVE"},
            {"ID": "DailyWin", "ConditionCount": "2", "Condition": "Daily_Win_PVE", "ResetType": "Daily"},
            {"ID": "DailyLogin", "ConditionCount": "1", "Condition": "Login", "ResetType": "Daily"},
            {"ID": "Coins1000", "ConditionCount": "1000", "Condition": "Currency:SoftCurrency"},
            {"ID": "Coins5000", "ConditionCount": "5000", "Condition": "Currency:SoftCurrency"},
            {"ID": "Coins10000", "ConditionCount": "10000", "Condition": "Currency:SoftCurrency"},
            {"ID": "Gems10", "ConditionCount": "10", "Condition": "Currency:HardCurrency"},
            {"ID": "Roster10", "ConditionCount": "10", "Condition": "Roster_Size", "Texture": "tex10"},
            {"ID": "Roster20", "ConditionCount": "20", "Condition": "Roster_Size", "Texture": "tex20"},
            {"ID": "Roster30", "ConditionCount": "30", "Condition": "Roster_Size", "Texture": "tex30"}])");
        Player().MultiplayerPlayerName = "Ann";
        GameAchievementDataDataManager::PostToFactionChat = [this](const std::string& record) {
            posts.push_back(record);
        };
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be cleared before the fixture is destroyed.
        GameAchievementDataDataManager::PostToFactionChat = nullptr;
        GameAchievementDataDataManager::PlayerFaction = savedFaction_;
        AllianceManager::Instance().PlayerAlliance = savedAlliance_;
        Table().Unload();
        Engine::GameServicePlatform::Reset();
        Economy::TearDown();
    }
    static GameAchievementDataDataManager& Table() { return GameAchievementDataDataManager::Instance(); }
    QFPlayerData& Player() { return *holder->SaveData.PlayerData; }
    // Returns -1 for a counter that was never written or has been removed, which keeps that case
    // apart from a counter that stands at 0.
    int Counter(const char* key) {
        int value = 0;
        return Player().GetExperience(key, value) ? value : -1;
    }
    static void JoinFaction(std::string name) {
        // The name is captured by value because the hook outlives this call. It replaces the hook
        // that reads the faction manager, so tests using it do not depend on PlayerAlliance.
        GameAchievementDataDataManager::PlayerFaction = [name] {
            return std::optional(GameAchievementDataDataManager::FactionStanding{name, "f-7"});
        };
    }
    std::vector<std::string> posts;

private:
    std::function<std::optional<GameAchievementDataDataManager::FactionStanding>()> savedFaction_;
    std::shared_ptr<AllianceData> savedAlliance_;
};

TEST_F(Achievements, TheResourcesTellTheCurrencyCounterOfEveryGainAndSpend) {
    Res().AddCurrencyToInventoryLocal("SoftCurrency", 1200, nullptr);
    EXPECT_EQ(Counter("Currency:SoftCurrency"), 1200);
    EXPECT_TRUE(Player().IsExperienced("Coins1000"));
    // The balance is 1200, so a request for 5000 takes 1200 and the counter goes from 1200 to 0,
    // not to -3800.
    Res().ConsumeCurrencyFromInventoryLocal("SoftCurrency", 5000, nullptr);
    EXPECT_EQ(Counter("Currency:SoftCurrency"), 0) << "only what really went is counted";
    Res().SetCurrencyToInventoryLocal("SoftCurrency", 0, nullptr);
    EXPECT_EQ(Counter("Currency:SoftCurrency"), 0) << "no change, no count";
}

TEST_F(Achievements, RosterMilestonesAreMarkedAndTheHighestPostedOnlyInANamedFaction) {
    // The game's hook is still in place here and reads the unnamed alliance made in SetUp. The
    // size of 25 lies between the rungs 20 and 30, so the same call can be repeated below with
    // only the faction changed.
    Table().CheckRosterSize_FactionMS(25);
    EXPECT_FALSE(Player().IsExperienced("Roster10")) << "without a faction nothing is marked";
    JoinFaction("");
    Table().CheckRosterSize_FactionMS(25);
    EXPECT_FALSE(Player().IsExperienced("Roster10")) << "a faction without a name is none";
    EXPECT_TRUE(posts.empty());

    JoinFaction("Gearheads");
    Table().CheckRosterSize_FactionMS(25);
    EXPECT_TRUE(Player().IsExperienced("Roster10"));
    EXPECT_TRUE(Player().IsExperienced("Roster20"));
    EXPECT_FALSE(Player().IsExperienced("Roster30"));
    ASSERT_EQ(posts.size(), 1u) << "only the highest reached is told";
    MileStoneChatEntry read;
    // The post is read back through the chat entry's own Deserialize, which also checks that the
    // record is one the chat can read.
    ASSERT_TRUE(read.Deserialize(posts[0]));
    EXPECT_EQ(read.Type, ChatEntryInfo::EType::MileStone_RosterSize);
    EXPECT_EQ(read.RosterSize, 20);
    EXPECT_EQ(read.TextureName, "tex20");
    EXPECT_EQ(read.Message, "!!FACTION_SYS_MES_ROSTER_SIZE");
    EXPECT_EQ(read.UserName, "Ann");
    EXPECT_EQ(read.TargetAlliance, "Gearheads");
    EXPECT_EQ(read.AllianceId, "f-7");

    // 26 passes no rung beyond 20, and the rungs at 10 and 20 are already marked, so the post
    // count stays at 1.
    Table().CheckRosterSize_FactionMS(26);
    EXPECT_EQ(posts.size(), 1u) << "rungs already reached are not told again";
    // A character the server adds to the roster reports the new size.
    for (int i = 0; i < 30; ++i) {
        // The two lower rungs are marked by now, so thirty additions bring a single further post,
        // the one for Roster30.
        ASSERT_TRUE(Res().ProcessUnlockWrestler(Engine::Json::Object{{"UniqueID", "u-" + std::to_string(i)}}, nullptr));
    }
    EXPECT_TRUE(Player().IsExperienced("Roster30"));
    EXPECT_EQ(posts.size(), 2u);
}

TEST_F(Achievements, TheGameTakesTheFactionFromTheFactionManager) {
    // A reference to the alliance object the game's hook reads, so each change below takes effect
    // on the next check without JoinFaction.
    AllianceData& faction = *AllianceManager::Instance().PlayerAlliance;
    faction.Name = " ";
    faction.ID = "f-9";
    Table().CheckRosterSize_FactionMS(25);
    EXPECT_FALSE(Player().IsExperienced("Roster10")) << "a blank name is no faction";
    EXPECT_FALSE(Table().CheckFactionMileStone("Faction-PVE-L1"));

    faction.Name = "Gearheads";
    Table().CheckRosterSize_FactionMS(25);
    EXPECT_TRUE(Player().IsExperienced("Roster20"));
    ASSERT_EQ(posts.size(), 1u);
    MileStoneChatEntry read;
    ASSERT_TRUE(read.Deserialize(posts[0]));
    EXPECT_EQ(read.TargetAlliance, "Gearheads");
    EXPECT_EQ(read.AllianceId, "f-9");
    // The same key was refused above under the blank name. That it is still accepted here shows
    // that a refusal does not use the key up.
    EXPECT_TRUE(Table().CheckFactionMileStone("Faction-PVE-L1"));
    const MileStoneChatEntry base = GameAchievementDataDataManager::CreateBaseChatEntry();
    EXPECT_EQ(base.TargetAlliance, "Gearheads");
    EXPECT_EQ(base.AllianceId, "f-9");
}

// League progress at difficulty 1 over two leagues: half the stars of one and all of the other
// make 75, which reaches a row of 75 and not one of 76. A completed quest brings the check.
TEST_F(Achievements, LeagueProgressIsTheAverageShareOfStarsOfItsLeagues) {
    CampaignTesting::TableTexts texts;
    texts.leagues = R"([{"ID": "LA", "QuestLine": "Main", "BookID": "A"},
                        {"ID": "LB", "QuestLine": "Main", "BookID": "B"}])";
    const char* quests = R"([{"QuestID": "A1", "a0": "LA", "o": 1}, {"QuestID": "A2", "a0": "LA", "o": 2},
                             {"QuestID": "B1", "a0": "LB", "o": 1}])";
    // The same quests serve two difficulty tables, while progress is recorded for difficulty 1
    // alone.
    texts.quests[0] = quests;
    texts.quests[1] = quests;
    CampaignTesting::Tables tables(texts);
    // Replaces the fixture's table for this test. The thresholds 75 and 76 enclose the expected
    // value, so a result off by one either way fails one of them.
    EconomyTest::Reload(Table(), R"([
        {"ID": "Progress75", "ConditionCount": "75", "Condition": "LeagueProgress:1,LA,LB"},
        {"ID": "Progress76", "ConditionCount": "76", "Condition": "LeagueProgress:1,LA,LB"},
        {"ID": "NoLeague", "ConditionCount": "0", "Condition": "LeagueProgress:1,Nowhere"}])");
    ASSERT_EQ(Table().LeagueProgressAchievementList.size(), 3u);
    QFPVEProgressionData& progress = holder->SaveData.PVEProgressionData;
    // A1 brings 3 of league LA's 6 stars, 50 percent, and B1 all 3 of LB's, 100 percent, so the
    // average is 75. Pooling the stars would give 6 of 9, about 66, and miss the row: each league
    // weighs the same however many quests it has.
    progress.AddQuestToCompList(1, CampaignTesting::Tables::Quest("A1", 1), 3, -1);
    progress.AddQuestToCompList(1, CampaignTesting::Tables::Quest("B1", 1), 3, -1);
    EXPECT_TRUE(Player().IsExperienced("Progress75"));
    EXPECT_FALSE(Player().IsExperienced("Progress76"));
    // The value 0 meets this row because its ConditionCount is 0 too.
    EXPECT_TRUE(Player().IsExperienced("NoLeague")) << "no league named: the value 0";
}

TEST_F(Achievements, AFactionMilestoneKeyAnswersOnceAndOnlyInAFaction) {
    EXPECT_FALSE(Table().CheckFactionMileStone("Faction-PVE-L1"));
    EXPECT_EQ(Counter("Faction-PVE-L1"), -1) << "not set outside a faction";
    JoinFaction("Gearheads");
    EXPECT_TRUE(Table().CheckFactionMileStone("Faction-PVE-L1"));
    EXPECT_FALSE(Table().CheckFactionMileStone("Faction-PVE-L1"));
    // Each key is remembered by itself: using up L1 leaves L2 open.
    EXPECT_TRUE(Table().CheckFactionMileStone("Faction-PVE-L2"));
    // The player is in a named faction at this point, so the missing post is due to the null
    // arguments and not to the faction rule.
    Table().CheckPVE_FactionMS(nullptr);
    Table().CheckFC_FactionMS(nullptr, 5, "A_1");
    EXPECT_TRUE(posts.empty()) << "nothing without a quest or a league";
}

TEST(MileStoneChatEntries, TheRecordCarriesTheMilestoneAndReadsBackEqual) {
    // One id list has an empty entry in the middle, the other is absent. The first is joined with
    // single commas and no gap, the second becomes an empty string.
    MileStoneChatEntry entry = GameAchievementDataDataManager::CreateFactionMileStonePVESystemMessage(
        "!!FACTION_SYS_MES_PVE_PROGRESS_TOUR_COMPLETE", "B_1", std::vector<std::string>{"B_1", "", "C_1"},
        std::nullopt, "Harbour Tour", "5");
    EXPECT_EQ(entry.SSID_list, "B_1,C_1") << "empty ids are skipped";
    EXPECT_EQ(entry.SSID_list_Player, "");
    const std::string record = entry.Serialize();
    const Engine::Json::Value parsed = Engine::Json::Parse(record);
    // The type is written by name rather than by number, so readers of the record depend on the
    // spelling.
    EXPECT_EQ(parsed.as_object().at("Type").as_string(), "MileStone_PVE");
    EXPECT_EQ(parsed.as_object().at("EventName").as_string(), "Harbour Tour");
    // Two separate reads of one record, so the equality below compares contents and not one object
    // with itself.
    MileStoneChatEntry read, again;
    ASSERT_TRUE(read.Deserialize(record));
    ASSERT_TRUE(again.Deserialize(record));
    EXPECT_TRUE(read.Equals(again)) << "the same line twice (live and from history) is one";
    EXPECT_EQ(read.SSIDs, (std::vector<std::string>{"B_1", "C_1"}));
    EXPECT_EQ(read.LevelName, "5");
    EXPECT_EQ(read.Message, "!!FACTION_SYS_MES_PVE_PROGRESS_TOUR_COMPLETE") << "no system text is made";
    // Score is the only difference between the two entries now, so it alone must break the
    // equality.
    again.Score = 3;
    EXPECT_FALSE(read.Equals(again)) << "the milestone's fields count in equality";
}

TEST_F(Achievements, ACurrencyLadderCountsTheAmountOnceAndChecksEveryRung) {
    // Three rows count this currency. Adding the amount once per row would leave 3600 here instead
    // of 1200.
    Table().SetCurrencyAchievement("SoftCurrency", 1200);
    EXPECT_EQ(Counter("Currency:SoftCurrency"), 1200) << "one counter for the three rows, added once";
    EXPECT_TRUE(Player().IsExperienced("Coins1000"));
    EXPECT_FALSE(Player().IsExperienced("Coins5000"));
    Table().SetCurrencyAchievement("SoftCurrency", 4000);
    // 1200 + 4000 = 5200 passes the rung at 5000, although neither amount reaches it alone.
    EXPECT_EQ(Counter("Currency:SoftCurrency"), 5200);
    EXPECT_TRUE(Player().IsExperienced("Coins5000"));
    Table().SetCurrencyAchievement("SoftCurrency", -300);
    EXPECT_EQ(Counter("Currency:SoftCurrency"), 4900) << "spending lowers the counter";
    EXPECT_EQ(Counter("Currency:HardCurrency"), -1) << "another currency's rows are untouched";
    Table().SetCurrencyAchievement("Oil", 50);
    EXPECT_EQ(Counter("Currency:Oil"), -1) << "no row counts it";
}

TEST_F(Achievements, ConditionsCountAndTheDailyResetClearsOnlyTheDailyRows) {
    // None is the absence of a condition, so the call must not even create a counter.
    Table().SetAchievement(AchievementConditionType::None, 5);
    EXPECT_EQ(Counter("None"), -1);
    // Two wins are enough for DailyWin, which needs 2, and leave TenWins at 2 of 10. FirstWin is
    // reached in the first round, so the second round tests that an achieved row stays quiet.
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

    // Both the daily mark and its counter go: the counter reads -1 afterwards, so it is removed
    // rather than set to 0. Win_PVE survives because neither FirstWin nor TenWins resets daily.
    Table().ClearDailyAchievements();
    Table().SetAchievement(AchievementConditionType::Login, 1);
    EXPECT_EQ(Counter("Daily_Win_PVE"), -1);
    EXPECT_FALSE(Player().IsExperienced("DailyWin"));
    EXPECT_EQ(Counter("Win_PVE"), 2) << "a counter of no daily row keeps counting";
    EXPECT_TRUE(Player().IsExperienced("FirstWin"));
    // The login is counted after the reset, so DailyLogin, which needs 1, is reached from an empty
    // counter.
    EXPECT_EQ(Counter("Login"), 1);
    EXPECT_TRUE(Player().IsExperienced("DailyLogin"));
}

TEST_F(Achievements, WithoutThePlatformSignInNothingCompletes) {
    // Undoes the sign-in made by SetUp. FirstWin needs a single win, so its threshold is met below
    // and only the platform state keeps it from being marked.
    Engine::GameServicePlatform::Reset();
    Table().SetAchievement(AchievementConditionType::Win_PVE, 1);
    EXPECT_EQ(Counter("Win_PVE"), 1) << "the count is kept";
    EXPECT_FALSE(Player().IsExperienced("FirstWin"));
    EXPECT_TRUE(Engine::GameServicePlatform::ReportedAchievementProgress().empty());
}

TEST_F(Achievements, ARowOfAnUnknownNameFailsTheTableWithItsRowNamed) {
    // Each row has one unknown name in a different field: the condition, the reset type and the
    // category. The conditions of the last two are valid, so the error has to come from the field
    // under test.
    const char* rows[] = {
        R"([{"ID": "Bad", "Condition": "Victory"}])",
        R"([{"ID": "Bad", "Condition": "Login", "ResetType": "Weekly"}])",
        R"([{"ID": "Bad", "Condition": "Login", "AchievementCategory": "Trophy"}])",
    };
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        // A new capture for each row, so the error lines of the row before cannot satisfy the
        // checks of this one.
        Engine::LogCapture log;
        Table().Unload();
        // The test passes whether Load throws or returns: what it requires is the logged error
        // with the row's ID.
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
