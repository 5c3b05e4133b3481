// The collapse level game run through its state machine (scripts/journeys/level-game.txt and
// level-game-lost.txt): it waits for the session, asks the devserver for the player's health
// packs, starts the level and plays it turn by turn to a win with two stars, or to a loss once
// its one move is used up; a player without health packs goes back to the front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "JourneyRun.h"
#include "PictureTexts.h"

namespace {

namespace fs = std::filesystem;
using E2e::CountOf;
using E2e::IndexOf;

// Each line after the one before it (a line starting with the text).
void ExpectInOrder(const std::vector<std::string>& lines, std::initializer_list<const char*> expected,
                   const std::string& out) {
    std::size_t at = 0;
    for (const char* line : expected) {
        const std::string prefix(line);
        while (at < lines.size() && lines[at].rfind(prefix, 0) != 0) {
            ++at;
        }
        ASSERT_LT(at, lines.size()) << line << " (in this order)\n" << out;
    }
}

std::string LineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    const std::size_t at = IndexOf(lines, prefix);
    return at < lines.size() ? lines[at] : std::string();
}

TEST(LevelGameJourney, LevelElevenIsWonWithTwoStarsAndLevelTwelveIsLost) {
    E2e::JourneyRun run("quillfen-level-game", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult won = run.Play(server.Url(), E2e::JourneyRun::Script("level-game.txt"), "--developer");
    ASSERT_EQ(won.status, 0) << won.out;
    const auto lines = Testing::SplitLines(won.out);
    ExpectInOrder(lines,
                  {"level healthpacks 5 start", "level state StartGame",
                   "board level grid setup YGBYG/GBYGB/BYGBY/RRYRG/RRBRY", "level start 11 moves=3 goals=1 stars=30,60,90", "level state Turn",
                   "board level move 1 cleared=4 score=40 moves_left=2", "level state Cooldown",
                   "level state TurnStart", "board level move 2 cleared=2 score=60 moves_left=1", "level state Won",
                   "board level end win score=60 stars=2", "level detail "},
                  won.out);
    EXPECT_EQ(CountOf(lines, "board level end "), 1u);
    // The move left becomes a bonus piece: the won level is over only once its bonus stage ends.
    if (const std::size_t over = IndexOf(lines, "level state GameOver"); over < lines.size()) {
        EXPECT_LT(IndexOf(lines, "level bonus end "), over) << won.out;
    }
    EXPECT_EQ(CountOf(lines, "board level end lose"), 0u);
    EXPECT_EQ(CountOf(lines, "DATA ERROR"), 0u) << won.out;
    const std::string detail = LineStarting(lines, "level detail ");
    for (const char* part : {"\"Red\":6", "\"moves_left\":1", "\"power_used\":0",
                             "\"blast_combo_info\":{\"2\":1,\"4\":1}"}) {
        EXPECT_NE(detail.find(part), std::string::npos) << part << " in " << detail;
    }

    // The goal icon steps down one number at a time and pops its check mark as soon as the goal
    // is met, while its last numbers still wait for their bounce; the warning plays once as the
    // moves left step onto two.
    std::vector<std::string> goalTexts;
    for (const std::string& line : lines) {
        if (line.rfind("hud goal 0 ", 0) == 0) {
            goalTexts.push_back(line.substr(11));
        }
    }
    EXPECT_EQ(goalTexts, (std::vector<std::string>{"6", "5", "4", "3", "2", "complete", "1", "0"}))
        << won.out;
    EXPECT_EQ(CountOf(lines, "hud lowmoves "), 1u);
    ExpectInOrder(lines, {"board level move 1 ", "hud lowmoves 2"}, won.out);
    EXPECT_EQ(CountOf(lines, "hud stars 2"), 1u) << won.out;

    // Pictured: the top panel over the board reads the level, the moves left and the score.
    const fs::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult pictured =
        run.Play(server.Url(), E2e::JourneyRun::Script("level-game.txt"),
                 "--developer --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(pictured.status, 0) << pictured.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    const auto has = [](const E2e::PictureRecord& record, const std::string& text) {
        return std::find(record.texts.begin(), record.texts.end(), text) != record.texts.end();
    };
    bool turnShown = false, endShown = false;
    for (const E2e::PictureRecord& record : E2e::ReadPictureRecordsFrom(log.string())) {
        for (const std::string& text : record.texts) {
            EXPECT_EQ(E2e::BrokenTextRule(text), std::nullopt) << record.picture << ": " << text;
        }
        if (record.picture.find("-board-turn-0") != std::string::npos) {
            turnShown = has(record, "Level 12") && has(record, "3") && has(record, "0");
        }
        if (record.picture.find("-board-end-win") != std::string::npos) {
            endShown = has(record, "Level 12") && has(record, "60");
        }
    }
    EXPECT_TRUE(turnShown) << "the first turn's picture shows Level 12, 3 moves and score 0";
    EXPECT_TRUE(endShown) << "the end's picture shows Level 12 and score 60";

    const E2e::RunResult lost = run.Play(server.Url(), E2e::JourneyRun::Script("level-game-lost.txt"), "--developer");
    ASSERT_EQ(lost.status, 0) << lost.out;
    const auto lostLines = Testing::SplitLines(lost.out);
    ExpectInOrder(lostLines,
                  {"level start 12 moves=1 goals=1 stars=30,60,90", "board level move 1 cleared=4 score=40 moves_left=0",
                   "level state Lost", "board level end lose score=40 stars=1", "level state GameOver",
                   "level detail "},
                  lost.out);
    EXPECT_EQ(CountOf(lostLines, "level state Won"), 0u);
    // The moves left go from 1 to 0, never onto the warning's 2; the goal stops short of its end.
    EXPECT_EQ(CountOf(lostLines, "hud lowmoves "), 0u);
    EXPECT_EQ(CountOf(lostLines, "hud goal 0 complete"), 0u);
    ExpectInOrder(lostLines, {"hud goal 0 6", "hud goal 0 5"}, lost.out);
}

TEST(LevelGameJourney, APlayerWithoutHealthPacksGoesBackToTheFrontEnd) {
    E2e::JourneyRun run("quillfen-level-game-packs", 300);
    ASSERT_FALSE(run.scratch.path().empty());
    const fs::path data = run.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    const fs::path player = data / "devserver" / "economy" / "new_player.json";
    std::stringstream text;
    text << std::ifstream(player).rdbuf();
    std::ofstream(player) << std::regex_replace(text.str(), std::regex("\"HealthPack\": 5"), "\"HealthPack\": 0");
    run.options.dataDir = data;
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const fs::path script = run.scratch.path() / "no-packs.txt";
    std::ofstream(script) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\nmode \"level 11\"\n"
                             "until \"level healthpacks\" 30\nuntil \"home ready\" 60\nunlocked\n";
    const E2e::RunResult result = run.Play(server.Url(), script, "--developer");
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    ExpectInOrder(lines, {"mode level 11", "level healthpacks 0 leave", "scene FrontEndScene"}, result.out);
    EXPECT_EQ(CountOf(lines, "level state Turn"), 0u);
    EXPECT_EQ(CountOf(lines, "level start "), 0u);
}

} // namespace
