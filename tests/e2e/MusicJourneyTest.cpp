// A returning player goes from the home to the first race and back (scripts/journeys/music.txt):
// the race starts its track's playlist with no fade, the music ducks under the karts' peel-out and
// comes back, and the results' and home's pieces follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JourneyRun.h"
#include "support/TestDevserver.h"

namespace {

using E2e::CountOf;
using E2e::IndexOf;

TEST(MusicJourney, TheRaceStartsItsTracksPlaylistDucksAndComesBackHome) {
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
    // The track's playlist (its one piece is the home's) replaces the home's piece at once; no
    // stemmed piece plays in a race.
    const std::size_t fade = IndexOf(lines, "music fade BGM/Music_12 BGM/Music_12 None 0", race);
    ASSERT_LT(fade, lines.size());
    const std::size_t playlist = IndexOf(lines, "music play BGM/Music_12", fade);
    ASSERT_LT(playlist, lines.size());
    EXPECT_LT(playlist, IndexOf(lines, "race kart 0 ", race));
    EXPECT_EQ(CountOf(lines, "music stems "), 0u);
    const std::size_t duck = IndexOf(lines, "music duck -10", playlist);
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
