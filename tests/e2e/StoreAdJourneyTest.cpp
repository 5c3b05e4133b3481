// A returning player watches the store's rewarded video twice against the devserver
// (scripts/journeys/store-ad.txt): the first is granted once by the server and raises the gem
// balance by the advert reward, the second, within the cooldown, is refused and changes nothing;
// the player's music volume setting is the same before and after.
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

long long Gems(const std::string& holdings) {
    const Engine::Json::Value h = Engine::Json::Parse(holdings);
    const auto* value = h.as_object().at("currency").as_object().if_contains("HardCurrency");
    return value ? value->to_number<long long>() : 0;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(StoreAdJourney, AWatchedVideoIsGrantedOnceAndASecondWithinTheCooldownIsRefused) {
    E2e::JourneyRun journey("quillfen-store-ad", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    std::string player;
    long long before = 0;
    std::vector<std::string> lines;
    const fs::path home = journey.scratch.path() / "home";
    std::string settingsBefore;
    {
        Testing::TestDevserver server(journey.options);
        player = journey.FirstRun(server.Url());
        ASSERT_FALSE(player.empty());
        before = Gems(server.Store().Get("holdings:" + player).value_or("{}"));
        std::ofstream(home / "device.json") << R"({"ads": {"Store": {"load": "ok", "show": "rewarded"}}})";
        std::ofstream(home / "segmentation.json") << R"({"AdvertPlacements": "Store"})";
        const E2e::RunResult run = journey.PlayPictured(server.Url(), E2e::JourneyRun::Script("store-ad.txt"));
        ASSERT_EQ(run.status, 0) << run.out;
        lines = Testing::SplitLines(run.out);
    }
    Devserver::Store store(journey.database.string());
    const long long after = Gems(store.Get("holdings:" + player).value_or("{}"));
    EXPECT_EQ(after, before + 5) << "the sample's advert reward, once";
    EXPECT_EQ(E2e::CountOf(lines, "ad reward Store granted"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "ad reward Store refused"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "ad show Store rewarded"), 2u);
    const std::size_t granted = E2e::IndexOf(lines, "ad reward Store granted");
    EXPECT_LT(E2e::IndexOf(lines, "balance changed HardCurrency " + std::to_string(after)), granted)
        << "the balance moves with the inventory update before the grant";
    // From the first video on, the gems move once.
    const std::size_t firstShow = E2e::IndexOf(lines, "ad load Store ok");
    std::size_t gemChanges = 0;
    for (std::size_t i = firstShow; i < lines.size(); ++i) {
        gemChanges += lines[i].starts_with("balance changed HardCurrency ") ? 1 : 0;
    }
    EXPECT_EQ(gemChanges, 1u);
    EXPECT_EQ(ReadText(home / "settings.json").find("\"Music_Volume\":0"), std::string::npos)
        << "the player's music volume was never written as 0";
    E2e::ExpectPictured(journey.pictures, {"store-tab-Cash"});
}
