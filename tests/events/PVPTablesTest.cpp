// The PVP tables: settings with an empty table and repeated keys, leagues and their remembered
// league, reward grouping, rank brackets, milestones, the tournament record's entry rules and the
// schedule's seasons and Pacific times.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/RJUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/util/DateTime.h"
#include "engine/util/TimeZone.h"
#include "events/pvp/PVPBotConfigDataManager.h"
#include "events/pvp/PVPConfigDataManager.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRankRewardsDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPScheduleDataManager.h"
#include "events/pvp/PVPScheduleZone.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "support/TableRows.h"

namespace {

using TableRows::LoadError;
using TableRows::Reload;

// The data managers are singletons reached through Instance(), so the rows one test loads are
// still there when the next begins. SetUp puts back only the currencies and leagues; a test that
// needs another table has to load it itself.
class PVPTables : public ::testing::Test {
protected:
    // Runs before every test. The reward cells used below name these two currencies, and the
    // reward rows name leagues A and B, so both tables have to be in place before a test loads any
    // rewards.
    void SetUp() override {
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
        // A gives its range as texts and B as numbers, and both forms must load. B's end of 0
        // stands for a range without an upper limit, and only B has an IconColor, which leaves A
        // with the default colour.
        Reload(PVPLeaderboardDataManager::Instance(), R"([
            {"ID": "A", "LeagueName": "!!A", "RankPointRangeStart": "0", "RankPointRangeEnd": "1199"},
            {"ID": "B", "RankPointRangeStart": 1500, "RankPointRangeEnd": 0, "IconColor": "FF000080"}])");
    }

    // As a member it is constructed before SetUp runs, so it exists during both reloads, and it is
    // destroyed with the fixture after each test.
    Engine::Testing::World world;
};

// Returns the whole file as one string. A file that cannot be opened raises nothing here: the
// stream copies no characters and the result is empty, so callers have to check what they build
// from it.
std::string PackedRules() {
    std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/data/content/PDTAdjustmentRules.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(PVPTables, SettingsTakeTheFirstRowOfAKeyAndAnEmptyTableLeavesZeros) {
    // fame_bonus appears twice with different values, so reading 7 shows that the second row does
    // not overwrite the first.
    Reload(PVPConfigDataManager::Instance(),
           R"([{"Key": "fame_bonus", "Value": 7}, {"Key": "fame_bonus", "Value": 9},
        {"Key": "MoveTrayPos2", "Value": "250"}, {"Key": "use_formations", "Value": false}])");
    EXPECT_EQ(PVPConfigDataManager::fameBonus, 7);
    EXPECT_EQ(PVPConfigDataManager::MoveTrayPos1, 100) << "a key without a row takes its default";
    EXPECT_EQ(PVPConfigDataManager::MoveTrayPos2, 250);
    EXPECT_FALSE(PVPConfigDataManager::DefaultTrackPrefab);
    // fameBonus drops from 7 to 0, so loading an empty table overwrites the values of the previous
    // load instead of keeping them.
    Reload(PVPConfigDataManager::Instance(), "[]");
    EXPECT_EQ(PVPConfigDataManager::fameBonus, 0);
    EXPECT_EQ(PVPConfigDataManager::maxWinStreak, 0);
    EXPECT_EQ(PVPConfigDataManager::MoveTrayPos3, 0);
    EXPECT_FALSE(PVPConfigDataManager::UseFormations);
    // A row with a key but no value fails the load. LoadError gives the error as text, and an
    // empty text would mean the load went through.
    EXPECT_NE(LoadError(PVPConfigDataManager::Instance(), R"([{"Key": "fame_bonus"}])"), "");
    // The settings are static fields and outlive this test, so it ends on a load that succeeds
    // instead of leaving the empty table or the failed row behind.
    Reload(PVPConfigDataManager::Instance(), R"([{"Key": "MoveTrayPos1", "Value": 100}])");
}

// Halves go towards positive infinity, not away from zero: 2.5 becomes 3, but -2.5 becomes -2
// where rounding away from zero would give -3. A text that is no number, such as "two", yields 200
// and does not fail the load.
TEST_F(PVPTables, NumericSettingsReadNumbersAndNumericTextsRoundedHalfUp) {
    const struct {
        // Spliced into the row as raw JSON, so the escaped quotes decide whether the table sees a
        // text or a number.
        const char* value;
        int read;
    } cases[] = {{"\"2.5\"", 3},   {"\"2.4\"", 2}, {"2.5", 3},
                 {"\"-2.5\"", -2}, {"\"40\"", 40}, {"\"two\"", 200}};
    for (const auto& c : cases) {
        Reload(PVPConfigDataManager::Instance(),
               std::string(R"([{"Key": "MoveTrayPos2", "Value": )") + c.value + "}]");
        EXPECT_EQ(PVPConfigDataManager::MoveTrayPos2, c.read) << c.value;
    }
    Reload(PVPConfigDataManager::Instance(), R"([{"Key": "MoveTrayPos1", "Value": 100}])");
}

