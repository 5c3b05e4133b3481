// A returning player with the Fight Card on, on the devserver's clock of Friday 30 December 2039
// at 21:00 (scripts/journeys/campaign-tiles.txt): the campaign's event tile counts down the 27
// hours left and stands beside the week's fight card; it closes and opens on taps; the league's
// first race, won, brings the player back to the campaign, where the race's faction XP flies into
// the bottom bar and the league's first award token is collected.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "support/TestDevserver.h"

namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

TEST(CampaignTilesJourney, TheEventTileCountsDownOpensAndClosesAndAWinFliesItsRewards) {
    E2e::JourneyRun run("quillfen-campaign-tiles", 400);
    ASSERT_FALSE(run.scratch.path().empty());
    const fs::path data = run.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    E2e::SwitchOnFeatureGate(data, "fightcard");
    run.options.dataDir = data;
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2039y / December / 30) + 21h);
    Testing::TestDevserver server(run.options);
    if (run.FirstRun(server.Url()).empty()) {
        return;
    }
    const E2e::RunResult result =
        run.PlayPictured(server.Url(), E2e::JourneyRun::Script("campaign-tiles.txt"));
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);

    // 01/01/2040 00:00 less 27 hours, less the time the run took to get there.
    const std::size_t timer = E2e::IndexOf(lines, "campaign league timer EV_Harbour_CH1 ");
    ASSERT_LT(timer, lines.size()) << result.out;
    const long seconds = std::stol(E2e::Words(lines[timer]).at(4));
    EXPECT_GE(seconds, 97080);
    EXPECT_LE(seconds, 97200);
    EXPECT_LT(E2e::IndexOf(lines, "campaign fightcard tile FC_NeonCup"), lines.size()) << result.out;
    EXPECT_LT(E2e::IndexOf(lines, "campaign difficulty EV_Harbour "), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "campaign chapter "), lines.size());

    const std::size_t collapse = E2e::IndexOf(lines, "campaign league collapse EV_Harbour_CH1 height=");
    ASSERT_LT(collapse, lines.size()) << result.out;
    EXPECT_LT(E2e::IndexOf(lines, "campaign league expand EV_Harbour_CH1 height=", collapse), lines.size());
    const std::size_t won = E2e::IndexOf(lines, "race result win ", collapse);
    ASSERT_LT(won, lines.size());
    const std::size_t fly = E2e::IndexOf(lines, "mapexp fly FactionXP 20", won);
    EXPECT_LT(fly, lines.size()) << result.out;
    EXPECT_LT(E2e::IndexOf(lines, "award token B1_CH1 +200 collected", won), lines.size()) << result.out;
    // After the win the chapter's race shows its stars.
    EXPECT_LT(E2e::IndexOf(lines, "campaign chapter ", won), lines.size());
    E2e::ExpectPictured(run.pictures, {"frontEnd_battle_pve"});
}

} // namespace
