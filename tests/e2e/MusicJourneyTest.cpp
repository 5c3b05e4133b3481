// A returning player goes from the home to the first race and back (scripts/journeys/music.txt):
// the home's piece fades out into the race's stemmed piece, the music ducks under the karts'
// peel-out and comes back, and the results' and home's pieces follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JourneyRun.h"
#include "support/TestDevserver.h"

namespace {

using E2e::CountOf;
using E2e::IndexOf;

TEST(MusicJourney, TheMusicFadesIntoTheRacesStemmedPieceDucksAndComesBackHome) {
    E2e::JourneyRun journey("quillfen-music", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    std::vector<std::string> lines;
    {
        Testing::TestDevserver server(journey.options);
        ASSERT_FALSE(journey.FirstRun(server.Url()).empty());
        const E2e::RunResult run = journey.Play(server.Url(), E2e::JourneyRun::Script("music.txt"));
        ASSERT_EQ(run.status, 0) << run.out;
        lines = Testing::SplitLines(run.out);
    }
    const std::size_t race = IndexOf(lines, "scene BattleScene");
    ASSERT_LT(race, lines.size());
    const std::size_t fade = IndexOf(lines, "music fade BGM/Music_12 golden_straight FadeOut 1", race);
    const std::size_t stems = IndexOf(lines, "music stems golden_straight Race_Drums=1 Race_Lead=0.6", race);
    EXPECT_LT(fade, stems) << "the home's piece fades out before the stems start";
    ASSERT_LT(stems, lines.size());
    const std::size_t duck = IndexOf(lines, "music duck -10", stems);
    ASSERT_LT(duck, lines.size());
    EXPECT_LT(IndexOf(lines, "music unduck", duck), lines.size());
    EXPECT_EQ(CountOf(lines, "music duck "), 1u) << "one peel-out, one ducking";
    const std::size_t result = IndexOf(lines, "race result win ", duck);
    ASSERT_LT(result, lines.size());
    EXPECT_LT(IndexOf(lines, "music play BGM/Music_12", result), lines.size()) << "the results' piece";
    const std::size_t home = IndexOf(lines, "scene FrontEndScene", result);
    EXPECT_LT(IndexOf(lines, "music fade ", home), lines.size()) << "the home's piece again";
}

} // namespace
