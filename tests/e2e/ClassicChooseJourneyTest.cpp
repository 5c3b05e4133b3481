// Abilities that let their user pick, in a developer classic match (scripts/journeys/
// classic-choose.txt, --seed 7): the person opens Row Pick's selection help, picks a row with the
// "cell" step and confirms; the computer picks its column itself; an ordinary swap follows. Gems
// picked one by one or by area strike each on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "PictureTexts.h"

namespace {

using E2e::IndexOf;

std::vector<std::string> MatchLines(const std::string& out) {
    std::vector<std::string> lines;
    for (const std::string& line : Testing::SplitLines(out)) {
        if (line.rfind("classic ", 0) == 0 || line.rfind("board classic ", 0) == 0 || line.rfind("power ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Each line of the run, in this order (others may come between).
void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& run, const std::string& out) {
    std::size_t at = 0;
    for (const std::string& line : run) {
        while (at < lines.size() && lines[at] != line) {
            ++at;
        }
        ASSERT_LT(at, lines.size()) << "missing: " << line << "\n" << out;
        ++at;
    }
}

TEST(ClassicChooseJourney, ThePersonPicksARowAndTheComputerAColumn) {
    E2e::JourneyRun run("quillfen-classic-choose", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const std::filesystem::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult played =
        run.Play(server.Url(), E2e::JourneyRun::Script("classic-choose.txt"),
                 "--developer --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(played.status, 0) << played.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    const std::vector<std::string> lines = MatchLines(played.out);
    // Row 3 (B R B G Y P K R): 5 + 3 + 5 + 7 + 11 + 13 + 2 + 3; the rows above drop by one.
    ExpectInOrder(lines,
                  {
                      "classic select open Classic_RowPick side=0 kind=rows count=1",
                      "classic select pick side=0 0,3",
                      "classic select confirm side=0 cells=8",
                      "board classic move 1 cleared=8 score=49 moves_left=-1",
                      "classic damage side=0 source=gems target=Character_2 dealt=49 hp=151/200",
                      "board classic grid turn=1 BGKRYPKG/KRBGYPKR/BGYPKRBG/YPKRBGYP/BGYPKRBG/YPKRBGYP/KRBGYPKR/BGGPKRBG",
                  },
                  played.out);
    // Column 0 holds four Blues (9 each to the computer's fighter) and four others (1 each).
    ExpectInOrder(lines,
                  {
                      "classic select open Classic_ColumnPick side=1 kind=columns count=1",
                      "classic select pick side=1 0,0",
                      "classic select confirm side=1 cells=8",
                      "board classic move 2 cleared=8 score=40 moves_left=-1",
                      "classic damage side=1 source=gems target=Character_1 dealt=40 hp=60/100",
                      "board classic grid turn=2 GGKRYPKG/RRBGYPKR/YGYPKRBG/BPKRBGYP/GGYPKRBG/KPKRBGYP/RRBGYPKR/YGGPKRBG",
                  },
                  played.out);
    // After a selection the person's swap is a move again: G G G along the bottom row.
    ExpectInOrder(lines, {"board classic move 3 cleared=3 score=21 moves_left=-1"}, played.out);
    std::vector<std::string> pictures;
    for (const E2e::PictureRecord& record : E2e::ReadPictureRecordsFrom(log.string())) {
        pictures.push_back(record.picture);
    }
    auto pictured = [&](const std::string& what) {
        for (const std::string& picture : pictures) {
            if (picture.find(what) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(pictured("-classic-select-Classic_RowPick.png")) << played.out;
    EXPECT_TRUE(pictured("-classic-select-pick-0-3.png")) << played.out;
    EXPECT_EQ(played.out.find("DATA ERROR"), std::string::npos) << played.out;
}

// scripts/journeys/classic-picks.txt: each picked gem strikes on its own, so the rainbow among the
// picks deals nothing instead of the colours picked before it.
TEST(ClassicPicksJourney, EachPickedGemStrikesAlone) {
    E2e::JourneyRun run("quillfen-classic-picks", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult played = run.Play(server.Url(), E2e::JourneyRun::Script("classic-picks.txt"), "--developer");
    ASSERT_EQ(played.status, 0) << played.out;
    const std::vector<std::string> lines = MatchLines(played.out);
    // Red 3, Blue 5, the rainbow 0: the 8 fell the opponent.
    ExpectInOrder(lines,
                  {
                      "classic select open Classic_GemPick side=0 kind=cells count=3",
                      "classic select pick side=0 1,0",
                      "classic select pick side=0 2,0",
                      "classic select pick side=0 7,0",
                      "classic select confirm side=0 cells=3",
                      "board classic move 1 cleared=3 score=8 moves_left=-1",
                      "classic damage side=0 source=gems target=Character_2 dealt=8 hp=0/8",
                      "board classic end win score=8 stars=3",
                  },
                  played.out);
    // The area at 6,0: Black 2, Red 3, Blue 5, the rainbow 0; the refill's G G fill row 1, B B row 0.
    ExpectInOrder(lines,
                  {
                      "classic select open Classic_AreaPick side=0 kind=area count=1",
                      "classic select pick side=0 6,0",
                      "classic select confirm side=0 cells=4",
                      "board classic move 1 cleared=4 score=10 moves_left=-1",
                      "classic damage side=0 source=gems target=Character_2 dealt=10 hp=190/200",
                      "board classic grid turn=1 KRBGYPBB/BGYPKRGG/YPKRBGYP/BRBGYPKR/BGYPKRBG/YPKRBGYP/KRBGYPKR/BGGPKRBG",
                  },
                  played.out);
    EXPECT_EQ(played.out.find("DATA ERROR"), std::string::npos) << played.out;
}

} // namespace
