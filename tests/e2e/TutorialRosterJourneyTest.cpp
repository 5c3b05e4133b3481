// A returning player's first visit to the roster runs its two tutorial blocks, the welcome and
// then the pointer at the racer, once each (scripts/journeys/tutorial-roster.txt); the progression
// journey after it (scripts/journeys/roster-progression.txt) leaves one analytics event per
// action in the devserver's store: the level-up, the promotion and the move upgrade.
#include <gtest/gtest.h>

#include <httplib.h>

#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using E2e::CountOf;
using E2e::IndexOf;

// One stored event cut down to what the tests compare. progression stays empty when the event has
// no progression_type attribute or when that attribute is not a string.
struct Stored {
    std::string name;
    std::string progression;
};

// Asks the devserver over HTTP for the events it holds and keeps them in the order given. A failed
// request marks the test as failed and returns an empty list, so the counts taken from it are 0.
std::vector<Stored> StoredEvents(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    auto res = client.Get("/dev/analytics");
    std::vector<Stored> out;
    if (!res || res->status != 200) {
        // The ASSERT macros return without a value and so cannot be used in a function that
        // returns one; this records the failure and lets the caller go on.
        ADD_FAILURE() << "GET /dev/analytics failed";
        return out;
    }
    const Engine::Json::Value doc = Engine::Json::Parse(res->body);
    for (const auto& e : doc.at("events").as_array()) {
        const auto& o = e.as_object();
        // Attributes are optional and each level is checked before it is opened, while a missing
        // name makes at() throw.
        const auto* attributes = o.if_contains("attributes");
        const auto* type = attributes && attributes->is_object() ? attributes->as_object().if_contains("progression_type")
                                                                 : nullptr;
        out.push_back({std::string(o.at("name").as_string()),
                       type && type->is_string() ? std::string(type->as_string()) : std::string()});
    }
    return out;
}

// An empty progression matches events whatever theirs is; a given one must be equal, so "Promote
// Character" does not count a "Level Up Character" event of the same name.
std::size_t Count(const std::vector<Stored>& events, const std::string& name, const std::string& progression = "") {
    std::size_t n = 0;
    for (const Stored& e : events) {
        n += e.name == name && (progression.empty() || e.progression == progression) ? 1 : 0;
    }
    return n;
}

TEST(TutorialRosterJourney, TheRosterBlocksRunOnceAndEachProgressionIsReportedOnce) {
    E2e::JourneyRun journey("quillfen-tutorial-roster", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    Testing::TestDevserver server(journey.options);
    // The first run makes the player that both later runs return as, so it has to come before them
    // and on the same server.
    ASSERT_FALSE(journey.FirstRun(server.Url()).empty());

    const E2e::RunResult tutorial = journey.Play(server.Url(), E2e::JourneyRun::Script("tutorial-roster.txt"));
    ASSERT_EQ(tutorial.status, 0) << tutorial.out;
    const std::vector<std::string> lines = Testing::SplitLines(tutorial.out);
    // Counts starts only: "tutorial block Roster2 complete" and "tutorial state Roster2_Welcome"
    // do not contain this text.
    EXPECT_EQ(CountOf(lines, "tutorial Roster2"), 1u) << tutorial.out;
    EXPECT_EQ(CountOf(lines, "tutorial Roster1"), 1u);
    const std::size_t welcome = IndexOf(lines, "tutorial block Roster2 complete");
    // IndexOf gives lines.size() when nothing matches, so an index below the size means the line
    // was found.
    ASSERT_LT(welcome, lines.size());
    // A missing pointer line would pass this comparison too, as its index would be lines.size();
    // the count of 1 above rules that out.
    EXPECT_LT(welcome, IndexOf(lines, "tutorial Roster1")) << "the welcome's row comes first; the pointer follows it";
    EXPECT_LT(IndexOf(lines, "tutorial block Roster1 complete"), lines.size());
    EXPECT_EQ(tutorial.out.find("DATA ERROR"), std::string::npos) << tutorial.out;

    const E2e::RunResult progression =
        journey.Play(server.Url(), E2e::JourneyRun::Script("roster-progression.txt"));
    ASSERT_EQ(progression.status, 0) << progression.out;
    // The trailing space makes this match a block's start, state and completion lines alike; an
    // index equal to the size means none was printed.
    EXPECT_EQ(IndexOf(Testing::SplitLines(progression.out), "tutorial "), Testing::SplitLines(progression.out).size())
        << "no block runs on the second visit";
    const std::vector<Stored> events = StoredEvents(server.Port());
    // The level-up and the promotion share an event name, so only progression_type tells them
    // apart; the move upgrade has a name of its own.
    EXPECT_EQ(Count(events, "character_progression", "Level Up Character"), 1u);
    EXPECT_EQ(Count(events, "character_progression", "Promote Character"), 1u);
    EXPECT_EQ(Count(events, "upgrade_character_ability"), 1u);
}

// A returning player who dismissed the welcome and quit meets the pointer again on the next visit;
// a tap on the racer's card before the pointer is placed opens the racer, and the pointer's block
// then ends with the hub left behind: back closes the racer screen and its level-up opens.
constexpr const char* kWelcomeThenQuit = R"(until "session READY" 90
until "home ready" 60
unlocked
tap "Roster"
until "screen push frontEnd_roster_hub" 10
until "tutorial state Roster2_Welcome" 10
wait 1
tap "Tap to continue"
until "tutorial block Roster2 complete" 10
)";

