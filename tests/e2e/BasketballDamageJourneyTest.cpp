// scripts/journeys/basketball-damage.txt: the season won, its last game opens the showcase's
// exhibition. There the opponent's defenders answer the user's moves with abilities that draw
// their own line of the board, and on defence the user's player fires its own ability, picks a row
// and confirms; each ability's damage destroys every block of its line, once, in the line's order,
// and the board drops what stood above into the hole. The same seed plays the same match again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "BasketballRunData.h"
#include "JourneyRun.h"
#include "PictureTexts.h"
#include "devserver/CampaignRecord.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::IndexOf;
using Engine::Json::Object;
using Cell = std::pair<int, int>;

// The last-possession game of the season's tests at 80-80, played from 56 s before the end (three
// possessions of three moves) with the set's own last-play shots; the user's bar starts empty on
// offence and half full on defence. extra adds parameters of the set.
void PrepareMatchData(const fs::path& data, const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<std::pair<std::string, std::string>> changed = {{"GameClockTotalSeconds", "56"},
                                                                {"OffenseBarStartingPercent", "0"},
                                                                {"DefenseBarStartingPercent", "50"},
                                                                {"DefenseBarDeviationPercent", "0"}};
    changed.insert(changed.end(), extra.begin(), extra.end());
    for (const auto& param : E2e::Basketball::LastPossessionParams(0)) {
        const bool replaced = std::any_of(changed.begin(), changed.end(), [&param](const auto& change) {
            return change.first == param.first;
        });
        if (!replaced && param.first != "LastPlayBasicAbilityIDs") {
            params.push_back(param);
        }
    }
    params.insert(params.end(), changed.begin(), changed.end());
    E2e::Basketball::PrepareMatchData(data, "Collapse4", {"BasicAbilityIDs", "LastPlay"}, params);
}

// The season's three games won, recorded as the devserver records a won match: the last opens
// the showcase.
void WinTheSeason(Testing::TestDevserver& server, const Devserver::ServerOptions& options,
                  const std::string& player) {
    for (const char* quest : {"Q_BB_01", "Q_BB_02", "Q_BB_03"}) {
        Devserver::RaceResult won;
        won.leagueId = "BB_Season";
        won.questId = quest;
        won.stars = 3;
        won.win = true;
        won.stats = Object{{"playerScore", 90}, {"opponentScore", 80}};
        won.wholeStats = true;
        Devserver::Campaign::RecordRace(server.Store(), options, player, won);
    }
}

// A fresh player whose first player (a red one) has learnt the move and equipped it after its
// shot, on the match's data copy; on gets the client's options for that copy. extra adds
// parameters of the match's set.
std::string FirstPlayerTaught(E2e::JourneyRun& run, const std::string& move, std::string* on,
                              const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    const E2e::Basketball::DataCopies copies = E2e::Basketball::CopyData(run);
    for (const fs::path& data : {copies.home, copies.match}) {
        E2e::Basketball::TeachMove(data, "Character_1", move);
    }
    PrepareMatchData(copies.match, extra);
    *on = "--developer --settings '" + (copies.match / "settings").string() + "'";
    const std::string player = E2e::Basketball::FirstRunOnHome(run, copies.home, copies.match);
    run.options.dataDir = copies.match;
    return player;
}

// The script class the ability's trigger-script row names in the sample data.
std::string ScriptOf(const std::string& ability) {
    std::string trigger;
    const Engine::Json::Value abilities = E2e::BlueprintTable("db_Ability.json");
    for (const auto& row : abilities.as_array()) {
        if (row.as_object().at("ID").as_string() == ability) {
            trigger = std::string(row.as_object().at("b4").as_string());
        }
    }
    const Engine::Json::Value triggers = E2e::BlueprintTable("db_AbilityTriggerScript.json");
    for (const auto& row : triggers.as_array()) {
        if (row.as_object().at("ID").as_string() == trigger) {
            return std::string(row.as_object().at("a0").as_string());
        }
    }
    return "no trigger row for " + ability;
}

