// scripts/journeys/basketball-season.txt: a season game played to its end view, which lists the
// match's XP and rewards once the devserver has answered, moves the player's row in its
// conference's table and then offers its buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BasketballRunData.h"
#include "JourneyRun.h"
#include "PictureTexts.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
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

TEST(BasketballSeasonJourney, TheEndViewListsTheRewardsAndMovesThePlayersRowInItsConference) {
    E2e::JourneyRun run("quillfen-basketball-season", 300);
    const E2e::Basketball::DataCopies copies = E2e::Basketball::CopyData(run);
    const fs::path& home = copies.home;
    const fs::path& match = copies.match;
    PrepareMatchData(match);
    const std::string on = "--developer --settings '" + (match / "settings").string() + "'";
    ASSERT_FALSE(E2e::Basketball::FirstRunOnHome(run, home, match).empty());
    run.options.dataDir = match;
    Testing::TestDevserver server(run.options);
    const fs::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult game = run.Play(server.Url(), E2e::JourneyRun::Script("basketball-season.txt"),
                                         on + " --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(game.status, 0) << game.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    const auto lines = Testing::SplitLines(game.out);
    const std::size_t result = IndexOf(lines, "basketball result win");
    const std::size_t rewards = IndexOf(lines, "basketball end rewards xp=");
    const std::size_t standing = IndexOf(lines, "basketball standing ");
    const std::size_t buttons = IndexOf(lines, "basketball end buttons");
    ASSERT_LT(buttons, lines.size()) << game.out;
    EXPECT_LT(result, rewards) << "the first game is won";
    EXPECT_LT(rewards, standing);
    EXPECT_LT(standing, buttons);
    // A won first play never moves the row down.
    const std::string change = lines[standing].substr(lines[standing].rfind(' ') + 1);
    const int from = std::stoi(change.substr(0, change.find("->")));
    const int to = std::stoi(change.substr(change.find("->") + 2));
    EXPECT_GE(to, 1);
    EXPECT_LE(to, from) << lines[standing];
    EXPECT_TRUE(fs::exists(run.pictures)) << "pictures taken";
    for (const std::string& forbidden : E2e::ForbiddenTexts(E2e::ReadPictureRecordsFrom(log.string()))) {
        ADD_FAILURE() << forbidden;
    }
}

} // namespace