// Waits for the racer's card and not for a tutorial state, which is what makes the tap early. The
// space after Character_1 keeps a longer id such as Character_10 from matching. The racer is
// opened a second time to show that the hub still takes taps after the way back.
constexpr const char* kEarlyTapThenLeave = R"(until "session READY" 90
until "home ready" 60
unlocked
tap "Roster"
until "screen push frontEnd_roster_hub" 10
until "roster card Character_1 " 10
tap "Rook Tamsin"
until "screen push frontEnd_roster_ss" 10
until "superstar show Character_1 " 10
wait 2
back
until "screen pop frontEnd_roster_ss" 15
wait 1
unlocked
tap "Rook Tamsin"
until "screen push frontEnd_roster_ss" 10
until "superstar show Character_1 " 10
wait 2
unlocked
tap "Level up"
until "superstar flyout levelup open" 30
)";

TEST(TutorialRosterJourney, AnEarlyTapPastThePointerStillLetsThePlayerLeaveTheRacer) {
    E2e::JourneyRun journey("quillfen-tutorial-roster-early", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    Testing::TestDevserver server(journey.options);
    ASSERT_FALSE(journey.FirstRun(server.Url()).empty());
    const std::filesystem::path welcome = journey.scratch.path() / "welcome-then-quit.txt";
    // The temporary stream is closed at the end of this statement, so the script is whole on disk
    // before Play reads it.
    std::ofstream(welcome) << kWelcomeThenQuit;
    const E2e::RunResult first = journey.Play(server.Url(), welcome);
    ASSERT_EQ(first.status, 0) << first.out;
    // The pointer's block must still be open here, or the second run would have nothing to meet.
    ASSERT_EQ(IndexOf(Testing::SplitLines(first.out), "tutorial block Roster1 complete"),
              Testing::SplitLines(first.out).size());

    const std::filesystem::path early = journey.scratch.path() / "early-tap-then-leave.txt";
    std::ofstream(early) << kEarlyTapThenLeave;
    const E2e::RunResult again = journey.Play(server.Url(), early);
    ASSERT_EQ(again.status, 0) << again.out;
    const std::vector<std::string> lines = Testing::SplitLines(again.out);
    EXPECT_EQ(CountOf(lines, "tutorial Roster1"), 1u) << again.out;
    // The block has to end while the racer screen is still up. If it never ended, its index would
    // be lines.size() and the comparison would fail; the script itself waits for the pop.
    EXPECT_LT(IndexOf(lines, "tutorial block Roster1 complete"), IndexOf(lines, "screen pop frontEnd_roster_ss"));
}

} // namespace
