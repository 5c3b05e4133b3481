// The PVP boards, battle log and milestone focus as the client reads them: bad rows skipped, the
// rank-delta cache and its eviction, the player's row by rank and user ID, the battle log's
// defender and read defaults and both "wrestlers" forms, the percentages and the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "events/pvp/PVPBoards.h"
#include "events/pvp/PVPScreens.h"
#include "session/pvp/QFBattleLog.h"
#include "session/pvp/QFLeaderboard.h"

namespace {

// Sets only the name and the rank, which is what the rank-delta test needs; the other members keep
// their defaults.
std::vector<QFLeaderboardEntry> Rows(const std::vector<std::pair<std::string, int>>& names) {
    std::vector<QFLeaderboardEntry> rows;
    for (const auto& [name, rank] : names) {
        QFLeaderboardEntry row;
        row.playername = name;
        row.rank = rank;
        rows.push_back(row);
    }
    return rows;
}

// The JSON text of a battle-log row, with the extra members.
std::string LogRow(const std::string& extra) {
    // The extra members go in just before the closing brace, so they must start with a comma. The
    // value of opponent_data is itself JSON written as text, hence the escaped quotes: it needs a
    // second parse, and holds one character.
    return R"({"win": true, "timestamp": "12/29/2026 10:00:00", "elo_delta": 16,
            "opponent_elo": 984, "current_elo": 1016, "opponent_name": "Alder", "opponent_league_id": "L",
            "opponent_talent": 40, "opponent_id": "p1",
            "opponent_data": "[{\"ID\": \"Character_1\", \"level\": 3, \"cards\": [\"Ability_1\", 1]}]")" +
           extra + "}";
}

// Of the seven rows only a and c survive. Row a has no alliance name and is kept, so that member
// is optional, while a missing rank, as in row d, drops the row.
TEST(PVPBoards, ABoardKeepsItsReadableRowsAndNoLbMeansNoBoard) {
    Engine::Testing::World world;
    const auto payload = Engine::Json::Parse(R"({"my_rank": 2, "lb": [
        {"name": "a", "rank": 1, "elo": 1100, "league": "L", "user_id": "u1"},
        {"name": "b", "rank": "second", "elo": 1000, "league": "L"},
        null,
        {"name": "c", "rank": 2, "elo": 990, "league": "L", "user_id": "u3", "alliance_name": "F"},
        {"name": "d", "elo": 900, "league": "L"},
        {"name": null, "rank": 3, "elo": 980, "league": "L", "user_id": "u5"},
        {"name": "e", "rank": 3, "elo": 970, "league": null, "user_id": "u6"}]})");
    const auto board = PVPBoards::ParseLeaderboardPayload(&payload);
    ASSERT_TRUE(board);
    ASSERT_EQ(board->leaderboard.size(), 2u)
        << "a row without a number rank, a null name or league is skipped";
    EXPECT_EQ(board->leaderboard[1].alliancename, "F");
    EXPECT_EQ(board->myrank, 2);
    // The player's row is the one ranked myrank; a user ID that differs does not count.
    ASSERT_TRUE(board->MyRow("u3"));
    EXPECT_EQ(board->MyRow("u3")->playername, "c");
    // The row of u1 has rank 1 while my_rank is 2, and the row ranked 2 belongs to u3. Rank and
    // user ID must agree, so no row is returned.
    EXPECT_FALSE(board->MyRow("u1"));

    // A missing list and a null one both mean no board, which callers must tell apart from a board
    // with no rows.
    for (const char* none : {R"({"my_rank": 1})", R"({"my_rank": 1, "lb": null})"}) {
        const auto empty = Engine::Json::Parse(none);
        EXPECT_FALSE(PVPBoards::ParseLeaderboardPayload(&empty)) << none;
    }
    // A row that is no record is skipped like any unreadable row; its neighbours stay.
    const auto oddRows = Engine::Json::Parse(R"({"my_rank": 1, "lb": [
        {"name": "a", "rank": 1, "elo": 1100, "league": "L"}, 7, "b", [],
        {"name": "c", "rank": 2, "elo": 990, "league": "L"}]})");
    const auto kept = PVPBoards::ParseLeaderboardPayload(&oddRows);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->leaderboard.size(), 2u);
    EXPECT_EQ(kept->leaderboard[0].playername, "a");
    EXPECT_EQ(kept->leaderboard[1].playername, "c");

    // An empty list still makes a board. It has no row for the player, so MyRow must cope with an
    // empty leaderboard.
    const auto emptyList = Engine::Json::Parse(R"({"my_rank": 0, "lb": []})");
    const auto noRows = PVPBoards::ParseLeaderboardPayload(&emptyList);
    ASSERT_TRUE(noRows);
    EXPECT_TRUE(noRows->leaderboard.empty());
    EXPECT_FALSE(noRows->MyRow());
}