// Both ends of the band are inclusive: G1 spans 2 to 4, so 2 and 4 pass while 1 and 5 do not. A
// group that is not listed, like G3, is simply invalid and raises no error.
TEST_F(PVPTables, ABotGroupIsValidWithinItsRarityBandAndEveryKeyIsRequired) {
    auto& bots = PVPBotConfigDataManager::Instance();
    Reload(bots, R"([{"SSGroupID": "G1", "MinRarity": 2, "MaxRarity": 4, "MaxLevel": 30},
                     {"SSGroupID": "G2", "MinRarity": 1, "MaxRarity": 1, "MaxLevel": 10}])");
    const struct {
        const char* group;
        int rarity;
        bool valid;
    } cases[] = {{"G1", 1, false}, {"G1", 2, true}, {"G1", 4, true},
                 {"G1", 5, false}, {"G2", 1, true}, {"G3", 1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(bots.IsValidForPVP(c.group, c.rarity), c.valid) << c.group << " " << c.rarity;
    }
    // Each row leaves out exactly one of the four keys, so a load that wrongly succeeds points at
    // the key that was not enforced.
    for (const char* row : {R"([{"MinRarity": 1, "MaxRarity": 2, "MaxLevel": 3}])",
                            R"([{"SSGroupID": "G", "MaxRarity": 2, "MaxLevel": 3}])",
                            R"([{"SSGroupID": "G", "MinRarity": 1, "MaxLevel": 3}])",
                            R"([{"SSGroupID": "G", "MinRarity": 1, "MaxRarity": 2}])"}) {
        EXPECT_NE(LoadError(bots, row), "") << row;
    }
    bots.Unload();
}

TEST_F(PVPTables, LeaguesReadTheirRangeColourAndTheRememberedLeague) {
    auto& leagues = PVPLeaderboardDataManager::Instance();
    const PVPLeaderboardData* a = leagues.GetData("A", true);
    const PVPLeaderboardData* b = leagues.GetData("B", true);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->RangeText(), "0 - 1199");
    EXPECT_EQ(b->RangeText(), "1500+");
    EXPECT_EQ(a->GemColor, (Engine::Color{0x1F / 255.0f, 0xCC / 255.0f, 0xDD / 255.0f, 1.0f}));
    EXPECT_FLOAT_EQ(b->GemColor.a, 0x80 / 255.0f);
    // B is both the last row and the league with the highest range, so this check holds whichever
    // of the two decides.
    EXPECT_EQ(leagues.GetLastLeague(), b);
    EXPECT_FALSE(leagues.GetData("Unranked", true));

    // Clears any league stored earlier, so that the next check really sees an absent key.
    Engine::SettingsStore::DeleteKey(PVPLeaderboardData::kPrefsKey);
    EXPECT_FALSE(PVPLeaderboardData::LoadFromPlayerPrefs());
    PVPLeaderboardData::SaveToPlayerPrefs(a);
    // Loading gives back the very row of the table, not a copy, so the comparison is by pointer.
    EXPECT_EQ(PVPLeaderboardData::LoadFromPlayerPrefs(), a);
    Engine::SettingsStore::SetString(PVPLeaderboardData::kPrefsKey, "Gone");
    EXPECT_FALSE(PVPLeaderboardData::LoadFromPlayerPrefs()) << "a league the table lost is none";
}

