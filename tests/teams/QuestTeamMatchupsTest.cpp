// A season's schedule and its teams' loadouts: the player's games in sort order, the loadout
// fallback, winner bits and the standings with their order and grouping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "core/features/GameFeatureManager.h"
#include "core/data/TableInstance.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "support/TableRows.h"
#include "teams/QuestTeamMatchupFeature.h"
#include "teams/matchups/QuestTeamMatchupDataManager.h"

namespace {

using Manager = QuestTeamMatchupDataManager;

// Runs the schedule, loadout and category tables together on a small fixed data set: four teams,
// five games of league S and one game of another league that must stay out of the results. SetUp
// fills the three shared tables before each fixture test and TearDown empties them, so no row
// carries over into the next test. The standings tests pass in the player's results and a bit
// mask, then read back records that are first ordered and then grouped by category. The last two
// tests need no rows: one follows the feature lookup through the manager's start, the other
// compares bare records.
class Matchups : public ::testing::Test {
protected:
    // Me and A share Conf_W, B is alone in Conf_E and C has no category, so grouping meets a
    // shared group, a single one and a team without any.
    void SetUp() override {
        TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
            {"ID": "Conf_W", "LinkCategory": "Conference"}, {"ID": "Conf_E", "LinkCategory": "Conference"},
            {"ID": "Me", "LinkCategory": "Team", "cat": ["Conf_W"]}, {"ID": "A", "LinkCategory": "Team", "cat": ["Conf_W"]},
            {"ID": "B", "LinkCategory": "Team", "cat": ["Conf_E"]}, {"ID": "C", "LinkCategory": "Team"}])");
        // Team A has indices 1, 2 and 5. The gap at 3 and the absent 0 drive the two kinds of
        // fallback: down to a lower index, or up to the first when nothing lies below.
        TableRows::Reload(QuestTeamLoadoutDataManager::Instance(), R"([
            {"id": "A1", "tid": "A", "loi": 1, "cid": "", "fid": "F"},
            {"id": "A2", "tid": "A", "loi": 2, "cid": "", "fid": "F"},
            {"id": "A5", "tid": "A", "loi": 5, "cid": "", "fid": "F"}])");
        // File order differs from the games' order in the league.
        TableRows::Reload(QuestTeamMatchupDataManager::Instance(), R"([
            {"id": "g3", "lid": "S", "o": 3, "w": 0, "f": false, "t": [{"id": "B", "loi": 0}, {"id": "Me", "loi": 0}]},
            {"id": "g1", "lid": "S", "o": 1, "w": 0, "f": false, "t": [{"id": "Me", "loi": 0}, {"id": "A", "loi": 0}]},
            {"id": "g2", "lid": "S", "o": 2, "w": 1, "f": true, "t": [{"id": "A", "loi": 0}, {"id": "B", "loi": 0}]},
            {"id": "g4", "lid": "S", "o": 4, "w": 0, "f": false, "t": [{"id": "B", "loi": 0}, {"id": "C", "loi": 0}]},
            {"id": "g5", "lid": "S", "o": 5, "w": 0, "f": false, "t": [{"id": "Me", "loi": 0}, {"id": "C", "loi": 0}]},
            {"id": "x1", "lid": "Other", "o": 1, "w": 0, "f": false, "t": [{"id": "Me", "loi": 0}, {"id": "B", "loi": 0}]}])");
    }
    void TearDown() override {
        QuestTeamMatchupDataManager::Instance().Unload();
        QuestTeamLoadoutDataManager::Instance().Unload();
        CharacterCategoryDataManager::Instance().Unload();
    }
    static Manager& Table() { return QuestTeamMatchupDataManager::Instance(); }
    Engine::Testing::World world;
};

TEST_F(Matchups, ThePlayersGamesComeInTheLeaguesSortOrder) {
    // The game number counts from 1 among the player's own games, not the league's: number 2 is
    // g3, since g2 is between A and B. The home team is the first entry of "t", which is Me in g1
    // and B in g3.
    const auto first = Table().GetPlayerMatchup("S", "Me", 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->matchupData->ID(), "g1");
    EXPECT_TRUE(first->isPlayerHomeTeam());
    EXPECT_EQ(first->opponent()->TeamID(), "A");
    const auto second = Table().GetPlayerMatchup("S", "Me", 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->matchupData->ID(), "g3");
    EXPECT_FALSE(second->isPlayerHomeTeam());
    EXPECT_EQ(second->opponent()->TeamID(), "B");
    // Me has three games in S (g1, g3, g5), so 4 is past the end. It would find a game if x1 of
    // the other league were counted. Zero lies below the first number and finds nothing either.
    EXPECT_FALSE(Table().GetPlayerMatchup("S", "Me", 4));
    EXPECT_FALSE(Table().GetPlayerMatchup("S", "Me", 0));
}

