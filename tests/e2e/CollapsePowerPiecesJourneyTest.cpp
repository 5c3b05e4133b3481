// Power pieces on a collapse level (scripts/journeys/collapse-power-pieces.txt): a tapped group
// of seven leaves an area piece in the tapped cell once its own block has gone, and a tap on the
// piece fires its blast over the cells around it; the board is pictured after each move.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "JourneyRun.h"

namespace {

namespace fs = std::filesystem;
using E2e::CountOf;

TEST(CollapsePowerPiecesJourney, ASevenGroupLeavesAnAreaPieceThatFiresItsBlast) {
    E2e::JourneyRun run("quillfen-collapse-power", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult level = run.Play(server.Url(), E2e::JourneyRun::Script("collapse-power-pieces.txt"),
                                          "--developer --screenshots '" + run.pictures.string() + "'");
    ASSERT_EQ(level.status, 0) << level.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayouts(level.out));
    const auto lines = Testing::SplitLines(level.out);
    const char* expected[] = {"board level filled BYGPB/GPBYG/YBYGP/RRPBY/RRRRR",
                              "board level play turn=0 moves=20",
                              "board level piece Power_ClearArea 2 4",
                              "board level move 1 cleared=7 score=70 moves_left=4",
                              "board level grid turn=1 YBGRY/PGBPB/BYYYG/GPPGP/YBaBY",
                              "board level fire ClearArea3x3 2 4",
                              "board level move 2 cleared=6 score=170 moves_left=3",
                              "board level grid turn=2 YRPRY/PRRGB/BBGRG/GGBPP/YYYYY",
                              "board level end win score=170 stars=2"};
    std::size_t from = 0;
    for (const char* line : expected) {
        std::size_t found = from;
        while (found < lines.size() && lines[found].find(line) == std::string::npos) {
            ++found;
        }
        ASSERT_LT(found, lines.size()) << line << "\n" << level.out;
        from = found + 1;
    }
    EXPECT_EQ(CountOf(lines, "board level piece "), 1u) << "exactly one piece";
    EXPECT_EQ(CountOf(lines, "board level fire "), 1u);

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
