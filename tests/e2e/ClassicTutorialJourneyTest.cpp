// The classic board's first-run lesson (scripts/journeys/classic-tutorial.txt, --developer,
// the runs' seed 7): "classic_tutorial" starts the block "Fight1", which sets the board up, lights the two
// cells of the move to play, refuses any other swap and ends once the forced swap has played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JourneyRun.h"

namespace {

using E2e::IndexOf;

TEST(ClassicTutorialJourney, TheLessonForcesItsMoveAndEndsAfterIt) {
    E2e::JourneyRun run("quillfen-classic-tutorial", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult played =
        run.Play(server.Url(), E2e::JourneyRun::Script("classic-tutorial.txt"), "--developer");
    ASSERT_EQ(played.status, 0) << played.out;
    const std::vector<std::string> lines = Testing::SplitLines(played.out);
    // The lines in this order, others between them.
    const std::vector<std::string> order = {
        "tutorial state Fight1_SetupBoard",
        "tutorial state Fight1_ForceMove",
        "classic tutorial highlight 3,6 3,7",
        "classic tutorial refused 0,0 1,0",
        "classic tutorial forced 3,6 3,7",
        "tutorial state Fight1_Done",
        "tutorial block Fight1 complete",
    };
    std::size_t at = 0;
    for (const std::string& line : order) {
        std::size_t found = at;
        while (found < lines.size() && lines[found] != line) {
            ++found;
        }
        ASSERT_LT(found, lines.size()) << line << "\n" << played.out;
        at = found + 1;
    }
    EXPECT_LT(IndexOf(lines, "board classic start level=classic_tutorial seed=7 cols=8 rows=8"),
              IndexOf(lines, "tutorial state Fight1_SetupBoard"))
        << played.out;
    // The refused swap moved nothing: no move is told between it and the forced swap.
    const std::size_t refused = IndexOf(lines, "classic tutorial refused 0,0 1,0");
    const std::size_t forced = IndexOf(lines, "classic tutorial forced 3,6 3,7");
    for (std::size_t i = refused; i < forced && i < lines.size(); ++i) {
        EXPECT_NE(lines[i].rfind("board classic move ", 0), 0u) << lines[i] << "\n" << played.out;
    }
    for (const std::string& line : lines) {
        EXPECT_NE(line.rfind("classic swap side=0 0,0 1,0", 0), 0u) << played.out;
    }
    // The lesson gives way with the forced swap itself; the move plays on to its end.
    const std::size_t moved = IndexOf(lines, "board classic move 1 cleared=3 score=21 moves_left=-1");
    EXPECT_LT(forced, moved) << played.out;
    EXPECT_LT(IndexOf(lines, "tutorial state Fight1_Done"), moved) << played.out;
    EXPECT_LT(moved, lines.size()) << played.out;
    EXPECT_EQ(played.out.find("DATA ERROR"), std::string::npos) << played.out;
}

} // namespace
