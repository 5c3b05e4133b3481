// The basketball board scripts and the player-chosen conversions run as level powers on level 13
// (scripts/journeys/level-board-scripts.txt and runs like it): a chosen column, a wipe of every
// row, a chosen conversion, the refill's stand-in shuffle and a swap of two columns.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"

namespace {

using E2e::CountOf;
using E2e::IndexOf;

// One cursor runs through the lines for the whole list, so a prefix is looked for from the place
// where the one before it matched, and lines between two matches are passed over. The cursor stays
// on a matched line, so the search for the next prefix starts with that same line.
void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected,
                   const std::string& out) {
    std::size_t at = 0;
    for (const std::string& prefix : expected) {
        // A reverse search limited to position 0 can match nowhere but at the start, which makes
        // this a starts-with test: "level state Turn" also accepts "level state TurnStart".
        while (at < lines.size() && lines[at].rfind(prefix, 0) != 0) {
            ++at;
        }
        // A fatal assertion returns from this helper alone, so the calling test carries on with
        // its next statement after the failure is recorded.
        ASSERT_LT(at, lines.size()) << prefix << " (in this order)\n" << out;
    }
}

// Gives the lines strictly between the two markers: the increment before the loop steps over the
// `from` line, and the loop stops before taking the `to` line. If `to` never comes, all the rest
// is returned.
std::vector<std::string> Between(const std::vector<std::string>& lines, const std::string& from, const std::string& to) {
    std::vector<std::string> part;
    std::size_t at = IndexOf(lines, from);
    for (++at; at < lines.size() && lines[at].rfind(to, 0) != 0; ++at) {
        part.push_back(lines[at]);
    }
    return part;
}

// The level-13 run of one power: the first move, the power, then the rest.
std::string PowerScript(const std::string& power, const std::string& choice, const std::string& rest) {
    // `choice` is pasted straight before the wait for "power done", so it must be empty or end in
    // a newline. The tap on cell 0 4 is what fills the charge to 4/4; it also uses one of the
    // level's eight moves and scores 40, the base of the scores expected below.
    return "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\nmode \"level 13 " + power +
           "\"\nuntil \"level state Turn\" 30\ncell 0 4\nuntil \"power charge " + power + " 4/4\" 30\npower \"" + power +
           "\"\n" + choice + "until \"power done " + power + "\" 30\n" + rest;
}

// The 11 is the length of "moves_left=", and the conversion stops at the first character that is
// no digit. The line must hold that text; "score=40 moves_left=7" gives 7.
int MovesLeft(const std::string& line) { return std::stoi(line.substr(line.find("moves_left=") + 11)); }

