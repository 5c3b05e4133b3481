// With the formations gate on, the start fetches the owned formations and then the teams: a new
// player owns the starting formation and gets one default team, and the next start on the same
// device finds the same.
#include <gtest/gtest.h>

#include <string>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "support/TestDevserver.h"

namespace {

TEST(TeamsLoadRun, TheStartLoadsTheOwnedFormationsThenTheTeams) {
    E2e::ScratchDir scratch("quillfen-teams-load");
    ASSERT_FALSE(scratch.path().empty());
    auto options = Testing::TestDevserver::DefaultOptions();
    options.dataDir = E2e::DataSkippingTheFirstRace(scratch.path());
    E2e::TurnGateOn(options.dataDir, "formations");
    Testing::TestDevserver server(options);

    const char* script = R"(until "teams loaded formations" 60
until "scene FrontEndScene" 60
)";
    for (int run = 0; run < 2; ++run) {
        const E2e::RunResult result = E2e::RunScript(server.Url(), scratch.path(), script);
        ASSERT_EQ(result.status, 0) << result.out;
        EXPECT_NE(result.out.find("teams loaded formations formations=1 loadouts=1 selected=0\n"), std::string::npos)
            << "run " << run << ": " << result.out;
        EXPECT_EQ(result.out.find("DATA ERROR"), std::string::npos) << result.out;
    }
}

} // namespace
