// The mode step from a returning player's home (scripts/journeys/collapse-setup.txt): a developer
// run starts collapse level 2, whose board reads the level, builds its grid and places its blocks,
// the same under the same seed. Levels the board cannot take as written are clamped or replaced by
// the default level with the reason told; modes and arguments the step refuses load nothing, and
// outside a developer run the step is refused and the script goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "JourneyRun.h"

namespace {

namespace fs = std::filesystem;
using E2e::CountOf;
using E2e::IndexOf;

TEST(CollapseSetupJourney, ALevelIsReadBuiltAndPlacedFromTheModeStep) {
    E2e::JourneyRun run("quillfen-collapse-setup", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());

    const E2e::RunResult setup =
        run.Play(server.Url(), E2e::JourneyRun::Script("collapse-setup.txt"), "--developer");
    ASSERT_EQ(setup.status, 0) << setup.out;
    const auto lines = Testing::SplitLines(setup.out);
    const std::size_t mode = IndexOf(lines, "mode level 2");
    const std::size_t start = IndexOf(lines, "board level start ");
    ASSERT_LT(mode, lines.size()) << setup.out;
    ASSERT_LT(start, lines.size()) << setup.out;
    EXPECT_LT(mode, start);
    EXPECT_EQ(lines[start], "board level start level=2 seed=7 cols=4 rows=4");
    ASSERT_LT(start + 1, lines.size());
    EXPECT_EQ(lines[start + 1], "board level grid setup RYBG/BPGY/GBYR/YGR#");
    // The field's outline: the 4 x 4 field without its bottom-right cell, drawn from the cells.
    ASSERT_LT(start + 2, lines.size());
    EXPECT_EQ(lines[start + 2], "board level outline 6eea/7ffb/7ff9/5d9#");
    EXPECT_LT(IndexOf(lines, "board level scale 1.000"), start) << "a 9:16 screen keeps the board's scale";
    EXPECT_LT(IndexOf(lines, "board help shown Shuffle!|No moves left: the board is shuffled."), lines.size())
        << setup.out;
    EXPECT_EQ(CountOf(lines, "board level error"), 0u);
    EXPECT_EQ(setup.out.find("DATA ERROR"), std::string::npos) << setup.out;

    // The same seed gives the same board.
    const E2e::RunResult again =
        run.Play(server.Url(), E2e::JourneyRun::Script("collapse-setup.txt"), "--developer");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_LT(IndexOf(Testing::SplitLines(again.out), "board level grid setup RYBG/BPGY/GBYR/YGR#"),
              Testing::SplitLines(again.out).size());
}

TEST(CollapseSetupJourney, BadLevelsAndRefusedModesAreToldAndLoadNothingWrong) {
    E2e::JourneyRun run("quillfen-collapse-bad", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());

    // A data copy whose resources hold a 12 x 2 level 8 and a level 9 without spawn lists.
    const fs::path data = run.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    std::string wide = R"({"gridWidth": 12, "gridHeight": 2, "hiddenRowCount": 0, "topRow": 0, "maxMoves": -1)";
    for (int c = 0; c < 9; ++c) {
        wide += ", \"spawner" + std::to_string(c) + "_spawnList\": null";
    }
    std::ofstream(data / "resources" / "Levels" / "Level8.json") << wide << "}";
    std::ofstream(data / "resources" / "Levels" / "Level9.json")
        << R"({"gridWidth": 5, "gridHeight": 5, "hiddenRowCount": 0, "topRow": 0, "maxMoves": -1})";
    const fs::path script = run.scratch.path() / "bad-levels.txt";
    std::ofstream(script) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\n"
                             "mode \"level x\"\nmode \"race 1\"\nmode \"level -1\"\n"
                             "mode \"level 8\"\nuntil \"board level grid setup\" 30\n"
                             "mode \"level 9\"\nuntil \"cols=9 rows=9\" 30\nunlocked\n";
    const std::string settings = "--developer --settings '" + (data / "settings").string() + "'";
    const E2e::RunResult bad = run.Play(server.Url(), script, settings);
    ASSERT_EQ(bad.status, 0) << bad.out;
    const auto lines = Testing::SplitLines(bad.out);
    EXPECT_EQ(CountOf(lines, "mode refused "), 3u) << bad.out;
    EXPECT_LT(IndexOf(lines, "mode refused level \"x\" is no level number"), lines.size());
    EXPECT_LT(IndexOf(lines, "mode refused unknown mode race"), lines.size());
    EXPECT_LT(IndexOf(lines, "board level start level=8 seed=7 cols=9 rows=3"), lines.size()) << bad.out;
    EXPECT_LT(IndexOf(lines, "board level grid setup ........./........./........."), lines.size()) << bad.out;
    const std::size_t error = IndexOf(lines, "board level error level=9 ");
    ASSERT_LT(error, lines.size()) << bad.out;
    EXPECT_NE(lines[error].find("spawner0_spawnList"), std::string::npos) << lines[error];
    EXPECT_EQ(lines[error + 1], "board level start level=9 seed=7 cols=9 rows=9");

    // Outside a developer run the step is refused and no board is built.
    const fs::path plain = run.scratch.path() / "plain.txt";
    std::ofstream(plain) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\nmode \"level 2\"\nunlocked\n";
    const E2e::RunResult refused = run.Play(server.Url(), plain);
    ASSERT_EQ(refused.status, 0) << refused.out;
    const auto refusedLines = Testing::SplitLines(refused.out);
    EXPECT_LT(IndexOf(refusedLines, "mode refused not a developer run"), refusedLines.size());
    EXPECT_EQ(CountOf(refusedLines, "board level"), 0u);
}

} // namespace