// An explicit id always opens a new group here, even when the current group has the same id. The
// six rows make three groups: G1 with leagues A, B, A, then G2 with B, A, then a second G2 with A
// alone.
TEST_F(PVPTables, RewardRowsGroupByTheirIdAndCaretAndAnUnknownLeagueFailsTheLoad) {
    auto& rewards = PVPLeaderboardRewardDataManager::Instance();
    Reload(rewards, R"([
        {"LeaderboardRewardID": "G1", "LeaderboardID": "A", "LeaderboardReward1": "HardCurrency", "LeaderboardReward2": "SoftCurrency:x"},
        {"LeaderboardRewardID": "^", "LeaderboardID": "B"},
        {"LeaderboardRewardID": "^", "LeaderboardID": "A", "LeaderboardReward1": "SoftCurrency:50"},
        {"LeaderboardRewardID": "G2", "LeaderboardID": "B"},
        {"LeaderboardRewardID": "^", "LeaderboardID": "A"},
        {"LeaderboardRewardID": "G2", "LeaderboardID": "A"}])");
    ASSERT_EQ(rewards.GetDataCount(), 3);
    const PVPLeaderboardRewardData* g1 = rewards.GetData("G1", true);
    ASSERT_TRUE(g1);
    ASSERT_EQ(g1->Entries.size(), 3u);
    ASSERT_EQ(g1->Entries[0].RewardEntries.size(), 2u);
    EXPECT_EQ(g1->Entries[0].RewardEntries[0]->Amount, 1) << "an id alone is one";
    EXPECT_EQ(g1->Entries[0].RewardEntries[1]->Amount, 0) << "an amount that is no number is 0";
    // Positions count from 0 within the group. League A stands at 0 and 2, and the later one wins.
    EXPECT_EQ(g1->PositionOfLeague("A"), 2) << "the last entry of the league counts";
    EXPECT_EQ(g1->PositionOfLeague("B"), 1);
    EXPECT_FALSE(g1->PositionOfLeague("Unknown"));
    EXPECT_EQ(rewards.GetData("G2", true)->Entries.size(), 2u) << "lookups find the first group of an id";

    // League ids are checked while the rewards load, so the leagues must be loaded first.
    EXPECT_NE(LoadError(rewards, R"([{"LeaderboardRewardID": "G", "LeaderboardID": "Nowhere"}])"), "");
    Reload(rewards, R"([{"LeaderboardRewardID": "^", "LeaderboardID": "A"}])");
    EXPECT_TRUE(rewards.GetData("^", true)) << "a first row of ^ opens a group named ^";
}

// Unlike the reward rows, rows that repeat the id R here join one group. Rank 5 lies in 4-10 and
// the next better bracket is 2-3; rank 50 lies in none, so its next is the worst bracket, 4-10;
// rank 1 has nothing above it.
TEST_F(PVPTables, RankBracketsFindTheCurrentAndTheNextBetterOne) {
    auto& table = PVPLeaderboardRankRewardsDataManager::Instance();
    Reload(table, R"([
        {"PVPRankLeaderboardID": "R", "LeaderboardMin": "1", "LeaderboardMax": "1"},
        {"PVPRankLeaderboardID": "R", "LeaderboardMin": "2", "LeaderboardMax": "3"},
        {"PVPRankLeaderboardID": "R", "LeaderboardMin": "4", "LeaderboardMax": "10", "LeaderboardRewards": "HardCurrency:5"}])");
    const PVPLeaderboardRankRewardsData* r = table.GetData("R", true);
    ASSERT_TRUE(r);
    // Turns a missing bracket into "none", so found and absent brackets can be compared as text. A
    // bracket whose ends are equal prints as a single number.
    const auto range = [](const PVPLeaderboardRankRewardEntry* e) {
        return e ? e->GetLeaderboardRankRangeString() : std::string("none");
    };
    const struct {
        int rank;
        const char* current;
        const char* next;
    } cases[] = {{5, "4-10", "2-3"}, {50, "none", "4-10"}, {1, "1", "none"}, {3, "2-3", "1"}};
    for (const auto& c : cases) {
        EXPECT_EQ(range(r->GetCurrentEntry(c.rank)), c.current) << c.rank;
        EXPECT_EQ(range(r->GetNextLeaderboardEntry(c.rank)), c.next) << c.rank;
    }
}

// Both lookups exclude an exact match. With milestones at 10, 30 and 60, the next after 10 points
// is 30, and the last for 30 points is 10, not 30. Past either end the result is null.
TEST_F(PVPTables, MilestonesGroupAndFindTheNextAndTheLastReached) {
    auto& table = PVPMilestoneRewardDataManager::Instance();
    Reload(table, R"([
        {"MilestoneID": "F", "FamePointRequired": "10", "MilestoneReward1": "HardCurrency:5"},
        {"MilestoneID": "^", "FamePointRequired": "30", "MilestoneReward1": "SoftCurrency:3", "MilestoneReward2": "HardCurrency:1"},
        {"MilestoneID": "^", "FamePointRequired": "60"}])");
    const PVPMilestoneRewardData* f = table.GetData("F", true);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->MilestoneEntries.size(), 3u);
    EXPECT_EQ(f->MilestoneEntries[1].RewardEntries.size(), 2u);
    EXPECT_EQ(f->GetNextMilestoneEntry(10)->FamePointRequired, 30);
    EXPECT_EQ(f->GetNextMilestoneEntry(60), nullptr);
    EXPECT_EQ(f->GetLastMilestoneEntry(30)->FamePointRequired, 10);
    EXPECT_EQ(f->GetLastMilestoneEntry(10), nullptr);
}