// Five plays share one devserver and one player, whose first run is played once at the top. Each
// play starts level 13 afresh with a different power, so the expected scores and moves do not
// build on the play before.
TEST(LevelBoardScriptsJourney, BoardScriptsRunAsLevelPowers) {
    E2e::JourneyRun run("quillfen-level-board-scripts", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());

    // A chosen column: the turn is held from the choice until the confirm's drop has settled.
    const E2e::RunResult column =
        run.Play(server.Url(), E2e::JourneyRun::Script("level-board-scripts.txt"), "--developer");
    ASSERT_EQ(column.status, 0) << column.out;
    const auto lines = Testing::SplitLines(column.out);
    // The scores follow from ten points a gem: four cleared make 40, the column's five hits bring
    // 90, and the last two gems 110. The moves left stay at 7 over the power and fall to 6 with
    // the next tap.
    ExpectInOrder(lines,
                  {"board level move 1 cleared=4 score=40",
                   "power use Power_Column script=DamageColumnChoose targets=0", "ability-help shown ",
                   "power done Power_Column hit=5 converted=0 score=90 moves_left=7", "level state Turn",
                   "board level move 2 cleared=2 score=110 moves_left=6",
                   "board level end win score=110 stars=3"},
                  column.out);
    for (const std::string& line : Between(lines, "level state UsingPower", "power done ")) {
        EXPECT_NE(line, "level state Turn") << "no turn while the player chooses";
    }
    EXPECT_EQ(CountOf(lines, "power error"), 0u) << column.out;

    // Every row of the board.
    const auto wipeScript = run.scratch.path() / "wipe.txt";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the run below reads it. The script waits for "level detail" because this
    // power wins the level and no further turn opens.
    std::ofstream(wipeScript) << PowerScript("Power_Wipe", "", "until \"level detail\" 30\nunlocked\n");
    const E2e::RunResult wipe = run.Play(server.Url(), wipeScript, "--developer");
    ASSERT_EQ(wipe.status, 0) << wipe.out;
    // Twenty-five hits add 250 to the first move's 40, which gives 290.
    ExpectInOrder(Testing::SplitLines(wipe.out),
                  {"power use Power_Wipe script=DamageRowRandom targets=25",
                   "power done Power_Wipe hit=25 converted=0 score=290 moves_left=7", "level state Won",
                   "board level end win score=290 stars=3"},
                  wipe.out);

    // Two chosen gems turn yellow and make a group of four with their yellow neighbours.
    const auto yellowScript = run.scratch.path() / "yellow.txt";
    // The choice steps wait for the help before tapping the two cells and confirming. After the
    // power, the tap on cell 4 0 plays the group that the conversion made, and cell 3 4 finishes
    // the level.
    std::ofstream(yellowScript) << PowerScript("Power_Yellow",
                                               "until \"ability-help shown\" 30\ncell 4 0\ncell 4 1\ntap \"Confirm\"\n",
                                               "until \"level state Turn\" 30\ncell 4 0\nuntil \"board level move\" 30\n"
                                               "cell 3 4\nuntil \"level detail\" 30\nunlocked\n");
    const E2e::RunResult yellow = run.Play(server.Url(), yellowScript, "--developer");
    ASSERT_EQ(yellow.status, 0) << yellow.out;
    const auto yellowLines = Testing::SplitLines(yellow.out);
    ExpectInOrder(yellowLines,
                  {"power use Power_Yellow script=ConvertGemsChoose targets=0", "power convert Yellow:2 converted=2",
                   "power done Power_Yellow hit=0 converted=2 score=40 moves_left=", "level state Turn"},
                  yellow.out);
    const int m = MovesLeft(yellowLines[IndexOf(yellowLines, "power done Power_Yellow")]);
    EXPECT_EQ(m, 7) << "the power cost the player no move";
    // The search starts at the "power done" line; from the top it would find the first move,
    // played to charge the power.
    const std::string move = yellowLines[IndexOf(yellowLines, "board level move", IndexOf(yellowLines, "power done"))];
    // Four gems bring 40 up to 80, and the move takes the count from 7 to 6. The final score of
    // 100 then leaves 20 for the last tap.
    EXPECT_NE(move.find("cleared=4 score=80 moves_left=" + std::to_string(m - 1)), std::string::npos) << move;
    ExpectInOrder(yellowLines, {"board level end win score=100 stars=3"}, yellow.out);

    // The refill stands in as a shuffle that asks the driver for no drop.
    const auto refillScript = run.scratch.path() / "refill.txt";
    std::ofstream(refillScript) << PowerScript("Power_Refill", "", "until \"level state Turn\" 30\n");
    const E2e::RunResult refill = run.Play(server.Url(), refillScript, "--developer");
    ASSERT_EQ(refill.status, 0) << refill.out;
    const auto refillLines = Testing::SplitLines(refill.out);
    std::size_t notices = 0;
    for (const std::string& line : refillLines) {
        // The notice is looked for anywhere in the line, not just at its start, and must turn up
        // exactly once in the whole run.
        notices += line.find("RefillGemBoard not yet implemented. Using shuffle for now.") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(notices, 1u) << refill.out;
    ExpectInOrder(refillLines, {"power done Power_Refill hit=0 converted=0 score=40 moves_left=7"},
                  refill.out);

    // Two random columns change places.
    const auto swapScript = run.scratch.path() / "swap.txt";
    std::ofstream(swapScript) << PowerScript("Power_Swap", "", "until \"level state Turn\" 30\n");
    const E2e::RunResult swap = run.Play(server.Url(), swapScript, "--developer");
    ASSERT_EQ(swap.status, 0) << swap.out;
    // Ten targets are two columns of five. Nothing is hit, so the score stays at the first move's
    // 40.
    ExpectInOrder(Testing::SplitLines(swap.out),
                  {"power use Power_Swap script=SwapColumnRandom targets=10",
                   "power shuffle SwapColumnRandom lines=2",
                   "power done Power_Swap hit=0 converted=0 score=40 moves_left=7"},
                  swap.out);
}

} // namespace