namespace {

// scripts/journeys/collapse-fill.txt: level 1 fills from its spawners, each column stacking its
// entries from the bottom, settles and offers its moves; level 3's last cell takes a neighbour's
// colour so that the tap board holds a group; level 6 in swap mode offers four swaps.
TEST(CollapseFillJourney, TheFirstFillSettlesAndTheFirstTurnOpensWithItsMoves) {
    E2e::JourneyRun run("quillfen-collapse-fill", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult fill = run.Play(server.Url(), E2e::JourneyRun::Script("collapse-fill.txt"), "--developer");
    ASSERT_EQ(fill.status, 0) << fill.out;
    const auto lines = Testing::SplitLines(fill.out);
    const std::size_t filled = IndexOf(lines, "board level filled ");
    const std::size_t play = IndexOf(lines, "board level play ");
    ASSERT_LT(filled, lines.size()) << fill.out;
    ASSERT_LT(play, lines.size()) << fill.out;
    EXPECT_LT(filled, play);
    EXPECT_EQ(lines[filled], "board level filled GYBPG/PBYGB/YGRYP/BPYBG/GRRRY");
    EXPECT_EQ(lines[play], "board level play turn=0 moves=9");
    EXPECT_EQ(CountOf(lines, "board level shuffle"), 0u);

    struct Case {
        const char* mode;
        const char* filled;
        const char* play;
    };
    const Case cases[] = {{"level 3", "board level filled RBB/GYB/BRG", "board level play turn=0 moves=8"},
                          {"level 6 swap", "board level filled GBYPG/BYPGB/YPGBY/PGRBP/RRGYB",
                           "board level play turn=0 moves=8"}};
    for (const Case& c : cases) {
        const fs::path script = run.scratch.path() / "fill.txt";
        std::ofstream(script, std::ios::trunc) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\nmode \""
                                               << c.mode << "\"\nuntil \"board level play\" 30\nunlocked\n";
        const E2e::RunResult result = run.Play(server.Url(), script, "--developer");
        ASSERT_EQ(result.status, 0) << result.out;
        const auto out = Testing::SplitLines(result.out);
        EXPECT_LT(IndexOf(out, c.filled), out.size()) << c.mode << "\n" << result.out;
        EXPECT_LT(IndexOf(out, c.play), out.size()) << c.mode << "\n" << result.out;
        EXPECT_EQ(CountOf(out, "board level shuffle"), 0u) << c.mode;
    }

    // Level 2 holds no group: the board is shuffled before the turn, the shuffled board offers
    // moves, and the turn opens once with them.
    const fs::path script = run.scratch.path() / "shuffle.txt";
    std::ofstream(script, std::ios::trunc) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\n"
                                              "mode \"level 2\"\nuntil \"board level play\" 30\nunlocked\n";
    const E2e::RunResult shuffled = run.Play(server.Url(), script, "--developer");
    ASSERT_EQ(shuffled.status, 0) << shuffled.out;
    const auto out = Testing::SplitLines(shuffled.out);
    const std::size_t shuffle = IndexOf(out, "board level shuffle turn=0");
    const std::size_t done = IndexOf(out, "board level shuffled ");
    const std::size_t turn = IndexOf(out, "board level play ");
    ASSERT_LT(turn, out.size()) << shuffled.out;
    const std::size_t banner = IndexOf(out, "board help shown Shuffle!|No moves left: the board is shuffled.");
    EXPECT_LT(IndexOf(out, "board level filled RYBG/BPGY/GBYR/YGR#"), banner);
    EXPECT_LT(banner, done) << "the banner is up before the board shuffles";
    EXPECT_LT(shuffle, done) << "the host hears of the shuffle while the banner shows, before the board moves";
    EXPECT_LT(done, turn);
    EXPECT_EQ(out[done], "board level shuffled GRBG/GGRR/YBYB/YYP#") << shuffled.out;
    EXPECT_EQ(out[turn], "board level play turn=0 moves=24");
    EXPECT_EQ(CountOf(out, "board level play "), 1u);
}

} // namespace