// The cells a damage line names, in its order.
std::vector<Cell> CellsOf(const std::string& line) {
    std::vector<Cell> cells;
    const std::string list = E2e::ValueOf(line, "cells");
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = std::min(list.find(';', at), list.size());
        const std::string cell = list.substr(at, end - at);
        const std::size_t comma = cell.find(',');
        if (comma != std::string::npos) {
            cells.emplace_back(std::stoi(cell.substr(0, comma)), std::stoi(cell.substr(comma + 1)));
        }
        at = end + 1;
    }
    return cells;
}

std::vector<Cell> Column(int column, int rows) {
    std::vector<Cell> cells;
    for (int row = 0; row < rows; ++row) {
        cells.emplace_back(column, row);
    }
    return cells;
}

std::vector<Cell> Row(int row, int columns) {
    std::vector<Cell> cells;
    for (int column = 0; column < columns; ++column) {
        cells.emplace_back(column, row);
    }
    return cells;
}

// The rows of letters of a grid line, top row first.
std::vector<std::string> GridRows(const std::string& line) {
    std::vector<std::string> rows;
    const std::string picture = line.substr(line.rfind(' ') + 1);
    for (std::size_t at = 0; at <= picture.size();) {
        const std::size_t end = std::min(picture.find('/', at), picture.size());
        rows.push_back(picture.substr(at, end - at));
        at = end + 1;
    }
    return rows;
}

// The last line before `before` that starts with prefix; lines.size() when there is none.
std::size_t LastBefore(const std::vector<std::string>& lines, const std::string& prefix, std::size_t before) {
    std::size_t found = lines.size();
    for (std::size_t i = 0; i < before && i < lines.size(); ++i) {
        if (lines[i].starts_with(prefix)) {
            found = i;
        }
    }
    return found;
}

// Each cell the damage line at `damage` names held one of `letters` on the last board logged
// before the move was used at `used`.
void ExpectDestroyedHeld(const std::vector<std::string>& lines, std::size_t used, std::size_t damage,
                         const std::string& letters) {
    const std::size_t board = LastBefore(lines, "board basketball grid turn=", used);
    ASSERT_LT(board, lines.size());
    const std::vector<std::string> rows = GridRows(lines[board]);
    for (const auto& [column, row] : CellsOf(lines[damage])) {
        ASSERT_LT(std::size_t(row), rows.size());
        ASSERT_LT(std::size_t(column), rows[std::size_t(row)].size());
        EXPECT_NE(letters.find(rows[std::size_t(row)][std::size_t(column)]), std::string::npos)
            << column << "," << row << " " << lines[board];
    }
}

