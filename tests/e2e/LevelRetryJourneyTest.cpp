// A lost level started again (scripts/journeys/level-retry.txt): the prompt's "Retry" plays the
// same level from its own file, not a default board. And a lost level continued
// (scripts/journeys/level-continue.txt): the bought continue's bonus pieces drop before the turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JourneyRun.h"

namespace {

using E2e::CountOf;
using E2e::IndexOf;

TEST(LevelRetryJourney, RetrySetsUpAndFillsTheSameLevelAgain) {
    E2e::JourneyRun run("quillfen-level-retry", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult played = run.Play(server.Url(), E2e::JourneyRun::Script("level-retry.txt"), "--developer");
    ASSERT_EQ(played.status, 0) << played.out;
    const auto lines = Testing::SplitLines(played.out);
    const std::string grid = "board level grid setup YGBYG/GBYGB/BYGBY/RRYRG/RRBRY";
    const std::string filled = "board level filled YGBYG/GBYGB/BYGBY/RRYRG/RRBRY";
    const std::vector<std::string> expected = {grid, filled, "board level end lose",
                                               "level popup lose Retry|Leave|Continue", grid, filled,
                                               "level start 12 moves=1", "level state Turn"};
    std::size_t at = 0;
    for (const std::string& line : expected) {
        while (at < lines.size() && lines[at].rfind(line, 0) != 0) {
            ++at;
        }
        ASSERT_LT(at, lines.size()) << line << " (in this order)\n" << played.out;
    }
    EXPECT_EQ(CountOf(lines, "board level error"), 0u) << played.out;
    EXPECT_EQ(CountOf(lines, "board level grid setup ....."), 0u) << "no default board after the retry";
}

TEST(LevelRetryJourney, ContinueDropsTheFirstTiersBonusPiecesAndTheTurnGoesOn) {
    E2e::JourneyRun run("quillfen-level-continue", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult played =
        run.Play(server.Url(), E2e::JourneyRun::Script("level-continue.txt"), "--developer");
    ASSERT_EQ(played.status, 0) << played.out;
    const auto lines = Testing::SplitLines(played.out);
    // The sample table's first tier: two rockets and a magnet.
    const std::vector<std::string> expected = {
        "level popup lose Retry|Leave|Continue",
        "level continue 1 moves_left=5 bonus=Power_ClearVertical:2,Power_ClearColor:1",
        "power convert Power_ClearVertical:2,Power_Clear", "power done", "level state Turn"};
    std::size_t at = 0;
    for (const std::string& line : expected) {
        while (at < lines.size() && lines[at].rfind(line, 0) != 0) {
            ++at;
        }
        ASSERT_LT(at, lines.size()) << line << " (in this order)\n" << played.out;
    }
    EXPECT_EQ(CountOf(lines, "power error"), 0u) << played.out;
    EXPECT_EQ(CountOf(lines, "level start 12"), 1u) << "the level goes on, it does not start again";
}

} // namespace
