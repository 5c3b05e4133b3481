// scripts/journeys/basketball-season-screen.txt: after the season's first game (won) and second
// game (lost), the season screen lists both results, the next game and the wins-required notice,
// and the player's conference; the lost game's replay opens the play hub on it, the hub's play
// starts its match, and back in the front end the hub replays the stored result and closes; the
// prototype's mock-up then opens on its menu and its map unlocks a level per tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BasketballRunData.h"
#include "JourneyRun.h"
#include "PictureLayouts.h"
#include "PictureTexts.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::IndexOf;

// As the season run: game 1 simulated whole, game 2 from 24 s before the end with one move.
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

std::string LineOf(const std::vector<std::string>& lines, const std::string& prefix) {
    const std::size_t at = IndexOf(lines, prefix);
    return at < lines.size() ? lines[at] : std::string();
}

TEST(BasketballSeasonScreenJourney, TheCalendarAndStandingsShowTheSeasonAndAReplayedGameComesBackToTheHub) {
    E2e::JourneyRun run("quillfen-basketball-season-screen", 400);
    const fs::path home = run.scratch.path() / "data-home";
    const fs::path match = run.scratch.path() / "data-match";
    fs::copy(Testing::TestDevserver::DataDir(), home, fs::copy_options::recursive);
    E2e::Basketball::GiveFiveCharacters(home);
    fs::copy(home, match, fs::copy_options::recursive);
    PrepareMatchData(match);
    const std::string on = "--developer --settings '" + (match / "settings").string() + "'";
    std::string player;
    {
        run.options.dataDir = home;
        Testing::TestDevserver server(run.options);
        const E2e::RunResult first = run.Play(server.Url(), E2e::JourneyRun::Script("first-run.txt"),
                                              "--settings '" + (match / "settings_off").string() + "'");
        ASSERT_EQ(first.status, 0) << first.out;
        player = E2e::PlayerOf(Testing::SplitLines(first.out));
        ASSERT_FALSE(player.empty());
    }
    run.options.dataDir = match;
    Testing::TestDevserver server(run.options);
    const E2e::RunResult won = run.Play(server.Url(), E2e::JourneyRun::Script("basketball-season.txt"), on);
    ASSERT_EQ(won.status, 0) << won.out;
    ASSERT_LT(IndexOf(Testing::SplitLines(won.out), "basketball result win"), Testing::SplitLines(won.out).size());
    const E2e::RunResult lost = run.Play(server.Url(), E2e::JourneyRun::Script("basketball-play.txt"), on);
    ASSERT_EQ(lost.status, 0) << lost.out;
    const auto lostLines = Testing::SplitLines(lost.out);
    const std::string result = LineOf(lostLines, "basketball result lose ");
    ASSERT_FALSE(result.empty()) << lost.out;
    // "basketball result lose <a>-<b> ..." : the stored score of the second game.
    const std::string score = result.substr(std::string("basketball result lose ").size(),
                                            result.find(' ', std::string("basketball result lose ").size()) -
                                                std::string("basketball result lose ").size());

    // The other teams' results of the season are drawn once and kept in the player's save.
    const auto winnerBits = [&server, &player] {
        const std::string saved = server.Store().Get("client_data:" + player).value_or("");
        const std::size_t at = saved.find("\"BB_Season\":", saved.find("WinnerBits"));
        return at == std::string::npos ? std::string() : saved.substr(at, saved.find_first_of(",}", at) - at);
    };
    const std::string bits = winnerBits();
    ASSERT_FALSE(bits.empty());
    EXPECT_NE(bits, "\"BB_Season\":0");

    const fs::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult screen =
        run.Play(server.Url(), E2e::JourneyRun::Script("basketball-season-screen.txt"),
                 on + " --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(screen.status, 0) << screen.out;
    const auto lines = Testing::SplitLines(screen.out);
    EXPECT_EQ(LineOf(lines, "basketball calendar Q_BB_01 ").rfind("basketball calendar Q_BB_01 W ", 0), 0u) << screen.out;
    EXPECT_EQ(LineOf(lines, "basketball calendar Q_BB_02 "), "basketball calendar Q_BB_02 L " + score);
    EXPECT_EQ(LineOf(lines, "basketball calendar Q_BB_03 "), "basketball calendar Q_BB_03 next -");
    // The standings count the player's games up to its next unplayed game: the lost one is not
    // counted yet, so the player stands 1-0.
    const std::string standings = LineOf(lines, "basketball standings ");
    EXPECT_NE(standings.find(":Team_Quill:1-0"), std::string::npos) << standings;
    const std::size_t hub = IndexOf(lines, "basketball hub PVE Q_BB_02 play");
    const std::size_t start = IndexOf(lines, "basketball start Q_BB_02");
    const std::size_t swap = IndexOf(lines, "basketball swap Q_BB_02 ");
    const std::size_t closes = IndexOf(lines, "basketball hub closes");
    ASSERT_LT(closes, lines.size()) << screen.out;
    EXPECT_LT(hub, start);
    EXPECT_LT(start, swap);
    EXPECT_LT(swap, closes);
    EXPECT_EQ(lines[swap].rfind("basketball swap Q_BB_02 lose ", 0), 0u) << lines[swap];
    EXPECT_EQ(winnerBits(), bits) << "the same draw after the replay";
    // The mock-up's map: the first level open, one more after the unlock tap.
    const std::size_t first = IndexOf(lines, "basketball mockup map unlocked=1");
    EXPECT_LT(closes, first);
    EXPECT_LT(first, IndexOf(lines, "basketball mockup map unlocked=2"));
    for (const std::string& forbidden : E2e::ForbiddenTexts(E2e::ReadPictureRecordsFrom(log.string()))) {
        ADD_FAILURE() << forbidden;
    }
    for (const std::string& finding : E2e::LayoutFindings(E2e::ReadPictureLayoutsFrom(log.string()))) {
        ADD_FAILURE() << finding;
    }
}

} // namespace