namespace {

// The shuffle and swap scripts as level powers: a chosen area and two chosen columns through the
// selection help (scripts/journeys/level-power-shuffle.txt, level-power-swap.txt), then each drawn
// member once; none destroys a block, and the level goes on to its next turn.
TEST(LevelBoardScriptsJourney, ShufflesAndSwapsRunAsLevelPowers) {
    E2e::JourneyRun run("quillfen-level-shuffles", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());

    // One journey whose power asks the player to choose, with the line prefixes its output must
    // show in this order.
    struct Chosen {
        const char* journey;
        std::vector<std::string> expected;
    };
    const Chosen chosen[] = {
        {"level-power-shuffle.txt",
         {"power use Power_ShuffleArea script=ShuffleAreaChoose targets=0", "ability-help shown ",
          "power shuffle ShuffleAreaChoose blocks=9",
          "power done Power_ShuffleArea hit=0 converted=0 score=40 moves_left=7", "level state Turn",
          "board level end win"}},
        {"level-power-swap.txt",
         {"power use Power_TradeColumns script=SwapColumnChoose targets=0", "ability-help shown ",
          "power shuffle SwapColumnChoose lines=2",
          "power done Power_TradeColumns hit=0 converted=0 score=40 moves_left=7", "level state Turn",
          "board level end win"}},
    };
    for (const Chosen& c : chosen) {
        const E2e::RunResult result =
            run.Play(server.Url(), E2e::JourneyRun::Script(c.journey), "--developer");
        ASSERT_EQ(result.status, 0) << c.journey << "\n" << result.out;
        const auto lines = Testing::SplitLines(result.out);
        ExpectInOrder(lines, c.expected, result.out);
        for (const std::string& line : Between(lines, "level state UsingPower", "power done ")) {
            EXPECT_NE(line, "level state Turn") << c.journey << ": no turn while the player chooses";
        }
        EXPECT_EQ(CountOf(lines, "power error"), 0u) << result.out;
    }

    struct Drawn {
        const char* power;
        const char* script;
        // Null where no shuffle line is checked, as for Power_ShuffleBoard; the loop then skips
        // that check.
        const char* line;
    };
    const Drawn drawn[] = {
        {"Power_ShuffleSpot", "ShuffleAreaRandom", "power shuffle ShuffleAreaRandom blocks=4"},
        {"Power_ShuffleBoard", "ShuffleBoard", nullptr},
        {"Power_MixColumns", "ShuffleColumnRandom", "power shuffle ShuffleColumnRandom lines=2"},
        {"Power_MixRows", "ShuffleRowRandom", "power shuffle ShuffleRowRandom lines=2"},
        {"Power_SwapRows", "SwapRowRandom", "power shuffle SwapRowRandom lines=2"},
    };
    for (const Drawn& d : drawn) {
        // The power's name becomes the file name, so the powers in the table must differ or one
        // script would overwrite another.
        const auto script = run.scratch.path() / (std::string(d.power) + ".txt");
        // The choice is empty because these powers draw their own targets: the script goes
        // straight from the power step to the wait for "power done".
        std::ofstream(script) << PowerScript(d.power, "", "until \"level state Turn\" 30\n");
        const E2e::RunResult result = run.Play(server.Url(), script, "--developer");
        ASSERT_EQ(result.status, 0) << d.power << "\n" << result.out;
        const auto lines = Testing::SplitLines(result.out);
        ExpectInOrder(lines, {"power use " + std::string(d.power) + " script=" + d.script}, result.out);
        if (d.line) {
            ExpectInOrder(lines, {d.line}, result.out);
        }
        // The prefix ends at "moves_left=", so the hits, conversions and score are fixed here
        // while the number of moves is left open.
        ExpectInOrder(lines,
                      {"power done " + std::string(d.power) + " hit=0 converted=0 score=40 moves_left="},
                      result.out);
        EXPECT_EQ(CountOf(lines, "power error"), 0u) << result.out;
    }
}

} // namespace
