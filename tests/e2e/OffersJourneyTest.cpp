// The segment's store offer against the devserver: the first run meets it as the offer list comes
// in, which starts its timer and tells the server; a returning player (scripts/journeys/offers.txt)
// finds it on the Offers tab above the bags with its stock, and its tile opens the offer modal and
// tells the server of the tap. The same account on a fresh device then finds the offer as the
// server keeps it: seen at the same moment and tapped, so that device starts no timer and tells
// nothing again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kOffer = "Offer_GemsWeek";

// The server's record of the player's offer, or null.
const Engine::Json::Object* OfferState(const Engine::Json::Value& holdings) {
    const auto* state = holdings.is_object() ? holdings.as_object().if_contains("offer_state") : nullptr;
    const auto* own = state && state->is_object() ? state->as_object().if_contains(kOffer) : nullptr;
    return own && own->is_object() ? &own->as_object() : nullptr;
}

std::string LastUserName(const fs::path& home) {
    std::ifstream in(home / "settings.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto parsed = Engine::Json::TryParse(text);
    const auto* name = parsed && parsed->is_object() ? parsed->as_object().if_contains("lastUserName") : nullptr;
    return name && name->is_string() ? std::string(name->as_string()) : std::string();
}

TEST(OffersJourney, AnOfferSeenOnOneDeviceKeepsItsSeenTimeOnTheNextDeviceOfTheAccount) {
    E2e::JourneyRun journey("quillfen-offers", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    Testing::TestDevserver server(journey.options);
    const std::string player = journey.FirstRun(server.Url());
    ASSERT_FALSE(player.empty());
    const auto holdings = [&] { return Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}")); };
    // The offer list comes with the session: the segment's offer is met, and its timer starts, then.
    const Engine::Json::Value afterFirstRun = holdings();
    const Engine::Json::Object* state = OfferState(afterFirstRun);
    ASSERT_NE(state, nullptr) << "the server keeps the moment the player met the offer";
    ASSERT_TRUE(state->contains("SeenTime"));
    const long long seen = state->at("SeenTime").to_number<long long>();
    EXPECT_GT(seen, 0);
    EXPECT_EQ(state->at("IsClicked"), false) << "met, not yet tapped";

    const E2e::RunResult first = journey.PlayPictured(server.Url(), E2e::JourneyRun::Script("offers.txt"));
    ASSERT_EQ(first.status, 0) << first.out;
    const auto lines = Testing::SplitLines(first.out);
    EXPECT_EQ(E2e::CountOf(lines, "offer seen "), 0u) << "met once already";
    EXPECT_LT(E2e::IndexOf(lines, std::string("offer tile ") + kOffer + " stock 1"),
              E2e::IndexOf(lines, "store tab Offers tiles "))
        << "the offer is listed on the Offers tab";
    EXPECT_EQ(E2e::CountOf(lines, std::string("offer modal ") + kOffer + " bonuses 1"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "request offers/store_offer_state/"), 1u) << "the tap, told once";
    E2e::ExpectPictured(journey.pictures, {"store-tab-Offers", "frontEnd_store_detail"});
    const Engine::Json::Value afterTap = holdings();
    state = OfferState(afterTap);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->at("SeenTime").to_number<long long>(), seen);
    EXPECT_EQ(state->at("IsClicked"), true) << "the tile's tap reached the server";

    // A second device of the same account: a fresh folder that signs in as the player.
    const fs::path device = journey.scratch.path() / "second-device";
    fs::create_directories(device);
    const std::string name = LastUserName(journey.home);
    ASSERT_FALSE(name.empty());
    Engine::Json::Object settings;
    settings["lastUserName"] = name;
    std::ofstream(device / "settings.json") << Engine::Json::Write(settings);
    const E2e::RunResult second = journey.PlayOn(device.string(), server.Url(), E2e::JourneyRun::Script("offers.txt"));
    ASSERT_EQ(second.status, 0) << second.out;
    const auto again = Testing::SplitLines(second.out);
    EXPECT_EQ(E2e::PlayerOf(again), player);
    EXPECT_LT(E2e::IndexOf(again, std::string("offer tile ") + kOffer + " stock 1"), again.size());
    EXPECT_EQ(E2e::CountOf(again, "offer seen "), 0u) << "the offer's timer runs from the first device's moment";
    EXPECT_EQ(E2e::CountOf(again, "request offers/store_offer_state/"), 0u) << "nothing new to tell";
    const Engine::Json::Value kept = holdings();
    state = OfferState(kept);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->at("SeenTime").to_number<long long>(), seen);
    EXPECT_EQ(state->at("IsClicked"), true);
}

} // namespace
