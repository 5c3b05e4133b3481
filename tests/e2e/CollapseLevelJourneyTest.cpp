// A collapse level played to its end through the board steps (scripts/journeys/collapse-level.txt
// and collapse-swap.txt): taps on groups destroy them, the columns fall and refill from their
// spawners, the score grows by the blocks' points and the level is won once its goal is met; in
// the swap mode an invalid swap is undone and a refill that lines up three is destroyed as a
// cascade.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"

namespace {

namespace fs = std::filesystem;
using E2e::CountOf;
using E2e::IndexOf;

TEST(CollapseLevelJourney, LevelOneIsPlayedToAWin) {
    E2e::JourneyRun run("quillfen-collapse-level", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult level = run.Play(server.Url(), E2e::JourneyRun::Script("collapse-level.txt"), "--developer");
    ASSERT_EQ(level.status, 0) << level.out;
    const auto lines = Testing::SplitLines(level.out);
    const char* expected[] = {"board level play turn=0 moves=9",
                              "board level nomatch 0 0",
                              "board level cascades 0",
                              "board level move 1 cleared=3 score=30 moves_left=2",
                              "board level grid turn=1 GRRRG/PYBPB/YBYGP/BGRYG/GPYBY",
                              "board level play turn=1 moves=9",
                              "board level move 2 cleared=3 score=60 moves_left=1",
                              "board level grid turn=2 GYGBG/PYBPB/YBYGP/BGRYG/GPYBY",
                              "board level end win score=60 stars=2"};
    std::size_t at = 0;
    for (const char* line : expected) {
        const std::size_t found = IndexOf(lines, line);
        ASSERT_LT(found, lines.size()) << line << "\n" << level.out;
        EXPECT_LE(at, found) << line;
        at = found;
    }
    // The refused tap counts no move and sounds once.
    EXPECT_EQ(CountOf(lines, "board level nomatch"), 1u);
    EXPECT_EQ(CountOf(lines, "board level move "), 2u);
    EXPECT_EQ(CountOf(lines, "board level end "), 1u);

    // Pictured: the board after each move and at the end, once its blocks rest.
    const E2e::RunResult pictured =
        run.Play(server.Url(), E2e::JourneyRun::Script("collapse-level.txt"),
                 "--developer --screenshots '" + run.pictures.string() + "'");
    ASSERT_EQ(pictured.status, 0) << pictured.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayouts(pictured.out));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.pictures)) {
        names.push_back(entry.path().filename().string());
    }
    for (const char* what : {"-board-filled.png", "-board-turn-0.png", "-board-move-1.png", "-board-move-2.png",
                             "-board-end-win.png"}) {
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.ends_with(what); }))
            << what;
    }
}

TEST(CollapseLevelJourney, AnInvalidSwapIsUndoneAndARefillCascades) {
    E2e::JourneyRun run("quillfen-collapse-swap", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult swap = run.Play(server.Url(), E2e::JourneyRun::Script("collapse-swap.txt"), "--developer");
    ASSERT_EQ(swap.status, 0) << swap.out;
    const auto lines = Testing::SplitLines(swap.out);
    const char* expected[] = {"board level undo 0 0 1 0", "board level cascades 1",
                              "board level move 1 cleared=6 score=60 moves_left=-1",
                              "board level grid turn=1 BYBPG/GBYGB/BYPBY/YPGBP/PGGYB", "board level play turn=1"};
    std::size_t at = 0;
    for (const char* line : expected) {
        const std::size_t found = IndexOf(lines, line);
        ASSERT_LT(found, lines.size()) << line << "\n" << swap.out;
        EXPECT_LE(at, found) << line;
        at = found;
    }
    EXPECT_EQ(CountOf(lines, "board level move "), 1u) << "the undone swap counts no move";
    EXPECT_EQ(CountOf(lines, "board level end"), 0u) << "a level without a move limit plays on";
}

} // namespace
