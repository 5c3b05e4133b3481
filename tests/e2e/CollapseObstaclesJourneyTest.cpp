// Obstacles on a collapse level (scripts/journeys/collapse-obstacles.txt): a cage over a gem
// breaks from a side-adjacent match and frees the gem to fall; a crate of two layers loses one
// to each match beside it and goes with the second, scoring its points; the board is pictured
// after each move.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "JourneyRun.h"

namespace {

namespace fs = std::filesystem;
using E2e::CountOf;

TEST(CollapseObstaclesJourney, ACageBreaksAndACrateLosesALayerPerMatchBesideIt) {
    E2e::JourneyRun run("quillfen-collapse-obstacles", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult level = run.Play(server.Url(), E2e::JourneyRun::Script("collapse-obstacles.txt"),
                                          "--developer --screenshots '" + run.pictures.string() + "'");
    ASSERT_EQ(level.status, 0) << level.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayouts(level.out));
    const auto lines = Testing::SplitLines(level.out);
    const char* expected[] = {"board level filled BYGPB/GPBYG/BBYGP/RRoBY/YBRRG",
                              "board level play turn=0 moves=13",
                              "board level tile GridCell_Cage destroyed 0 2",
                              "board level obstacle hit 2 3 counter=1",
                              "board level move 1 cleared=2 score=45 moves_left=3",
                              "board level grid turn=1 PRGPB/BYBYG/GPYGP/BBoBY/YBRRG",
                              "board level play turn=1 moves=16",
                              "board level obstacle cleared 2 3 None",
                              "board level move 2 cleared=3 score=1065 moves_left=2",
                              "board level grid turn=2 PRBGB/BYPPG/GPGYP/BBBGY/YBYBG",
                              "board level end win score=1065 stars=2"};
    std::size_t from = 0;
    for (const char* line : expected) {
        std::size_t found = from;
        while (found < lines.size() && lines[found].find(line) == std::string::npos) {
            ++found;
        }
        ASSERT_LT(found, lines.size()) << line << "\n" << level.out;
        from = found + 1;
    }
    // One layer a match: the crate's first match is counted once though two of its gems touch it.
    EXPECT_EQ(CountOf(lines, "board level obstacle hit "), 1u);
    EXPECT_EQ(CountOf(lines, "board level obstacle cleared "), 1u);
    EXPECT_EQ(CountOf(lines, "board level tile "), 1u);

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.pictures)) {
        names.push_back(entry.path().filename().string());
    }
    for (const char* what : {"-board-move-1.png", "-board-move-2.png", "-board-end-win.png"}) {
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.ends_with(what); }))
            << what;
    }
}

} // namespace
