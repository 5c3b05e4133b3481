// A new player whose data has the age rules on answers the age question of the first run
// (scripts/journeys/age-gate.txt, then the first run's race) with an age under the segment's gate:
// the device keeps the answer, and the store's Cash tab (scripts/journeys/store-cash.txt) lists no
// advert tiles even on a device with a video ready and a segment offering the store's placement.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The age question's steps, then the first run's from its second line on.
fs::path FirstRunWithAgeQuestion(const fs::path& folder) {
    std::string script = ReadText(E2e::JourneyRun::Script("age-gate.txt"));
    std::istringstream firstRun(ReadText(E2e::JourneyRun::Script("first-run.txt")));
    bool skipped = false;
    for (std::string line; std::getline(firstRun, line);) {
        if (!skipped && line.starts_with("until \"session READY\"")) {
            skipped = true;
            continue;
        }
        script += line + "\n";
    }
    const fs::path file = folder / "first-run-age.txt";
    std::ofstream(file) << script;
    return file;
}

TEST(AgeGateJourney, AnUnderAgeAnswerKeepsTheAdvertTilesOffTheStore) {
    E2e::JourneyRun journey("quillfen-age-gate", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    const fs::path data = journey.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    E2e::SwitchOnFeatureGate(data, "age_gate");
    journey.options.dataDir = data;
    Testing::TestDevserver server(journey.options);

    const E2e::RunResult first =
        journey.PlayPictured(server.Url(), FirstRunWithAgeQuestion(journey.scratch.path()));
    ASSERT_EQ(first.status, 0) << first.out;
    const auto lines = Testing::SplitLines(first.out);
    EXPECT_EQ(E2e::CountOf(lines, "agegate answer 10"), 1u);
    EXPECT_LT(E2e::IndexOf(lines, "agegate answer 10"), E2e::IndexOf(lines, "tutorial Race1"))
        << "the answer leads on to the first race";
    const fs::path home = journey.home;
    const std::string settings = ReadText(home / "settings.json");
    EXPECT_NE(settings.find("\"UnderagePlayer\":1"), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"UnderageForAds\":1"), std::string::npos) << settings;

    // A device with the store video ready and a segment that offers it.
    std::ofstream(home / "device.json") << R"({"ads": {"Store": {"load": "ok", "show": "rewarded"}}})";
    std::ofstream(home / "segmentation.json") << R"({"AdvertPlacements": "Store"})";
    const E2e::RunResult store = journey.PlayPictured(server.Url(), E2e::JourneyRun::Script("store-cash.txt"));
    ASSERT_EQ(store.status, 0) << store.out;
    const auto storeLines = Testing::SplitLines(store.out);
    EXPECT_EQ(E2e::CountOf(storeLines, "agegate answer"), 0u) << "the answer is asked once per device";
    bool pictured = false;
    for (const std::string& line : storeLines) {
        if (line.find("screen picture ") != std::string::npos && line.find("store-tab-Cash") != std::string::npos) {
            pictured = true;
            EXPECT_EQ(line.find("\"WATCH\""), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(pictured) << store.out;
    E2e::ExpectPictured(journey.pictures, {"frontEnd_ageGate", "store-tab-Cash"});
}

} // namespace