// A league or milestone reward key holds one reward: a comma does not make a second one, and the
// rest after the colon is then no whole number, so the amount is 0.
TEST_F(PVPTables, AKeyWithACommaIsStillOneReward) {
    Reload(
        PVPLeaderboardRewardDataManager::Instance(),
        R"([{"LeaderboardRewardID": "G", "LeaderboardID": "A", "LeaderboardReward1": "HardCurrency:5,SoftCurrency:3"}])");
    Reload(
        PVPMilestoneRewardDataManager::Instance(),
        R"([{"MilestoneID": "F", "FamePointRequired": "10", "MilestoneReward1": "SoftCurrency:3,HardCurrency:1"}])");
    const auto* league = PVPLeaderboardRewardDataManager::Instance().GetData("G", true);
    const auto* milestones = PVPMilestoneRewardDataManager::Instance().GetData("F", true);
    ASSERT_TRUE(league && milestones);
    const std::vector<std::shared_ptr<RewardEntry>>* cells[] = {
        &league->Entries.at(0).RewardEntries, &milestones->MilestoneEntries.at(0).RewardEntries};
    // Matches the order of cells: the league key begins with HardCurrency and the milestone key
    // with SoftCurrency.
    const char* ids[] = {"HardCurrency", "SoftCurrency"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(cells[i]->size(), 1u) << ids[i];
        EXPECT_EQ(cells[i]->front()->GetItemID(), ids[i]);
        EXPECT_EQ(cells[i]->front()->Amount, 0) << ids[i];
    }
}

// A missing cost and an empty one differ: without the key the cost is 100 HardCurrency, while an
// empty text means no cost at all. Entry types match by exact case, so "paid" falls back to
// Cooldown.
TEST_F(PVPTables, TheTournamentRecordReadsItsEntryRulesAndCosts) {
    Reload(PVPLeaderboardRewardDataManager::Instance(),
           R"([{"LeaderboardRewardID": "G", "LeaderboardID": "A"}])");
    const struct {
        // Begins with a comma because it is appended after the reward table key inside the same
        // JSON object.
        const char* extra;
        PVPTournamentEntry::PVPEntryType type;
        std::string cost;
    } cases[] = {
        {"", PVPTournamentEntry::PVPEntryType::Cooldown, "HardCurrency 100"},
        {R"(, "EntryType": "paid", "EntryCurrencyCost": "")", PVPTournamentEntry::PVPEntryType::Cooldown,
         "none"},
        {R"(, "EntryType": "Paid", "EntryCurrencyCost": "SoftCurrency:40")",
         PVPTournamentEntry::PVPEntryType::Paid, "SoftCurrency 40"},
        {R"(, "EntryType": "Free")", PVPTournamentEntry::PVPEntryType::Free, "HardCurrency 100"},
    };
    for (const auto& c : cases) {
        const auto dict =
            Engine::Json::Parse(std::string(R"({"LeaderboardRewardTable": "G")") + c.extra + "}");
        const PVPTournamentEntry entry(dict.as_object());
        EXPECT_EQ(entry.EntryType, c.type) << c.extra;
        EXPECT_EQ(entry.EntryCurrencyCost ? entry.EntryCurrencyCost->CurrencyID() + " " +
                                                std::to_string(entry.EntryCurrencyCost->CurrencyAmount())
                                          : std::string("none"),
                  c.cost)
            << c.extra;
        EXPECT_EQ(entry.FreePlayCount, 1);
        EXPECT_EQ(entry.CooldownTimeInSeconds, 600);
        EXPECT_EQ(entry.LogoArt, "UI/EventLogos/FrontEnd_EventLogo_Vs");
        EXPECT_FALSE(entry.BackgroundArt);
    }
    // The reward table is mandatory: an id that is not listed makes the constructor throw.
    const auto unlisted = Engine::Json::Parse(R"({"LeaderboardRewardTable": "Nowhere"})");
    EXPECT_ANY_THROW(PVPTournamentEntry{unlisted.as_object()});
    // An empty end time counts as no time left instead of failing.
    const auto noEnd = Engine::Json::Parse(R"({"LeaderboardRewardTable": "G", "End": ""})");
    EXPECT_EQ(PVPTournamentEntry(noEnd.as_object()).GetSecondsUntilTournamentEnd(), 0.0);
}

