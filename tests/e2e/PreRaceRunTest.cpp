// A new player whose first race is skipped reaches the campaign from the top bar's race button:
// the pre-race screen opens with its racers and cost, the start tap waits with input locked and
// hands the race over, and the screen is pictured with --screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "PictureLayouts.h"
#include "support/TestDevserver.h"

namespace {

TEST(PreRaceRun, TheRaceTileOpensThePreRaceScreenAndTheStartTapHandsTheRaceOver) {
    E2e::ScratchDir scratch("quillfen-prerace");
    ASSERT_FALSE(scratch.path().empty());
    auto options = Testing::TestDevserver::DefaultOptions();
    options.dataDir = E2e::DataSkippingTheFirstRace(scratch.path());
    Testing::TestDevserver server(options);

    const std::filesystem::path shots = scratch.path() / "shots";
    const std::filesystem::path file = scratch.path() / "steps.txt";
    std::ofstream(file, std::ios::trunc) << R"(until "scene FrontEndScene" 60
until "screen push frontEnd_main_menu_root" 5
until "screen pop UI_FrontEnd_CharacterDetails_Popup" 10
unlocked
tap "Race"
until "screen push frontEnd_battle_pve" 5
unlocked
tap "Dockside Dash"
until "screen push frontEnd_preRace" 5
unlocked
tap "Start race"
until "prerace start" 2
wait 3
unlocked
)";
    const E2e::RunResult run = E2e::RunQuillfen(
        "--server " + server.Url() + " --home '" + (scratch.path() / "home").string() +
            "' --fast --seconds 300 --screenshots '" + shots.string() + "' --script '" + file.string() + "'",
        true);
    ASSERT_EQ(run.status, 0) << run.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayouts(run.out));
    EXPECT_NE(run.out.find("prerace quest=Q_B1_CH1_N1 mode=pve racers=2 cost=ok\n"), std::string::npos)
        << run.out;
    // The rating counts the one equipped gear slot of tier 1 too.
    EXPECT_NE(run.out.find("prerace racer Character_1 rating=107\n"), std::string::npos) << run.out;
    const auto push = run.out.find("screen push frontEnd_preRace\n");
    ASSERT_NE(push, std::string::npos);
    EXPECT_GT(run.out.find("prerace start\n"), push);
    bool pictured = false;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) {
        pictured =
            pictured || entry.path().filename().string().find("push-frontEnd_preRace") != std::string::npos;
    }
    EXPECT_TRUE(pictured);
}

} // namespace
