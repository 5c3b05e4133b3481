// scripts/journeys/basketball-play.txt: after game 1 is won (scripts/journeys/basketball-sim.txt),
// game 2 is simulated up to 24 s before its end and the last possession is played on the board:
// one tap, its gems' value fills the action bar, the shot is rolled on the fill and scores on a
// make, and the devserver stores the match as the client ended it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BasketballRunData.h"
#include "JourneyRun.h"
#include "PictureTexts.h"
#include "devserver/CampaignRecord.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::CountOf;
using E2e::IndexOf;
using Engine::Json::Object;
using Engine::Json::Value;

// Game 1 (set "Collapse2") is simulated whole as in the simulated run; game 2 (set "Collapse")
// is simulated to 24 s before the end and its last possession played: one move, the bar starting
// empty, no shot clock.
void PrepareMatchData(const fs::path& data) {
    E2e::Basketball::PrepareMatchData(data, "Collapse", {"BasicAbilityIDs", "LastPlay"},
                                      {
                                          {"UseSinglePossessionGamePlay", "true"},
                                          {"KeyMomentsToPlay", "2856:Offense:24"},
                                          {"PointsPerSecond", ".030, .035"},
                                          {"UseTurnCount", "true"},
                                          {"TurnCount", "1"},
                                          {"UseShotClock", "false"},
                                          {"UseActionBarStartingPercentFromStats", "true"},
                                          {"OffenseBarStartingPercent", "0"},
                                          {"OffenseBarDeviationPercent", "0"}});
}

std::string After(const std::string& line, const std::string& prefix) {
    return line.substr(prefix.size());
}