TEST_F(PVPTables, ScheduleTimesArePacificWithDaylightSavingAndTheAnnouncementIsUtc) {
    const auto zone = PVPScheduleZone::FromRulesText(PackedRules());
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->Id(), "Quillfen Pacific Time Zone");
    // The expected values are the hour and day of the month in UTC. On 10 March, 01:59 plus 8
    // hours is 09:59 and 03:00 plus 7 hours is 10:00, so the two local times are one minute apart.
    const struct {
        const char* text;
        int utcHour;
        int utcDay;
    } cases[] = {
        {"07/01/2030 12:00:00", 19, 1},  // summer: UTC-7
        {"01/15/2030 12:00:00", 20, 15}, // winter: UTC-8
        {"03/10/2030 01:59:00", 9, 10},  // just before the second Sunday of March
        {"03/10/2030 03:00:00", 10, 10}, // just after it
        {"11/03/2030 00:30:00", 7, 3},   // still daylight time on the first Sunday of November
        {"11/03/2030 02:30:00", 10, 3},  // standard time again
        {"12/31/2030 20:00:00", 4, 1},   // the next UTC day
    };
    for (const auto& c : cases) {
        const Engine::DateTime utc = PVPTournamentEntry::StringToDateTime(c.text, zone.get());
        EXPECT_EQ(utc.Hour(), c.utcHour) << c.text;
        EXPECT_EQ(utc.Day(), c.utcDay) << c.text;
        EXPECT_EQ(PVPTournamentEntry::StringToDateTime(c.text, nullptr).Hour(),
                  OrvCore::RJUtils::ParseDateTime(c.text, Engine::DateTime()).Hour())
            << "without a zone the text is UTC";
    }
}

// Tournaments resolve their reward and milestone tables while the schedule loads, so those tables
// are loaded first. The four rows give two seasons, since the last row continues S1.
TEST_F(PVPTables, TheScheduleOpensASeasonPerIdAndCarriesItIntoCaretRows) {
    Reload(PVPLeaderboardRewardDataManager::Instance(),
           R"([{"LeaderboardRewardID": "G", "LeaderboardID": "A"}])");
    Reload(PVPMilestoneRewardDataManager::Instance(), R"([{"MilestoneID": "F", "FamePointRequired": "10"}])");
    Reload(PVPLeaderboardRankRewardsDataManager::Instance(), "[]");
    auto& schedule = PVPScheduleDataManager::Instance();
    Reload(schedule, R"([
        {"SeasonID": "^", "TournamentID": "T0", "LeaderboardRewardTable": "G", "Start": "01/01/2030 00:00:00", "End": "01/02/2030 00:00:00"},
        {"SeasonID": "S1", "SeasonDisplayName": "!!S1", "TournamentID": "T1", "LeaderboardRewardTable": "G",
         "MilestoneRewardTable": "F", "Start": "07/01/2030 00:00:00", "End": "07/08/2030 00:00:00"},
        {"SeasonID": "^", "TournamentID": "T2", "LeaderboardRewardTable": "G", "MilestoneRewardTable": "Nowhere",
         "Start": "07/08/2030 00:00:00", "End": "07/15/2030 00:00:00"}])");
    ASSERT_EQ(schedule.GetDataCount(), 2);
    EXPECT_TRUE(schedule.GetData("^", true)) << "a first row of ^ opens a season named ^";
    const PVPScheduleData* s1 = schedule.GetData("S1", true);
    ASSERT_TRUE(s1);
    ASSERT_EQ(s1->Tournaments.size(), 2u);
    // The tournament carries the id of the season it joined, not the caret from its row.
    EXPECT_EQ(s1->Tournaments[1]->SeasonID, "S1");
    EXPECT_TRUE(s1->Tournaments[0]->MilestoneReward);
    EXPECT_FALSE(s1->Tournaments[1]->MilestoneReward) << "an unlisted milestone table leaves none";
    EXPECT_EQ(s1->SeasonStartTime().Hour(), 7) << "midnight Pacific daylight time";
    // The season ends with its last tournament: T1 ends on the 8th, T2 on the 15th.
    EXPECT_EQ(s1->SeasonEndTime().Day(), 15);
    // An empty reward table fails the whole load, whereas an unlisted milestone table is
    // tolerated.
    EXPECT_NE(LoadError(schedule, R"([{"SeasonID": "S", "LeaderboardRewardTable": ""}])"), "");
}

} // namespace
