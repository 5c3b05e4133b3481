// A lost level offers to continue (scripts/journeys/level-continue.txt): the prompt's "Continue"
// gives five more moves for free, drops the first bought tier's bonus pieces (the sample table's
// two rockets and a magnet) before the turn, and the level goes on to be won.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JourneyRun.h"

namespace {

using E2e::CountOf;
using E2e::IndexOf;

TEST(LevelContinueJourney, ALostLevelContinuesWithFiveMoreMovesAndIsWon) {
    E2e::JourneyRun run("quillfen-level-continue", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult played = run.Play(server.Url(), E2e::JourneyRun::Script("level-continue.txt"), "--developer");
    ASSERT_EQ(played.status, 0) << played.out;
    const auto lines = Testing::SplitLines(played.out);
    const std::vector<std::string> expected = {
        "board level end lose",
        "level popup lose Retry|Leave|Continue",
        "level continue 1 moves_left=5 bonus=Power_ClearVertical:2,Power_ClearColor:1",
        "power convert Power_ClearVertical:2,Power_Clear",
        "power done",
        "level state Turn",
        "level win fx WinFX",
        "board level end win score=60 stars=2"};
    std::size_t at = 0;
    for (const std::string& line : expected) {
        while (at < lines.size() && lines[at].rfind(line, 0) != 0) {
            ++at;
        }
        ASSERT_LT(at, lines.size()) << line << " (in this order)\n" << played.out;
    }
    EXPECT_EQ(CountOf(lines, "level popup win OK|Retry|Leave"), 1u) << "the won level offers its own prompt";
    EXPECT_EQ(CountOf(lines, "power error"), 0u) << played.out;
    EXPECT_EQ(CountOf(lines, "level start 12"), 1u) << "the level goes on, it does not start again";
}

} // namespace
