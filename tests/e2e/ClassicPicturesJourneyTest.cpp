// The classic duel pictured (scripts/journeys/classic-duel.txt, --seed 7): the refused swap with
// its popup, each move while its gems burst with their damage over the cells, and the end, every
// text one a player may read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "PictureTexts.h"

namespace {

TEST(ClassicPicturesJourney, TheRefusedSwapTheMovesAndTheEndArePicturedWithReadableTexts) {
    E2e::JourneyRun run("quillfen-classic-pictures", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const std::filesystem::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult played =
        run.Play(server.Url(), E2e::JourneyRun::Script("classic-duel.txt"),
                 "--developer --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(played.status, 0) << played.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    const std::vector<E2e::PictureRecord> records = E2e::ReadPictureRecordsFrom(log.string());
    const auto texts = [&](const std::string& what) -> const std::vector<std::string>* {
        for (const E2e::PictureRecord& record : records) {
            if (record.picture.find(what) != std::string::npos) {
                return &record.texts;
            }
        }
        return nullptr;
    };
    const auto shows = [](const std::vector<std::string>* shown, const std::string& text) {
        for (const std::string& t : shown ? *shown : std::vector<std::string>{}) {
            if (t == text) {
                return true;
            }
        }
        return false;
    };
    const std::vector<std::string>* refused = texts("-classic-no-match.png");
    ASSERT_NE(refused, nullptr) << played.out;
    EXPECT_TRUE(shows(refused, "No match!"));
    // Move 1: YYY of 11 each, the numbers over the bursting gems.
    const std::vector<std::string>* first = texts("-classic-move-1.png");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(shows(first, "11"));
    EXPECT_FALSE(shows(first, "No match!")) << "the refused swap's popup goes when the next move starts";
    // Move 2 is the computer's: its blues of 9.
    EXPECT_TRUE(shows(texts("-classic-move-2.png"), "9"));
    // Move 3's purples of 13, not the blues of the move before, which may still float.
    EXPECT_TRUE(shows(texts("-classic-move-3.png"), "13"));
    const std::vector<std::string>* end = texts("-classic-end-win.png");
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(shows(end, "You win!"));
    EXPECT_EQ(E2e::ForbiddenTexts(records), std::vector<std::string>{});
}

// scripts/journeys/classic-info.txt: the opponent's info panel opened over the board holds the
// match; the stun shows as a status row, whose tip names and explains it, and only once the panel
// is closed does the stunned side sit its turn out. Every text pictured is one a player may read.
TEST(ClassicPicturesJourney, TheInfoPanelListsTheStunWithItsTipAndHoldsTheMatchUntilClosed) {
    E2e::JourneyRun run("quillfen-classic-info", 300);
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    const std::filesystem::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult played =
        run.Play(server.Url(), E2e::JourneyRun::Script("classic-info.txt"),
                 "--developer --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(played.status, 0) << played.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    const std::vector<std::string> lines = Testing::SplitLines(played.out);
    const std::size_t opened = E2e::IndexOf(lines, "classic info side=1 id=Character_2 effects=0");
    const std::size_t stunned = E2e::IndexOf(lines, "classic status side=1 id=Character_2 effect=SkipNumberOfTurns");
    const std::size_t tip = E2e::IndexOf(lines, "status tip SkipNumberOfTurns");
    const std::size_t skipped = E2e::IndexOf(lines, "classic skip side=1");
    ASSERT_LT(skipped, lines.size()) << played.out;
    EXPECT_LT(opened, stunned);
    EXPECT_LT(stunned, tip);
    EXPECT_LT(tip, skipped) << "the open panel holds the next move, so the stun is still there to read";
    const std::vector<E2e::PictureRecord> records = E2e::ReadPictureRecordsFrom(log.string());
    const std::vector<std::string>* pictured = nullptr;
    for (const E2e::PictureRecord& record : records) {
        if (record.picture.find("-status-tip-SkipNumberOfTurns.png") != std::string::npos) {
            pictured = &record.texts;
        }
    }
    ASSERT_NE(pictured, nullptr) << played.out;
    for (const char* text : {"Stalled", "Misses its next turns.", "Misses its next turns. (1 turns)", "ENEMY SLOT 1"}) {
        EXPECT_NE(std::find(pictured->begin(), pictured->end(), text), pictured->end()) << text;
    }
    EXPECT_EQ(E2e::ForbiddenTexts(records), std::vector<std::string>{});
}

} // namespace