TEST_F(Matchups, ALoadoutIndexMissingFallsBackToTheNearestBelowOrTheFirst) {
    Engine::LogCapture log;
    auto& loadouts = QuestTeamLoadoutDataManager::Instance();
    EXPECT_EQ(loadouts.GetTeamLoadout("A", 2)->ID(), "A2");
    EXPECT_EQ(loadouts.GetTeamLoadout("A", 3)->ID(), "A2");
    EXPECT_TRUE(log.Contains("DATA ERROR: could not find quest team loadout index 3 for team 'A', using fallback: 2"));
    EXPECT_EQ(loadouts.GetTeamLoadout("A", 0)->ID(), "A1");
    EXPECT_EQ(loadouts.GetTeamLoadout("A", 9)->ID(), "A5");
    EXPECT_EQ(loadouts.GetTeamLoadout("Z", 0), nullptr);
    EXPECT_TRUE(log.Contains("could not find any quest team loadout for team 'Z'"));
    // The fallbacks above have already written to the capture, so it is emptied before the check
    // that a null costume logs nothing.
    log.Clear();
    EXPECT_EQ(loadouts.GetTeamLoadout("A", 1)->Costume(), nullptr);
    EXPECT_TRUE(log.lines.empty()) << "an empty costume id is no error";
}

TEST_F(Matchups, WinnerBits) {
    // The index wraps at the width of an int: 33 % 32 = 1, and bit 1 of 0b10 is set, while 32
    // wraps to bit 0, which is clear.
    EXPECT_EQ(Manager::GetWinnerFromBits(0b10, 33), 1) << "bit 33 is bit 1";
    EXPECT_EQ(Manager::GetWinnerFromBits(0b10, 32), 0);
    EXPECT_EQ(Manager::GetWinnerFromBits(int(0x80000000u), 31), 1) << "the sign bit";
    // The stream has a fixed seed, so the 200 draws do not depend on the time of the run. None of
    // them may come out as a mask without a set bit.
    Engine::RandomStream random(3);
    for (int i = 0; i < 200; ++i) {
        EXPECT_NE(Manager::GenerateWinnerBits(random), 0);
    }
}

TEST_F(Matchups, StandingsCountTheGamesUpToThePlayersNextOne) {
    // Two games played, the second lost; the game between others uses its final winner, the
    // unfinal one its bit (index 3 of the league: bit 3 set, so its second team wins).
    const std::vector<bool> wins = {true, false};
    // Traced in league order: g1 Me beats A; g2 is final with w 1, so B beats A; g3 is the
    // player's loss to B; g4 reads bit 3, so C beats B. The player's third game, g5, ends the
    // count before it adds anything.
    const auto records = Table().GetTeamWinLossRecords("S", "Me", 2, &wins, 0b1000);
    ASSERT_EQ(records.size(), 4u);
    // Looks a team up by id. The result -1, -1 cannot be a real record, so a missing team fails
    // the comparison instead of passing as 0-0.
    const auto of = [&records](const char* id) {
        for (const auto& r : records) {
            if (r.team && r.team->ID() == id) {
                return std::pair{r.wins, r.losses};
            }
        }
        return std::pair{-1, -1};
    };
    EXPECT_EQ(of("Me"), (std::pair{1, 1}));
    EXPECT_EQ(of("B"), (std::pair{2, 1})) << "won its final game and mine, lost by its bit";
    EXPECT_EQ(of("A"), (std::pair{0, 2}));
    EXPECT_EQ(of("C"), (std::pair{1, 0}));
    // The share decides before the number of wins: C with 1-0 has a full share and stands above B,
    // whose 2-1 is two thirds.
    EXPECT_EQ(records.front().team->ID(), "C") << "1-0 leads";
    // Nothing played: the first two games give their teams records, the third ends the scan.
    const auto none = Table().GetTeamWinLossRecords("S", "Me", 0, nullptr, 0);
    for (const auto& r : none) {
        EXPECT_EQ(r.total(), 0) << r.team->ID();
    }
    const auto grouped = Table().GetTeamWinLossRecordsByCategory("Conference", "S", "Me", 2, &wins, 0b1000);
    // A missing key gives size 0, which differs from each size expected below, so an absent group
    // is caught as well as one of the wrong size.
    const auto group = [&grouped](const char* id) {
        for (const auto& [key, list] : grouped) {
            if (key == id) {
                return list.size();
            }
        }
        return std::size_t(0);
    };
    EXPECT_EQ(group("Conf_W"), 2u);
    EXPECT_EQ(group("Conf_E"), 1u);
    EXPECT_EQ(group(""), 1u) << "a team without a conference";
}