TEST(BasketballPlayJourney, TheLastPossessionIsPlayedOnTheBoardAndItsShotDecidesTheStoredResult) {
    E2e::JourneyRun run("quillfen-basketball-play", 300);
    const E2e::Basketball::DataCopies copies = E2e::Basketball::CopyData(run);
    const fs::path& home = copies.home;
    const fs::path& match = copies.match;
    PrepareMatchData(match);
    const std::string on = "--developer --settings '" + (match / "settings").string() + "'";

    const std::string player = E2e::Basketball::FirstRunOnHome(run, home, match);
    ASSERT_FALSE(player.empty());
    run.options.dataDir = match;
    Testing::TestDevserver server(run.options);
    const E2e::RunResult one = run.Play(server.Url(), E2e::JourneyRun::Script("basketball-sim.txt"), on);
    ASSERT_EQ(one.status, 0) << one.out;
    ASSERT_LT(IndexOf(Testing::SplitLines(one.out), "basketball result win"), Testing::SplitLines(one.out).size());
    // The sample season passes the row checks of its load, the set loadouts' team test included
    // (the formations are on here, so that test runs).
    EXPECT_EQ(one.out.find("failed validation"), std::string::npos) << one.out;
    EXPECT_EQ(one.out.find("DATA ERROR: quest league does not exist"), std::string::npos) << one.out;
    EXPECT_EQ(one.out.find("DATA ERROR: calendar"), std::string::npos) << one.out;
    EXPECT_EQ(one.out.find("DATA ERROR: quest team loadout"), std::string::npos) << one.out;

    const fs::path log = run.scratch.path() / "detailed.log";
    std::vector<std::string> grids;
    for (int pass = 0; pass < 2; ++pass) {
        // The second run shows the same board: the played game repeats under the seed. Only
        // the first stores its result (the quest is then played once more, the same way).
        const E2e::RunResult two =
            run.Play(server.Url(), E2e::JourneyRun::Script("basketball-play.txt"),
                     on + (pass == 0 ? " --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'"
                                     : std::string()));
        ASSERT_EQ(two.status, 0) << two.out;
        if (pass == 0) {
            E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
        }
        const auto lines = Testing::SplitLines(two.out);
        const std::size_t start = IndexOf(lines, "board basketball start level=0 seed=7 cols=");
        const std::size_t turn = IndexOf(lines, "basketball turn 1 offense shooter=user:");
        const std::size_t grid = IndexOf(lines, "board basketball grid turn=0 ");
        const std::size_t move = IndexOf(lines, "board basketball move 1 cleared=");
        const std::size_t bar = IndexOf(lines, "basketball move 1 bar=");
        const std::size_t ability = IndexOf(lines, "basketball ability ");
        const std::size_t result = IndexOf(lines, "basketball result ");
        const std::size_t end = IndexOf(lines, "board basketball end ");
        ASSERT_LT(end, lines.size()) << two.out;
        EXPECT_LT(start, turn);
        EXPECT_LT(turn, grid);
        EXPECT_LT(grid, move);
        EXPECT_LT(move, bar);
        EXPECT_LT(bar, ability);
        EXPECT_LT(ability, result);
        EXPECT_LT(result, end);
        // The crowd settles three seconds into the turn's play, before the result.
        const std::size_t settled = IndexOf(lines, "basketball crowd Idle");
        EXPECT_LT(turn, settled);
        EXPECT_LT(settled, result);
        grids.push_back(lines[start] + "|" + lines[grid]);
        EXPECT_EQ(E2e::ValueOf(lines[turn], "moves"), "1");
        EXPECT_EQ(E2e::ValueOf(lines[turn], "seconds"), "24");
        const std::string startBar = E2e::ValueOf(lines[turn], "bar");
        ASSERT_EQ(startBar.substr(0, 2), "0/") << lines[turn];
        const int full = std::stoi(startBar.substr(2));
        const int cleared = std::stoi(E2e::ValueOf(lines[move], "cleared"));
        EXPECT_GE(cleared, 4) << "the tap clears the board's largest group, four blue gems";
        const std::string praise = cleared >= 10 ? "!!AWESOME" : cleared >= 7 ? "!!GREAT" : "!!NICE";
        EXPECT_EQ(E2e::ValueOf(lines[bar], "praise"), praise) << lines[bar];
        EXPECT_EQ(E2e::ValueOf(lines[move], "moves_left"), "0");
        const float score = std::stof(E2e::ValueOf(lines[move], "score"));
        const float fill = std::min(score, float(full));
        EXPECT_NEAR(std::stof(E2e::ValueOf(lines[bar], "bar")), fill, 1e-3) << lines[bar];
        const float chance = std::stof(E2e::ValueOf(lines[ability], "chance"));
        EXPECT_NEAR(chance, fill / float(full), 1e-3) << lines[ability];
        const float roll = std::stof(E2e::ValueOf(lines[ability], "roll"));
        const bool make = lines[ability].find(" make ") != std::string::npos;
        EXPECT_EQ(make, roll <= chance + 5e-4f) << lines[ability];
        const int points = std::stoi(E2e::ValueOf(lines[ability], "pts"));
        EXPECT_TRUE(points == 2 || points == 3) << lines[ability];
        EXPECT_LT(IndexOf(lines, "basketball clock 4 0"), lines.size()) << "the last phase takes the whole clock";
        // The score before the possession, then the result: a make adds the shot's points.
        std::size_t lastScore = lines.size();
        for (std::size_t i = 0; i < turn; ++i) {
            if (lines[i].starts_with("basketball score ")) {
                lastScore = i;
            }
        }
        ASSERT_LT(lastScore, lines.size()) << two.out;
        const std::string scores = After(lines[lastScore], "basketball score ");
        const int user = std::stoi(scores.substr(0, scores.find('-')));
        const int opponent = std::stoi(scores.substr(scores.find('-') + 1));
        const int finalUser = user + (make ? points : 0);
        const bool win = finalUser > opponent;
        EXPECT_EQ(lines[result], std::string("basketball result ") + (win ? "win " : "lose ") +
                                     std::to_string(finalUser) + "-" + std::to_string(opponent) + " played=1");
        EXPECT_EQ(lines[end], std::string("board basketball end ") + (win ? "win" : "lose") +
                                  " score=" + std::to_string(finalUser) + " stars=3");
        if (pass == 0) {
            const Object quest = E2e::Basketball::QuestRecord(server, run.options, player, "Q_BB_02");
            EXPECT_EQ(quest.at("stats"), (Object{{"playerScore", finalUser}, {"opponentScore", opponent}}));
            EXPECT_EQ(quest.at("stars"), win ? 3 : 0) << "the record keeps no stars for a loss";
            for (const std::string& forbidden : E2e::ForbiddenTexts(E2e::ReadPictureRecordsFrom(log.string()))) {
                ADD_FAILURE() << forbidden;
            }
        }
    }
    EXPECT_EQ(grids[0], grids[1]);
}

} // namespace
