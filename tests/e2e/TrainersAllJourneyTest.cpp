// A returning player with eleven racers picks the last of their first racer's ten trainer
// candidates against the devserver (scripts/journeys/trainers-all.txt): the list shows fewer rows
// than candidates, a drag scrolls it, the last candidate of the list is the one chosen and set, the
// stats it raises animate, and the selection, its scroll and the animations are pictured, each
// picture keeping the layout rule.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GrownRoster.h"
#include "JourneyRun.h"
#include "PictureLayouts.h"
#include "devserver/Clock.h"
#include "support/TestDevserver.h"

namespace {

using E2e::CountOf;
using E2e::IndexOf;
using namespace std::chrono;

// The last candidate id of a "trainer candidates" line.
std::string LastCandidate(const std::string& line) {
    const std::vector<std::string> words = E2e::Words(line);
    if (words.size() < 3) {
        return {};
    }
    return words.back().substr(0, words.back().find(':'));
}

} // namespace

TEST(TrainersAllJourney, TheLastOfTenCandidatesIsScrolledToPickedAndSet) {
    E2e::JourneyRun journey("quillfen-trainers-all", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    journey.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 29) + 10h);
    std::vector<std::string> lines;
    const std::filesystem::path log = journey.scratch.path() / "detailed.log";
    {
        Testing::TestDevserver server(journey.options);
        const std::string player = journey.FirstRun(server.Url());
        ASSERT_FALSE(player.empty());
        E2e::GrowRoster(server, player);
        ASSERT_TRUE(journey.ClaimDailyReward(server.Url()));
        ASSERT_TRUE(journey.PastRosterTutorial(server.Url()));
        const E2e::RunResult run =
            journey.Play(server.Url(), E2e::JourneyRun::Script("trainers-all.txt"),
                         "--screenshots '" + journey.pictures.string() + "' --log '" + log.string() + "'");
        ASSERT_EQ(run.status, 0) << run.out;
        lines = Testing::SplitLines(run.out);
    }
    const std::size_t candidates = IndexOf(lines, "trainer candidates ");
    ASSERT_LT(candidates, lines.size());
    EXPECT_EQ(E2e::Words(lines[candidates]).size(), 12u) << lines[candidates];
    EXPECT_EQ(LastCandidate(lines[candidates]), "Character_11") << lines[candidates];
    const std::size_t list = IndexOf(lines, "trainer list 10 candidates shown ", candidates);
    ASSERT_LT(list, lines.size());
    EXPECT_LT(std::stoi(E2e::Words(lines[list]).back()), 10) << "more candidates than rows on screen";
    const std::size_t scroll = IndexOf(lines, "trainer scroll ", list);
    EXPECT_LT(scroll, lines.size());
    const std::size_t chosen = IndexOf(lines, "trainer chosen Character_1 slot=0 Character_11", scroll);
    ASSERT_LT(chosen, lines.size());
    EXPECT_LT(IndexOf(lines, "trainer stat anim up ", chosen), lines.size());
    EXPECT_EQ(CountOf(lines, "trainer set Character_1 slot=0 Character_11 "), 1u);
    E2e::ExpectPictured(journey.pictures,
                        {"push-frontEnd_ss_trainers_select", "trainer-scroll", "trainer-stat-anim"});
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()), true);
}