TEST(BasketballDamageJourney, TheDefendersDrawnLinesAndThePlayersPickedRowAreClearedFromTheBoard) {
    E2e::JourneyRun run("quillfen-basketball-damage", 300);
    std::string on;
    const std::string player = FirstPlayerTaught(run, "BB_PickRow", &on);
    ASSERT_FALSE(player.empty());
    Testing::TestDevserver server(run.options);
    WinTheSeason(server, run.options, player);

    const fs::path log = run.scratch.path() / "detailed.log";
    std::vector<std::vector<std::string>> damage(2);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        const E2e::RunResult played = run.Play(
            server.Url(), E2e::JourneyRun::Script("basketball-damage.txt"),
            on + (pass == 0 ? " --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'"
                            : std::string()));
        ASSERT_EQ(played.status, 0) << played.out;
        const auto lines = Testing::SplitLines(played.out);
        if (pass == 0) {
            E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
            for (const std::string& forbidden :
                 E2e::ForbiddenTexts(E2e::ReadPictureRecordsFrom(log.string()))) {
                ADD_FAILURE() << forbidden;
            }
            E2e::ExpectPictured(run.pictures, {"ability-help", "basketball-turn-2", "basketball-end"});
        }
        const std::size_t start = IndexOf(lines, "board basketball start level=0 seed=7 cols=");
        ASSERT_LT(start, lines.size()) << played.out;
        const int columns = std::stoi(E2e::ValueOf(lines[start], "cols"));
        const int rows = std::stoi(E2e::ValueOf(lines[start], "rows"));

        const std::size_t offence = IndexOf(lines, "basketball turn 1 offense ");
        const std::size_t drive = IndexOf(lines, "basketball ability BB_ColumnBurst opponent:");
        const std::size_t column = IndexOf(lines, "basketball damage BB_ColumnBurst opponent:");
        const std::size_t defence = IndexOf(lines, "basketball turn 2 defense ");
        const std::size_t sweep = IndexOf(lines, "basketball ability BB_PickRow user:0 ");
        const std::size_t help = IndexOf(lines, "ability-help shown Row Sweep count=1");
        const std::size_t picked = IndexOf(lines, "basketball damage BB_PickRow user:0 ");
        const std::size_t last = IndexOf(lines, "basketball turn 3 offense ");
        const std::size_t row = IndexOf(lines, "basketball damage BB_RowBurst opponent:");
        const std::size_t result = IndexOf(lines, "basketball result ");
        ASSERT_LT(result, lines.size()) << played.out;
        const std::size_t order[] = {offence, drive, column, defence, sweep, help, picked, last, row, result};
        for (std::size_t i = 1; i < std::size(order); ++i) {
            EXPECT_LT(order[i - 1], order[i]) << "step " << i << " of the match comes after the one before";
        }
        // A board ability scores nothing, is never missed, and the defender firing one is the
        // user's shooter's.
        for (const std::size_t used : {drive, sweep}) {
            EXPECT_NE(lines[used].find(" chance=1.000 roll=- make pts=0"), std::string::npos) << lines[used];
        }
        EXPECT_EQ(E2e::ValueOf(lines[offence], "shooter"), "user:2") << lines[offence];
        EXPECT_NE(lines[drive].find(" opponent:2 "), std::string::npos) << lines[drive];

        // Each damage names the script its ability's row names and destroys a whole line of a
        // board without blocked cells, once each, in the line's order.
        const auto expectLine = [&](std::size_t at, const char* ability, const std::vector<Cell>& line) {
            ASSERT_LT(at, lines.size());
            EXPECT_EQ(E2e::ValueOf(lines[at], "script"), ScriptOf(ability)) << lines[at];
            EXPECT_EQ(CellsOf(lines[at]), line) << lines[at];
            EXPECT_EQ(E2e::ValueOf(lines[at], "destroyed"), std::to_string(line.size())) << lines[at];
        };
        const std::vector<Cell> drawnColumn = CellsOf(lines[column]);
        ASSERT_FALSE(drawnColumn.empty()) << lines[column];
        expectLine(column, "BB_ColumnBurst", Column(drawnColumn.front().first, rows));
        // The picked row is the tapped cell's (column 4, row 4).
        expectLine(picked, "BB_PickRow", Row(4, columns));
        const std::vector<Cell> drawnRow = CellsOf(lines[row]);
        ASSERT_FALSE(drawnRow.empty()) << lines[row];
        expectLine(row, "BB_RowBurst", Row(drawnRow.front().second, columns));

        // The picked row is gone: the rows above it dropped one place, those below stayed.
        const std::size_t before = LastBefore(lines, "board basketball grid turn=", sweep);
        const std::size_t after = IndexOf(lines, "board basketball grid turn=", last);
        ASSERT_LT(after, lines.size()) << played.out;
        const std::vector<std::string> was = GridRows(lines[before]);
        const std::vector<std::string> is = GridRows(lines[after]);
        ASSERT_EQ(was.size(), std::size_t(rows));
        ASSERT_EQ(is.size(), std::size_t(rows));
        for (int r = 0; r < rows; ++r) {
            if (r < 4) {
                EXPECT_EQ(is[std::size_t(r + 1)], was[std::size_t(r)]) << "row " << r << " dropped one place";
            } else if (r > 4) {
                EXPECT_EQ(is[std::size_t(r)], was[std::size_t(r)]) << "row " << r << " stayed";
            }
        }

        // Nobody scored on the played possessions: the tie of the plan is the result, a defeat.
        EXPECT_EQ(lines[result], "basketball result lose 80-80 played=1");
        const Object record = Devserver::Campaign::Load(server.Store(), run.options, player);
        const auto& quest =
            record.at("difficulties").at("0").at("BB_Showcase").at("quests").at("Q_BB_04").as_object();
        EXPECT_EQ(quest.at("played"), pass + 1);
        EXPECT_EQ(quest.at("stats"), (Object{{"playerScore", 80}, {"opponentScore", 80}}));
        for (const std::size_t at : {start, column, picked, row}) {
            damage[std::size_t(pass)].push_back(lines[at]);
        }
    }
    EXPECT_EQ(damage[0], damage[1]) << "the same seed draws the same lines";
}

