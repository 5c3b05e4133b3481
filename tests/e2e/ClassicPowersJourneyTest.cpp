// Abilities in a developer classic match (scripts/journeys/classic-powers.txt, --seed 7): the
// person fires its charged abilities through their HUD buttons with the "power" step, the
// computer uses its charged ability as its move, and each effect's board work is the move.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "PictureTexts.h"

namespace {

using E2e::IndexOf;

// The match's own lines: analytics batches may come between any two.
std::vector<std::string> MatchLines(const std::string& out) {
    std::vector<std::string> lines;
    for (const std::string& line : Testing::SplitLines(out)) {
        if (line.rfind("classic ", 0) == 0 || line.rfind("board classic ", 0) == 0 || line.rfind("power ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The lines in this order, each right after the one before.
void ExpectRun(const std::vector<std::string>& lines, const std::vector<std::string>& run, const std::string& out) {
    std::size_t at = IndexOf(lines, run.front());
    for (const std::string& line : run) {
        ASSERT_LT(at, lines.size()) << line << "\n" << out;
        EXPECT_EQ(lines[at], line) << out;
        ++at;
    }
}

TEST(ClassicPowersJourney, ChargedAbilitiesFireFromTheirButtonsAndTheComputerUsesItsOwn) {
    E2e::JourneyRun run("quillfen-classic-powers", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const std::filesystem::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult played =
        run.Play(server.Url(), E2e::JourneyRun::Script("classic-powers.txt"),
                 "--developer --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(played.status, 0) << played.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    const std::vector<std::string> lines = MatchLines(played.out);
    // Row Breaker: row 7 (B G Y P K R B G) is 5 + 7 + 11 + 13 + 2 + 3 + 5 + 7; nothing charges.
    ExpectRun(lines,
              {
                  "classic ability side=0 id=Classic_RowBreaker script=DestroyRowIndex trigger=ActiveAbility",
                  "power charge Classic_RowBreaker 0/8",
                  "board classic move 1 cleared=8 score=53 moves_left=-1",
                  "classic turn 1 side=0 cascades=0",
                  "classic damage side=0 source=gems target=Character_2 dealt=53 hp=147/200",
                  "board classic grid turn=1 KYGPRYKP/KRBGYPKR/BGYPKGBG/YPKRBGYP/BRBGYPKR/BGYPKRBG/YPKRBGYP/KRBGYPKR",
              },
              played.out);
    // The computer's charged Blue Strike is its move.
    ExpectRun(lines,
              {
                  "classic ready turn=2 side=1",
                  "classic ability side=1 id=Classic_BlueStrike script=DealDamage trigger=ActiveAbility",
                  "power charge Classic_BlueStrike 0/10",
                  "classic damage side=1 source=ability target=Character_1 dealt=15 hp=85/100",
                  "board classic move 2 cleared=0 score=15 moves_left=-1",
              },
              played.out);
    // Recolour: every red gem turns blue; row 4 then reads B B B, one line at cascade level 1.
    ExpectRun(lines,
              {
                  "classic ready turn=3 side=0",
                  "classic ability side=0 id=Classic_Recolour script=SwapGemColor trigger=ActiveAbility",
                  "power charge Classic_Recolour 0/6",
                  "classic match move=3 wave=1 color=Blue cells=3",
                  "board classic move 3 cleared=3 score=15 moves_left=-1",
                  "classic turn 3 side=0 cascades=1",
                  "classic damage side=0 source=gems target=Character_2 dealt=15 hp=132/200",
                  "board classic grid turn=3 GYKPBYKP/KYGGYPKB/KBBPKGBG/BGYBBGYP/YPKGYPKB/BGYPKBBG/YPKBBGYP/KBBGYPKB",
              },
              played.out);
    // Pictures of the lit ability buttons and of each ability's stamps on the board.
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
    EXPECT_TRUE(pictured("-classic-charged-1.png")) << played.out;
    EXPECT_TRUE(pictured("-classic-stamps-Classic_RowBreaker.png")) << played.out;
    EXPECT_TRUE(pictured("-classic-stamps-Classic_Recolour.png")) << played.out;
    // And the computer's chosen swap, its gems shown picked.
    EXPECT_TRUE(pictured("-classic-computer-")) << played.out;
    EXPECT_EQ(played.out.find("DATA ERROR"), std::string::npos) << played.out;
}

// scripts/journeys/classic-stun.txt: a stun lands on the computer's fighter, which then sits its
// turn out; the person moves again.
TEST(ClassicPowersJourney, AStunnedSideSkipsItsTurn) {
    E2e::JourneyRun run("quillfen-classic-stun", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult played = run.Play(server.Url(), E2e::JourneyRun::Script("classic-stun.txt"), "--developer");
    ASSERT_EQ(played.status, 0) << played.out;
    const std::vector<std::string> lines = MatchLines(played.out);
    ExpectRun(lines,
              {
                  "classic ability side=0 id=Classic_Stun script=Stun trigger=ActiveAbility",
                  "power charge Classic_Stun 0/5",
                  "classic status side=1 id=Character_2 effect=SkipNumberOfTurns turns=1",
                  "board classic move 1 cleared=0 score=0 moves_left=-1",
                  "classic turn 1 side=0 cascades=0",
              },
              played.out);
    ExpectRun(lines, {"classic skip side=1", "classic ready turn=2 side=0"}, played.out);
    EXPECT_EQ(IndexOf(lines, "classic ready turn=2 side=1"), lines.size()) << played.out;
}

// scripts/journeys/classic-traps.txt: the person's Snare traps the two bottom rows and its Time
// Bomb goes off before the computer's next move; the computer's match along the bottom row then
// sets off three traps, each hurting the computer's own fighter.
TEST(ClassicPowersJourney, ACountdownGoesOffAndTrapsHurtTheSideThatBreaksThem) {
    E2e::JourneyRun run("quillfen-classic-traps", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const E2e::RunResult played = run.Play(server.Url(), E2e::JourneyRun::Script("classic-traps.txt"), "--developer");
    ASSERT_EQ(played.status, 0) << played.out;
    const std::vector<std::string> lines = MatchLines(played.out);
    ExpectRun(lines,
              {
                  "classic ability side=0 id=Classic_Snare script=ModifyBottomRows trigger=ActiveAbility",
                  "power charge Classic_Snare 0/5",
                  "board classic move 1 cleared=0 score=0 moves_left=-1",
              },
              played.out);
    std::string traps = "classic mods";
    for (int row : {6, 7}) {
        for (int col = 0; col < 8; ++col) {
            traps += " " + std::to_string(col) + "," + std::to_string(row) + "=Trap:1:0";
        }
    }
    EXPECT_LT(IndexOf(lines, traps), lines.size()) << played.out;
    // The bomb's counter starts at 0: it goes off before the computer moves, its script dealing
    // the damage.
    ExpectRun(lines,
              {
                  "classic countdown 7,0 damage=0",
                  "classic ability side=0 id=Classic_TimeBomb script=DealDamage trigger=Countdown",
                  "classic damage side=0 source=ability target=Character_2 dealt=12 hp=188/200",
                  "classic ready turn=4 side=1",
              },
              played.out);
    std::vector<std::string> hits;
    int hp = 188;
    for (int col = 1; col <= 3; ++col) {
        hp -= 6;
        hits.push_back("classic trap " + std::to_string(col) + ",7 script=Classic_SnareHit_Trigger damage=0");
        hits.push_back("classic ability side=0 id=Classic_Snare script=DealDamage trigger=Trap");
        hits.push_back("classic damage side=0 source=ability target=Character_2 dealt=6 hp=" + std::to_string(hp) + "/200");
    }
    ExpectRun(lines, hits, played.out);
    EXPECT_EQ(played.out.find("DATA ERROR"), std::string::npos) << played.out;
}

} // namespace