// The conferences come in the order their first team stands, not by name; inside each, the
// standings order holds. Both games won: Me 2-0 (Conf_W), C 1-0 (none), B 1-2 (Conf_E), A 0-2.
TEST_F(Matchups, StandingsByConferenceKeepTheOrderTheirLeadersStand) {
    // Me and C both have a full share, and Me leads with two wins against one. That puts Conf_W
    // first, then C's empty key, then B's Conf_E.
    const std::vector<bool> wins = {true, true};
    const auto grouped = Table().GetTeamWinLossRecordsByCategory("Conference", "S", "Me", 2, &wins, 0b1000);
    std::vector<std::string> keys;
    for (const auto& [key, list] : grouped) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Conf_W", "", "Conf_E"}));
    ASSERT_EQ(grouped.front().second.size(), 2u);
    EXPECT_EQ(grouped.front().second[0].team->ID(), "Me");
    // A is last of the four overall but still appears in the first group, because a group's place
    // comes from its leader and not from its other members.
    EXPECT_EQ(grouped.front().second[1].team->ID(), "A");
    const auto& me = grouped.front().second[0];
    ASSERT_TRUE(me.GetTeamCategory(Link_Category::Conference));
    EXPECT_EQ(me.GetTeamCategory(Link_Category::Conference)->ID(), "Conf_W");
    EXPECT_FALSE(me.GetTeamCategory(Link_Category::Division));
    // The kind is compared, not the text: a name that is no kind finds no conference.
    const auto none = Table().GetTeamWinLossRecordsByCategory("conference", "S", "Me", 2, &wins, 0b1000);
    // With no category matched, the four teams fall together under the empty key, so no team drops
    // out of the standings.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none.front().first, "");
    EXPECT_EQ(none.front().second.size(), 4u);
}

// Registered but asked for before the manager finished registering: the feature is there, and the
// manager's lookup says it is too early; HasInstance asks quietly.
TEST(QuestTeamMatchupFeatureLookup, AskedBeforeTheFeaturesRegisteredTheLookupSaysSo) {
    using Orv::GameFeatures::GameFeatureManager;
    using Orv::GameFeatures::QuestTeamMatchupFeature;
    Engine::Testing::World world;
    EXPECT_FALSE(QuestTeamMatchupFeature::HasInstance());
    EXPECT_FALSE(QuestTeamMatchupFeature::Instance()) << "no manager, no feature";
    GameFeatureManager* manager = GameFeatureManager::Instance();
    ASSERT_TRUE(manager);
    ASSERT_FALSE(manager->IsInitialized());
    manager->RegisterFeature(std::make_unique<QuestTeamMatchupFeature>());
    Engine::LogCapture log;
    // The quiet check has to come before Instance(): the capture keeps its lines, so the warning
    // from Instance() would otherwise make the next expectation fail.
    EXPECT_TRUE(QuestTeamMatchupFeature::HasInstance());
    EXPECT_FALSE(log.Contains("trying to get GameFeature"));
    EXPECT_TRUE(QuestTeamMatchupFeature::Instance());
    EXPECT_TRUE(log.Contains("trying to get GameFeature before manager has been initialized!"));
}

TEST(WinLossRecords, OrderByShareThenWinsThenLosses) {
    using R = Manager::TeamWinLossRecord;
    // The team pointer is null in these records, so the comparison has to work from wins and
    // losses alone. A negative result means that the left record stands higher.
    const R twoZero{nullptr, 2, 0}, threeOne{nullptr, 3, 1}, twoTwo{nullptr, 2, 2}, oneOne{nullptr, 1, 1};
    // Shares are 2/2 = 1 against 3/4 = 0.75, so the record with fewer wins leads.
    EXPECT_LT(twoZero.CompareTo(threeOne), 0);
    EXPECT_LT(twoTwo.CompareTo(oneOne), 0) << "equal shares: more wins first";
    // A record without games has a zero total, so its share must come out as 0 rather than from a
    // division by that total.
    EXPECT_EQ(R{}.winPercent(), 0);
}

} // namespace
