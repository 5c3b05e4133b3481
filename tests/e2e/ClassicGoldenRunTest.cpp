// A whole match of two computer sides under one seed, its moves pinned: any change to how the
// computer ranks moves, how the board refills or how the seed feeds the board shows here as a
// different move.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"

namespace {

namespace fs = std::filesystem;

// The journey's own lines: no detailed-log lines, no analytics batches (answered at any time).
std::vector<std::string> JourneyLines(const std::string& out) {
    std::vector<std::string> lines;
    // The split result is a temporary that lives as long as the loop, so its strings can be taken
    // by non-const reference and moved out instead of copied.
    for (std::string& line : Testing::SplitLines(out)) {
        if (!line.starts_with("[") && !line.starts_with("analytics batch ")) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

TEST(ClassicGoldenRun, TwoComputerSidesPlayTheSameTwentyMovesUnderSeedFive) {
    E2e::JourneyRun run("quillfen-classic-golden", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    // The duel's board with fighters that last, and no refill: the gems that drop in come from
    // the match's seeded stream.
    const fs::path data = run.scratch.path() / "data";
    // The server already runs on its own data. This copy reaches the game alone, through
    // --settings, so the added map changes nothing for the server.
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    // The file's name is what the script's mode line asks for. The stats are what one gem deals:
    // move 3 clears three Yellows for side 0, 3 x 11 = 33, and move 2 three Blues for side 1, 3 x
    // 9 = 27. Over the twenty moves side 0 deals 594 and side 1 deals 170, so 900 hp keeps both
    // fighters standing to the end.
    std::ofstream(data / "resources" / "ClassicMaps" / "golden.json") << R"({
      "board": ["KGBGYPKR", "BGYPKRBG", "YPKRBGYP", "KYBGRPKR", "BGYYKRBG", "PPKPBGYP", "KRPGYBKR", "BGYPKRBB"],
      "user": {"character": "Character_1", "hp": 900, "aiLevel": 1,
               "stats": {"Black": 2, "Red": 3, "Blue": 5, "Green": 7, "Yellow": 11, "Purple": 13},
               "abilities": [{"id": "Classic_GreenBurst", "meter": 0}]},
      "opponent": {"character": "Character_2", "hp": 900, "aiLevel": 2,
                   "stats": {"Black": 1, "Red": 1, "Blue": 9, "Green": 1, "Yellow": 1, "Purple": 1},
                   "abilities": [{"id": "Classic_BlueStrike", "meter": 0}]}})";
    // Plays one match under the given seed and returns its move, ability and shuffle lines up to
    // move 20. Each call overwrites the script and reuses the home that FirstRun set up, so the
    // calls must follow one another.
    const auto play = [&](const std::string& seed) {
        const fs::path script = run.scratch.path() / "auto.txt";
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before the game reads it.
        std::ofstream(script) << "until \"home ready\" 90\nunlocked\nmode \"classic golden auto\"\n"
                                 "until \"board classic move 20 \" 240\n";
        const std::string cmd = "--server " + server.Url() + " --home '" + run.home + "' --fast --seed " + seed +
                                " --seconds 400 --developer --settings '" + (data / "settings").string() +
                                "' --script '" + script.string() + "'";
        const E2e::RunResult played = E2e::RunQuillfen(cmd, true);
        // An ASSERT would not compile here, because it returns nothing from a lambda that returns
        // a vector. A failed run is reported and its lines are still compared.
        EXPECT_EQ(played.status, 0) << played.out;
        std::vector<std::string> moves;
        for (const std::string& line : JourneyLines(played.out)) {
            // rfind from position 0 matches a prefix only. The expected list holds no shuffle, so
            // a board that had to be shuffled shows up as an extra line.
            if (line.rfind("classic computer move ", 0) == 0 || line.rfind("board classic move ", 0) == 0 ||
                line.rfind("classic ability ", 0) == 0 || line.rfind("classic shuffle ", 0) == 0) {
                moves.push_back(line);
            }
            // The match may go on while the game shuts down, so reading stops at move 20, after
            // its line was kept. Without this the number of lines would depend on timing. The
            // space after 20 keeps longer numbers such as 200 from matching.
            if (line.rfind("board classic move 20 ", 0) == 0) {
                break;
            }
        }
        return moves;
    };
    // Each side's choice and what it dealt; moves 14 and 15 are each side's charged ability.
    const std::vector<std::string> golden = {
        "classic computer move 2,5 2,6 priority=88 candidates=10",
        "board classic move 1 cleared=8 score=88 moves_left=-1",
        "classic computer move 5,6 6,6 priority=3 candidates=8",
        "board classic move 2 cleared=3 score=27 moves_left=-1",
        "classic computer move 1,4 1,5 priority=33 candidates=12",
        "board classic move 3 cleared=3 score=33 moves_left=-1",
        "classic computer move 1,0 1,1 priority=0 candidates=14",
        "board classic move 4 cleared=3 score=3 moves_left=-1",
        "classic computer move 1,2 1,3 priority=72 candidates=14",
        "board classic move 5 cleared=9 score=93 moves_left=-1",
        "classic computer move 2,1 3,1 priority=3 candidates=16",
        "board classic move 6 cleared=3 score=27 moves_left=-1",
        "classic computer move 1,3 1,4 priority=39 candidates=16",
        "board classic move 7 cleared=3 score=39 moves_left=-1",
        "classic computer move 2,1 3,1 priority=0 candidates=20",
        "board classic move 8 cleared=3 score=3 moves_left=-1",
        "classic computer move 1,1 2,1 priority=72 candidates=20",
        "board classic move 9 cleared=9 score=78 moves_left=-1",
        "classic computer move 5,3 6,3 priority=3 candidates=18",
        "board classic move 10 cleared=3 score=27 moves_left=-1",
        "classic computer move 5,3 5,4 priority=48 candidates=18",
        "board classic move 11 cleared=6 score=48 moves_left=-1",
        "classic computer move 6,4 6,5 priority=3 candidates=32",
        "board classic move 12 cleared=11 score=35 moves_left=-1",
        "classic computer move 5,5 5,6 priority=63 candidates=30",
        "board classic move 13 cleared=15 score=81 moves_left=-1",
        "classic ability side=1 id=Classic_BlueStrike script=DealDamage trigger=ActiveAbility",
        "board classic move 14 cleared=0 score=15 moves_left=-1",
        "classic ability side=0 id=Classic_GreenBurst script=DealDamage trigger=ActiveAbility",
        "board classic move 15 cleared=0 score=20 moves_left=-1",
        "classic computer move 0,6 0,7 priority=3 candidates=22",
        "board classic move 16 cleared=3 score=27 moves_left=-1",
        "classic computer move 4,3 4,4 priority=63 candidates=18",
        "board classic move 17 cleared=12 score=75 moves_left=-1",
        "classic computer move 5,0 5,1 priority=0 candidates=22",
        "board classic move 18 cleared=3 score=3 moves_left=-1",
        "classic computer move 4,2 4,3 priority=39 candidates=18",
        "board classic move 19 cleared=3 score=39 moves_left=-1",
        "classic computer move 1,0 2,0 priority=0 candidates=26",
        "board classic move 20 cleared=3 score=3 moves_left=-1",
    };
    const std::vector<std::string> moves = play("5");
    ASSERT_EQ(moves.size(), golden.size());
    for (std::size_t i = 0; i < golden.size(); ++i) {
        EXPECT_EQ(moves[i], golden[i]) << "line " << i;
    }
    // One differing line is enough. A run that broke off would differ too, but the status check
    // inside play reports that case.
    EXPECT_NE(play("6"), golden) << "another seed drops other gems in";
}

} // namespace
