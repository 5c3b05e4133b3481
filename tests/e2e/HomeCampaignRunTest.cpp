// A player whose first race is skipped reaches the home: it asks for the tournaments and the live
// events and tells it is ready; the top bar's race button opens the campaign's mode select on the
// frontier league with its race tiles, under the campaign title, and a race tile leads to the
// pre-race screen, whose start hands the race over; no step leaves input locked.
#include <gtest/gtest.h>

#include <string>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "support/TestDevserver.h"

namespace {

TEST(HomeCampaignRun, TheRaceButtonOpensTheFrontierLeagueOfTheCampaign) {
    E2e::ScratchDir scratch("quillfen-home");
    ASSERT_FALSE(scratch.path().empty());
    auto options = Testing::TestDevserver::DefaultOptions();
    options.dataDir = E2e::DataSkippingTheFirstRace(scratch.path());
    Testing::TestDevserver server(options);

    const E2e::RunResult run = E2e::RunScript(server.Url(), scratch.path(), R"(until "scene FrontEndScene" 60
until "request qf_tournament/r6/get_tournaments/" 20
until "home ready" 20
unlocked
tap "Race"
until "campaign league B1_CH1" 5
until "race tile Q_B1_CH1_N1 stars -1" 5
until "screen push frontEnd_battle_pve" 5
until "CAMPAIGN" 5
unlocked
tap "Dockside Dash"
until "screen push frontEnd_preRace" 5
unlocked
tap "Start race"
until "prerace start" 5
)");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("request qf_rules_events/get_active_events/"), std::string::npos);
    EXPECT_NE(run.out.find("request qf_rules_events/get_progress/"), std::string::npos);
    EXPECT_NE(run.out.find("race tile Q_B1_CH1_N3 stars -1"), std::string::npos);
    EXPECT_NE(run.out.find("title \"CAMPAIGN\""), std::string::npos);
    EXPECT_EQ(run.out.find("campaign league B1_CH2"), std::string::npos)
        << "the carousel opens on the frontier";
}

} // namespace