// The delta is the current rank less the first one seen, so a positive value means the player has
// dropped. From 4 to 7 gives 3, from 5 to 2 gives -3, and a later 9 gives 9 - 4 = 5, not 9 - 7 =
// 2.
TEST(PVPBoards, RankDeltasCompareWithTheFirstRankSeenAndTheOldestNamesGoFirst) {
    // The cache is shared by the whole process, so it is emptied before and after to keep other
    // names out of the counts.
    PVPLeaderboardCache::Clear();
    auto first = Rows({{"a", 4}, {"b", 5}});
    PVPLeaderboardCache::ApplyRankDelta(first);
    EXPECT_EQ(first[0].rankpointdelta, 0);
    auto later = Rows({{"a", 7}, {"b", 2}});
    PVPLeaderboardCache::ApplyRankDelta(later);
    EXPECT_EQ(later[0].rankpointdelta, 3);
    EXPECT_EQ(later[1].rankpointdelta, -3);
    auto again = Rows({{"a", 9}});
    PVPLeaderboardCache::ApplyRankDelta(again);
    EXPECT_EQ(again[0].rankpointdelta, 5) << "the first rank seen stays the reference";

    PVPLeaderboardCache::Clear();
    std::vector<std::pair<std::string, int>> names;
    // The 995 names and the 10 arrivals make 1005, five over the 1000 the cache keeps, so the five
    // oldest, n0 to n4, are dropped.
    for (int i = 0; i < 995; ++i) {
        names.emplace_back("n" + std::to_string(i), i + 1);
    }
    auto full = Rows(names);
    PVPLeaderboardCache::ApplyRankDelta(full);
    std::vector<std::pair<std::string, int>> fresh;
    for (int i = 0; i < 10; ++i) {
        fresh.emplace_back("new" + std::to_string(i), i + 1);
    }
    auto arrivals = Rows(fresh);
    PVPLeaderboardCache::ApplyRankDelta(arrivals);
    EXPECT_EQ(PVPLeaderboardCache::Size(), 1000u);
    // The probe straddles the eviction edge: n4 is the last name dropped and n5 the first kept. n5
    // was first seen at rank 6, so its delta is 50 - 6 = 44. n0 and n4 enter the full cache again
    // in this same call, so n5 must not be pushed out before its own delta is worked out.
    auto probe = Rows({{"n0", 50}, {"n4", 50}, {"n5", 50}});
    PVPLeaderboardCache::ApplyRankDelta(probe);
    EXPECT_EQ(probe[0].rankpointdelta, 0) << "n0 was evicted, so it is new again";
    EXPECT_EQ(probe[1].rankpointdelta, 0);
    EXPECT_EQ(probe[2].rankpointdelta, 44) << "n5 was kept";
    PVPLeaderboardCache::Clear();
}

