// A returning player on a data copy that opens PVP at rank 1, with the sample event and
// tournament running (scripts/journeys/playhub.txt): the home's carousel lays the event and the
// tournament out twice and steps; the event's tile and the side link walk where they say as outside
// links do; "Fight" opens the play hub, whose PVP
// and campaign tiles and events tab lead on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using E2e::IndexOf;

fs::path DataWithPvpAtRankOne(const fs::path& scratch) {
    const fs::path copy = scratch / "data";
    fs::copy(Testing::TestDevserver::DataDir(), copy, fs::copy_options::recursive);
    std::ofstream(copy / "blueprints" / "db_PlayerRankRewards.json", std::ios::trunc)
        << R"([{"Level": "1", "Unlocks": "PVPHub"}, {"Level": "2", "Unlocks": "Alliance"}])";
    return copy;
}

TEST(PlayHubJourney, TheCarouselTheSideLinkAndThePlayHubLeadWhereTheySay) {
    E2e::JourneyRun run("quillfen-playhub", 400);
    run.options.dataDir = DataWithPvpAtRankOne(run.scratch.path());
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 29) + 10h);
    Testing::TestDevserver server(run.options);
    if (run.FirstRun(server.Url()).empty()) {
        return;
    }
    const E2e::RunResult result = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("playhub.txt"));
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    auto after = [&](const std::string& line, std::size_t from) {
        const std::size_t at = IndexOf(lines, line, from);
        EXPECT_LT(at, lines.size()) << line;
        return at < lines.size() ? at : from;
    };
    // The carousel: two entries, four tiles, then its steps.
    std::size_t at = after("carousel tiles 4", 0);
    at = after("carousel step ", at);
    // The event's tile walks to the event list and opens its details.
    at = after("deeplink start RBE", at);
    at = after("rbe details RBE_Rally ", at);
    // The home's side link walks to the campaign on its league and opens no pre-race screen.
    at = after("sidebar link SidebarLinks_1 shown", 0);
    at = after("deeplink start MainMenu", at);
    at = after("campaign league B1_CH1", at);
    const std::size_t walked = after("deeplink end", at);
    EXPECT_EQ(IndexOf(lines, "screen push frontEnd_preRace", at), IndexOf(lines, "screen push frontEnd_preRace", walked))
        << "no pre-race screen during the walk";
    EXPECT_EQ(E2e::CountOf(lines, "redirect ok quests"), 0u);
    EXPECT_EQ(IndexOf(lines, "sidebar link SidebarLinks_3 shown"), lines.size()) << "the expired link stays hidden";
    // The play hub: the world tab, its PVP and campaign tiles, then the events tab's league.
    at = after("playhub tab world", at);
    at = after("pvp hub league ", at);
    at = after("screen push frontEnd_battle_pve", at);
    at = after("playhub tab events", at);
    at = after("events tab tiles 1", at);
    after("screen push frontEnd_preRace", at);
}

// Once the event's details and the event list the walk opened have closed and input is free, the
// home's "Fight" is on top at once: nothing of the closed screens stands over it.
TEST(PlayHubJourney, FightIsOnTopAsSoonAsTheEventDetailsCloseAndInputIsFree) {
    E2e::JourneyRun run("quillfen-playhub-cover", 400);
    run.options.dataDir = DataWithPvpAtRankOne(run.scratch.path());
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 29) + 10h);
    Testing::TestDevserver server(run.options);
    if (run.FirstRun(server.Url()).empty()) {
        return;
    }
    const fs::path script = run.scratch.path() / "details-then-fight.txt";
    std::ofstream(script) << R"(until "session READY" 90
until "rbe loaded " 60
until "home ready" 60
until "carousel tiles 4" 60
wait 1
tap "Claim"
until "screen pop frontEnd_daily_reward" 10
unlocked
tap "Weekend Rally"
until "rbe details RBE_Rally " 30
unlocked
wait 1
back
until "screen pop frontEnd_rbe_event_details" 10
unlocked
back
until "screen pop frontEnd_rbe_event_list" 10
unlocked
tap "Fight"
until "playhub tab world" 10
)";
    const E2e::RunResult result = run.Play(server.Url(), script);
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.out.find("covered"), std::string::npos) << result.out;
}

} // namespace
