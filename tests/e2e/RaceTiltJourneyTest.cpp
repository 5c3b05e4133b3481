// A returning player on a phone with a gyroscope races the campaign's first race steered by
// tilting (scripts/journeys/race-tilt.txt) and watches the post-race video: the tilt steers by
// the sample settings (15 degrees at 0.04 a degree, less the 0.1 dead zone: 0.556), and the
// server's soft currency rises by the race's own rewards plus the video's 100, once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

long long Coins(const std::string& holdings) {
    const Engine::Json::Value h = Engine::Json::Parse(holdings);
    const auto* value = h.as_object().at("currency").as_object().if_contains("SoftCurrency");
    return value ? value->to_number<long long>() : 0;
}

TEST(RaceTiltJourney, ATiltSteersTheRaceAndThePostRaceVideoPaysItsRowOnce) {
    E2e::JourneyRun journey("quillfen-race-tilt", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    std::string player;
    long long before = 0;
    std::vector<std::string> lines;
    const fs::path home = journey.scratch.path() / "home";
    {
        Testing::TestDevserver server(journey.options);
        player = journey.FirstRun(server.Url());
        ASSERT_FALSE(player.empty());
        before = Coins(server.Store().Get("holdings:" + player).value_or("{}"));
        std::ofstream(home / "device.json")
            << R"({"gyroscope": {"attitude": [0, 0, 0, 1]}, "ads": {"PostRace": {"load": "ok", "show": "rewarded"}}})";
        std::ofstream(home / "segmentation.json") << R"({"AdvertPlacements": "PostRace"})";
        const E2e::RunResult run = journey.Play(server.Url(), E2e::JourneyRun::Script("race-tilt.txt"));
        ASSERT_EQ(run.status, 0) << run.out;
        lines = Testing::SplitLines(run.out);
    }
    EXPECT_EQ(E2e::CountOf(lines, "race steer tilt 0.556"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "ad reward PostRace granted"), 1u);
    long long raceCoins = 0;
    for (const std::string& line : lines) {
        const std::size_t at = line.find("finish reward SoftCurrency ");
        if (at != std::string::npos) {
            raceCoins += std::stoll(line.substr(at + std::string("finish reward SoftCurrency ").size()));
        }
    }
    Devserver::Store store(journey.database.string());
    EXPECT_EQ(Coins(store.Get("holdings:" + player).value_or("{}")), before + raceCoins + 100);
}

} // namespace