// Without a "defender" member, a non-empty revenge_id makes the player the defender; null and an
// empty text do not. An explicit value wins over that, as the third case shows. A row without
// "read" counts as read.
TEST(PVPBoards, BattleLogRowsReadTheirDefaultsAndABadRowKeepsNothing) {
    Engine::Testing::World world;
    const struct {
        std::string extra;
        bool defender;
        bool read;
        std::vector<std::string> wrestlers;
        // Cases that leave out the last two members expect talent 0 and no league name.
        int talent = 0;
        const char* league = "";
    } cases[] = {
        {R"(, "revenge_id": null)", false, true, {}},
        {R"(, "revenge_id": "r1")", true, true, {}},
        {R"(, "revenge_id": "r1", "defender": false, "read": false)", false, false, {}},
        {R"(, "revenge_id": "", "wrestlers": "[\"a\",\"b\"]")", false, true, {"a", "b"}},
        {R"(, "revenge_id": "", "wrestlers": ["a", "b"])", false, true, {"a", "b"}},
        // The player's talent is read only with a league: alone it reads 0.
        {R"(, "revenge_id": "", "total_player_talent": 3200)", false, true, {}, 0},
        {R"(, "revenge_id": "", "my_league_id": "L2")", false, true, {}, 0, "L2"},
        {R"(, "revenge_id": "", "my_league_id": "L4", "total_player_talent": "75")",
         false,
         true,
         {},
         75,
         "L4"},
    };
    for (const auto& c : cases) {
        // A row arrives as a JSON value holding text, not as an object, so it is wrapped that way
        // here.
        const auto row = PVPBoards::ParseBattleLogRow(Engine::Json::Value(LogRow(c.extra)));
        EXPECT_EQ(row->totalplayertalent, c.talent) << c.extra;
        EXPECT_EQ(row->currentLeagueName, c.league) << c.extra;
        EXPECT_EQ(row->defender, c.defender) << c.extra;
        EXPECT_EQ(row->read, c.read) << c.extra;
        // The wrestlers are optional; an absent list is compared as an empty one.
        EXPECT_EQ(row->wrestlers.value_or(std::vector<std::string>{}), c.wrestlers) << c.extra;
        ASSERT_TRUE(row->opponent);
        EXPECT_EQ(row->opponent->numCharacters, 1);
    }
    Engine::Json::Array rows;
    rows.emplace_back(LogRow(R"(, "revenge_id": null)"));
    // A null revenge_id makes the player the attacker, so the row counts as offence.
    ASSERT_EQ(PVPBoards::Count(PVPBoards::ParseBattleLog(rows).get()).offence, 1);
    rows.emplace_back("not json");
    // One bad row fails the whole log, unlike the leaderboard, which skips it. Each bad row is
    // removed before the next is added, so each kind is tried alone beside a good row.
    EXPECT_ANY_THROW(PVPBoards::ParseBattleLog(rows));
    rows.pop_back();
    rows.emplace_back(R"({"win": true})");
    EXPECT_ANY_THROW(PVPBoards::ParseBattleLog(rows)) << "a row without its required keys";
    rows.pop_back();
    rows.emplace_back(Engine::Json::Object());
    EXPECT_ANY_THROW(PVPBoards::ParseBattleLog(rows)) << "a row that is no text";
    // Entries is unset here, so callers must check it before walking the rows.
    EXPECT_FALSE(PVPBoards::ParseBattleLog(Engine::Json::Array())->Entries)
        << "an empty reply has no row list";
}

// One win in eight is 12.5 percent and rounds to the even 12, while 87.5 rounds to 88, so the two
// still make 100. Rounding halves up would give 13 and 88. With no games both are 0, the one case
// that does not add up to 100.
TEST(PVPBoards, PercentagesRoundHalvesToEvenAndMakeUpAHundred) {
    const struct {
        int wins, losses, win, loss;
    } cases[] = {{1, 7, 12, 88}, {3, 1, 75, 25}, {0, 0, 0, 0},  {1, 1, 50, 50},
                 {5, 3, 62, 38}, {7, 1, 88, 12}, {2, 0, 100, 0}};
    for (const auto& c : cases) {
        const auto p = PVPBoards::WinLossPercents(c.wins, c.losses);
        EXPECT_EQ(p.win, c.win) << c.wins << "/" << c.losses;
        EXPECT_EQ(p.loss, c.loss) << c.wins << "/" << c.losses;
    }
    EXPECT_EQ(PVPBattleLogTileScript::DeltaText(12), "+12");
    EXPECT_EQ(PVPBattleLogTileScript::DeltaText(0), "0") << "no change reads as a plain 0";
    EXPECT_EQ(PVPBattleLogTileScript::DeltaText(-5), "-5");
}

// The unclaimed numbers are indices into fame. With 250, indices 0 and 1 are reached, so the next
// is 2. The unclaimed list need not be sorted: {2, 0} focuses on 0.
TEST(PVPBoards, TheMilestoneFocusIsTheLowestUnclaimedElseTheNextElseNone) {
    const std::vector<int> fame = {100, 200, 300};
    const struct {
        int have;
        std::vector<int> unclaimed;
        int focus;
    } cases[] = {
        {250, {1}, 1},    // 0 claimed, 1 waiting
        {250, {}, 2},     // all reached claimed: the next to reach
        {350, {}, -1},    // beyond the last, all claimed: none
        {350, {2, 0}, 0}, // the lowest waiting
        {50, {}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PVPMilestoneRewardController::FocusIndex(fame, c.have, c.unclaimed), c.focus) << c.have;
    }
}

} // namespace
