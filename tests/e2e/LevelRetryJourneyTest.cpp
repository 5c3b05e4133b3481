// A lost level started again (scripts/journeys/level-retry.txt): the prompt's "Retry" plays the
// same level from its own file, not a default board.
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
    // The rows stand top to bottom between slashes, and the filled line repeats the setup's rows,
    // so a fill with other gems fails the test.
    const std::string grid = "board level grid setup YGBYG/GBYGB/BYGBY/RRYRG/RRBRY";
    const std::string filled = "board level filled YGBYG/GBYGB/BYGBY/RRYRG/RRBRY";
    // The grid and filled lines are listed twice: the second pair has to be met after the lose
    // popup, which proves that the retry builds the board anew.
    const std::vector<std::string> expected = {grid, filled, "board level end lose",
                                               "level popup lose Retry|Leave|Continue", grid, filled,
                                               "level start 12 moves=1", "level state Turn"};
    std::size_t at = 0;
    // The cursor stays on the line it matched. Neighbouring entries have different texts, so each
    // still needs a later line of its own.
    for (const std::string& line : expected) {
        while (at < lines.size() && lines[at].rfind(line, 0) != 0) {
            ++at;
        }
        ASSERT_LT(at, lines.size()) << line << " (in this order)\n" << played.out;
    }
    EXPECT_EQ(CountOf(lines, "board level error"), 0u) << played.out;
    EXPECT_EQ(CountOf(lines, "board level grid setup ....."), 0u) << "no default board after the retry";
}

} // namespace