// Every pick move, fired on the user's defence by the user's first player, taught it for a fresh
// player: the selection help opens for the move, and the confirmed pick destroys exactly the cells
// it selected.
TEST(BasketballDamageJourney, EachPickMoveDestroysWhatItsPlayerPicked) {
    struct Case {
        const char* move;
        const char* help;
        std::vector<Cell> picks;
        std::vector<Cell> destroyed;
    };
    // The board at the pick: row 4 reads YRYBBPBGG.
    const Case cases[] = {
        // One pick places a 2x2 area at the tapped cell.
        {"BB_PickArea", "Box Out count=1", {{4, 4}}, {{4, 4}, {5, 4}, {4, 5}, {5, 5}}},
        {"BB_PickGems", "count=3", {{0, 4}, {1, 4}, {2, 4}}, {{0, 4}, {1, 4}, {2, 4}}},
        // Blue only: the yellow tap selects nothing.
        {"BB_PickColour", "count=3", {{4, 4}, {2, 4}, {3, 4}, {6, 4}}, {{4, 4}, {3, 4}, {6, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        E2e::JourneyRun run(std::string("quillfen-basketball-pick-") + c.move, 300);
        std::string on;
        const std::string player = FirstPlayerTaught(run, c.move, &on);
        ASSERT_FALSE(player.empty());
        Testing::TestDevserver server(run.options);
        WinTheSeason(server, run.options, player);

        std::string picks;
        for (const auto& [column, row] : c.picks) {
            picks += (picks.empty() ? "" : "\n") + ("cell " + std::to_string(column) + " " + std::to_string(row));
        }
        const fs::path script = E2e::ScriptWith(run.scratch.path(), "basketball-damage-pick.txt",
                                                {{"{charge}", "cell 0 7"}, {"{move}", c.move}, {"{picks}", picks}});
        const E2e::RunResult played = run.Play(server.Url(), script, on);
        ASSERT_EQ(played.status, 0) << played.out;
        const auto lines = Testing::SplitLines(played.out);
        const std::size_t used = IndexOf(lines, std::string("basketball ability ") + c.move + " user:0 ");
        const std::size_t help = IndexOf(lines, "ability-help shown ", used);
        const std::size_t damage = IndexOf(lines, std::string("basketball damage ") + c.move + " user:0 ", help);
        ASSERT_LT(damage, lines.size()) << played.out;
        EXPECT_TRUE(lines[help].ends_with(c.help)) << lines[help];
        EXPECT_EQ(E2e::ValueOf(lines[damage], "script"), ScriptOf(c.move)) << lines[damage];
        EXPECT_EQ(CellsOf(lines[damage]), c.destroyed) << lines[damage];
        EXPECT_EQ(E2e::ValueOf(lines[damage], "destroyed"), std::to_string(c.destroyed.size())) << lines[damage];
    }
}

// A move fired while the board holds nothing of the kind it takes (the exhibition's board has no
// power piece, and its opponents, playing their own moves, place no gems): a pick opens no
// selection help that could never be confirmed, a drawn burst draws nothing, nothing is destroyed
// and the match goes on to the user's possession.
TEST(BasketballDamageJourney, AMoveWithNothingOfItsKindOnTheBoardDestroysNothingAndTheMatchGoesOn) {
    for (const char* move : {"BB_PickPower", "BB_PickRival", "BB_PowerBurst", "BB_RivalBurst"}) {
        SCOPED_TRACE(move);
        E2e::JourneyRun run(std::string("quillfen-basketball-nothing-") + move, 300);
        std::string on;
        const std::string player = FirstPlayerTaught(run, move, &on);
        ASSERT_FALSE(player.empty());
        Testing::TestDevserver server(run.options);
        WinTheSeason(server, run.options, player);

        const fs::path script = E2e::ScriptWith(run.scratch.path(), "basketball-damage-nothing.txt",
                                                {{"{charge}", "cell 0 7"}, {"{move}", move}});
        const E2e::RunResult played = run.Play(server.Url(), script, on);
        ASSERT_EQ(played.status, 0) << played.out;
        const auto lines = Testing::SplitLines(played.out);
        const std::size_t used = IndexOf(lines, std::string("basketball ability ") + move + " user:0 ");
        const std::size_t damage = IndexOf(lines, std::string("basketball damage ") + move + " user:0 ", used);
        const std::size_t next = IndexOf(lines, "basketball turn 3 offense ", damage);
        ASSERT_LT(next, lines.size()) << played.out;
        EXPECT_EQ(IndexOf(lines, "ability-help shown ", used), lines.size()) << "no choice opened";
        EXPECT_EQ(E2e::ValueOf(lines[damage], "script"), ScriptOf(move)) << lines[damage];
        EXPECT_EQ(E2e::ValueOf(lines[damage], "destroyed"), "0") << lines[damage];
        EXPECT_EQ(E2e::ValueOf(lines[damage], "cells"), "-") << lines[damage];
    }
}

// On a set whose opponents place their character gems (and play no moves of their own), the user's
// first player fires a move that takes character gems: the pick takes the gem tapped, the drawn
// burst draws its count of them. Only cells that held a character gem just before are destroyed.
TEST(BasketballDamageJourney, RivalGemMovesDestroyTheCharacterGemsOnTheBoard) {
    // The user's possession: three red taps that charge the first player (the first drops the gem
    // at 4,2 two rows), then on defence two reds beside the gems finish the charge.
    const std::string offence = "cell 4 6\n"
                                "until \"board basketball move 1 \" 30\n"
                                "until \"board basketball grid turn=1\" 30\n"
                                "cell 8 2\n"
                                "until \"board basketball move 2 \" 30\n"
                                "until \"board basketball grid turn=2\" 30\n"
                                "cell 0 0\n"
                                "until \"board basketball move 3 \" 30";
    const std::string charge = "cell 0 7";
    struct Case {
        const char* move;
        std::string picks;
        std::vector<Cell> destroyed;
    };
    const Case cases[] = {
        // The board at the move: the two gems stand at 3,4 and 4,4 (row 4 reads YRGooPBGG).
        {"BB_PickRival", "until \"ability-help shown\" 30\ncell 3 4\ncell 4 4\ntap \"Confirm\"", {{3, 4}, {4, 4}}},
        {"BB_RivalBurst", "", {{4, 4}, {3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        E2e::JourneyRun run(std::string("quillfen-basketball-rival-") + c.move, 300);
        std::string on;
        const std::string player = FirstPlayerTaught(run, c.move, &on, {{"UseOpponentActiveAbilities", "false"}});
        ASSERT_FALSE(player.empty());
        Testing::TestDevserver server(run.options);
        WinTheSeason(server, run.options, player);

        const fs::path script = E2e::ScriptWith(run.scratch.path(), "basketball-damage-rival.txt",
                                                {{"{offence}", offence}, {"{charge}", charge}, {"{move}", c.move},
                                                 {"{picks}", c.picks}});
        const E2e::RunResult played = run.Play(server.Url(), script, on);
        ASSERT_EQ(played.status, 0) << played.out;
        const auto lines = Testing::SplitLines(played.out);
        const std::size_t used = IndexOf(lines, std::string("basketball ability ") + c.move + " user:0 ");
        const std::size_t damage = IndexOf(lines, std::string("basketball damage ") + c.move + " user:0 ", used);
        ASSERT_LT(damage, lines.size()) << played.out;
        EXPECT_EQ(E2e::ValueOf(lines[damage], "script"), ScriptOf(c.move)) << lines[damage];
        EXPECT_EQ(CellsOf(lines[damage]), c.destroyed) << lines[damage];
        EXPECT_EQ(E2e::ValueOf(lines[damage], "destroyed"), std::to_string(c.destroyed.size())) << lines[damage];
        // Each destroyed cell held a character gem on the board the move was fired on.
        ExpectDestroyedHeld(lines, used, damage, "o");
    }
}

// On the set of the rival test (its opponents play no moves of their own), the user's taps charge
// the first player and, on defence, one of them clears a group big enough for a power piece; the
// first player then fires a move that takes power pieces: the pick takes the piece tapped, the
// drawn burst draws it. Only cells that held a power piece just before are destroyed.
TEST(BasketballDamageJourney, PowerPieceMovesDestroyThePieceTheUsersTapMade) {
    const std::string offence = "cell 8 2\n"
                                "until \"board basketball move 1 \" 30\n"
                                "until \"board basketball grid turn=1\" 30\n"
                                "cell 2 5\n"
                                "until \"board basketball move 2 \" 30\n"
                                "until \"board basketball grid turn=2\" 30\n"
                                "cell 0 7\n"
                                "until \"board basketball move 3 \" 30";
    // A red group of five: the piece and the rest of the charge.
    const std::string charge = "until \"board basketball grid turn=3\" 30\n"
                               "cell 0 2\n"
                               "until \"board basketball move 4 \" 30\n"
                               "until \"board basketball grid turn=4\" 30";
    struct Case {
        const char* move;
        std::string picks;
        std::vector<Cell> destroyed;
    };
    const Case cases[] = {
        // The piece is made in the tapped cell, 0,2, and drops a row as the board refills.
        {"BB_PowerBurst", "", {{0, 3}}},
        // It takes two picks: with one piece on the board, the player confirms the short pick.
        {"BB_PickPower",
         "until \"ability-help shown\" 30\ncell 0 3\ntap \"Confirm\"\nuntil \"Use the ability anyway?\" 30\ntap \"Yes\"",
         {{0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        E2e::JourneyRun run(std::string("quillfen-basketball-power-") + c.move, 300);
        std::string on;
        const std::string player = FirstPlayerTaught(run, c.move, &on, {{"UseOpponentActiveAbilities", "false"}});
        ASSERT_FALSE(player.empty());
        Testing::TestDevserver server(run.options);
        WinTheSeason(server, run.options, player);

        const fs::path script = E2e::ScriptWith(run.scratch.path(), "basketball-damage-power.txt",
                                                {{"{offence}", offence}, {"{charge}", charge}, {"{move}", c.move},
                                                 {"{picks}", c.picks}});
        const E2e::RunResult played = run.Play(server.Url(), script, on);
        ASSERT_EQ(played.status, 0) << played.out;
        const auto lines = Testing::SplitLines(played.out);
        const std::size_t defence = IndexOf(lines, "basketball turn 2 defense ");
        const std::size_t used = IndexOf(lines, std::string("basketball ability ") + c.move + " user:0 ", defence);
        const std::size_t damage = IndexOf(lines, std::string("basketball damage ") + c.move + " user:0 ", used);
        ASSERT_LT(damage, lines.size()) << played.out;
        // The board's own rule for a big group made the piece, on the user's tap before the move.
        const std::size_t made = IndexOf(lines, "board level piece ", defence);
        EXPECT_LT(made, used) << played.out;
        EXPECT_EQ(E2e::ValueOf(lines[damage], "script"), ScriptOf(c.move)) << lines[damage];
        EXPECT_EQ(CellsOf(lines[damage]), c.destroyed) << lines[damage];
        EXPECT_EQ(E2e::ValueOf(lines[damage], "destroyed"), std::to_string(c.destroyed.size())) << lines[damage];
        // Each destroyed cell held a power piece on the board the move was fired on.
        ExpectDestroyedHeld(lines, used, damage, "vhac");
    }
}

} // namespace
