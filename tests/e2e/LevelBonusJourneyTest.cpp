// The bonus stage at the end of a won level (scripts/journeys/level-bonus.txt and
// level-bonus-skip.txt): level 13 is won in two of its eight moves, each of the six moves left
// flies a trail to a colour gem that becomes a line clear, the line clears go off one by one and
// the level ends; a tap skips the rest, which plays silently behind a still copy of the board and
// scores the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "PictureTexts.h"

namespace {

using E2e::CountOf;
using E2e::IndexOf;

void ExpectInOrder(const std::vector<std::string>& lines, std::initializer_list<std::string> expected,
                   const std::string& out) {
    std::size_t at = 0;
    for (const std::string& prefix : expected) {
        while (at < lines.size() && lines[at].rfind(prefix, 0) != 0) {
            ++at;
        }
        ASSERT_LT(at, lines.size()) << prefix << " (in this order)\n" << out;
    }
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

TEST(LevelBonusJourney, MovesLeftBecomeLineClearsThatGoOffAndATapSkipsToTheSameScore) {
    E2e::JourneyRun run("quillfen-level-bonus", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());

    const std::filesystem::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult watched =
        run.Play(server.Url(), E2e::JourneyRun::Script("level-bonus.txt"),
                 "--developer --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(watched.status, 0) << watched.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    const auto lines = Testing::SplitLines(watched.out);
    ExpectInOrder(lines,
                  {"level start 13 moves=8", "board level move 2 cleared=2 score=60 moves_left=6", "level state Won",
                   "board level end win score=60 stars=2", "level detail ", "level state BonusStage_Init",
                   "level state BonusStage", "level bonus start gems=6", "level bonus gem 1 ", "level bonus gem 6 ",
                   "level bonus fire ", "level bonus end gems=6 fired=", "level state GameOver"},
                  watched.out);
    // The stage begins once the goal icon has taken the last reds.
    EXPECT_LT(IndexOf(lines, "hud goal 0 0"), IndexOf(lines, "level state BonusStage_Init")) << watched.out;
    // Six distinct cells, each turned into a line clear where its trail lands.
    const auto gems = Starting(lines, "level bonus gem ");
    ASSERT_EQ(gems.size(), 6u) << watched.out;
    std::set<std::string> cells;
    for (const std::string& gem : gems) {
        const auto words = E2e::Words(gem);
        ASSERT_EQ(words.size(), 7u) << gem;
        cells.insert(words[4] + " " + words[5]);
        EXPECT_TRUE(words[6] == "Power_ClearVertical" || words[6] == "Power_ClearHorizontal") << gem;
        EXPECT_NE(CountOf(lines, "board level piece " + words[6] + " "), 0u) << gem;
    }
    EXPECT_EQ(cells.size(), 6u) << watched.out;
    // The moves shown stay off the low-moves warning during the stage, and the won level ends once.
    EXPECT_EQ(CountOf(lines, "hud lowmoves "), 0u) << watched.out;
    EXPECT_EQ(CountOf(lines, "board level end "), 1u);
    EXPECT_EQ(CountOf(lines, "level detail "), 1u);
    EXPECT_EQ(CountOf(lines, "level bonus skip"), 0u);
    const std::string end = lines[IndexOf(lines, "level bonus end ")];
    const int score = std::stoi(E2e::ValueOf(end, "score"));
    EXPECT_GT(score, 60) << "the bonus pieces score: " << end;
    EXPECT_GE(std::stoi(E2e::ValueOf(end, "fired")), 1) << end;
    EXPECT_EQ(CountOf(lines, "DATA ERROR"), 0u) << watched.out;
    // Pictured at its end: the top panel shows the final score and no moves left.
    bool endShown = false;
    for (const E2e::PictureRecord& record : E2e::ReadPictureRecordsFrom(log.string())) {
        for (const std::string& text : record.texts) {
            EXPECT_EQ(E2e::BrokenTextRule(text), std::nullopt) << record.picture << ": " << text;
        }
        if (record.picture.find("-board-bonus-end") != std::string::npos) {
            const auto has = [&](const std::string& text) {
                return std::find(record.texts.begin(), record.texts.end(), text) != record.texts.end();
            };
            endShown = has("Level 14") && has(std::to_string(score)) && has("0");
        }
    }
    EXPECT_TRUE(endShown) << "the bonus stage's end shows Level 14, score " << score << " and 0 moves";

    // The same level, skipped while the second trail flies: the board is set aside behind its copy,
    // and the stage's draws and score are those of the watched run.
    const E2e::RunResult skipped = run.Play(server.Url(), E2e::JourneyRun::Script("level-bonus-skip.txt"), "--developer");
    ASSERT_EQ(skipped.status, 0) << skipped.out;
    const auto skipLines = Testing::SplitLines(skipped.out);
    ExpectInOrder(skipLines,
                  {"level bonus gem 2 ", "level bonus skip", "level bonus skipped board=9999,9999 copy=PuzzleBoardClone",
                   "level bonus end gems=6 ", "level state GameOver"},
                  skipped.out);
    EXPECT_EQ(std::count(skipLines.begin(), skipLines.end(), std::string("level bonus skip")), 1) << skipped.out;
    EXPECT_EQ(Starting(skipLines, "level bonus gem "), gems) << skipped.out;
    const std::string skippedEnd = skipLines[IndexOf(skipLines, "level bonus end ")];
    EXPECT_EQ(E2e::ValueOf(skippedEnd, "score"), std::to_string(score)) << skippedEnd << " vs " << end << "\n" << watched.out << "\n-----\n" << skipped.out;
    EXPECT_NE(skippedEnd.find(" skipped"), std::string::npos) << skippedEnd;
}

} // namespace
