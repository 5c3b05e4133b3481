// A returning player buys grab bags with gems against the devserver (scripts/journeys/grab-bag.txt):
// the store's Offers tab lists the gem bag with its stock, "BUY" buys one bag, the server draws its
// items and charges its price once, the stock falls with each bag, and after the third (the
// player's last) the bag's tile leaves the store. A second run on the same home is not offered the
// bag again, and its balances and stock are what the first run left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "PictureLayouts.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

constexpr long long kBagPrice = 100;

long long Got(const Engine::Json::Value& holdings, const char* bag) {
    const auto* record = holdings.as_object().if_contains("grabbag");
    const auto* bags = record ? record->as_object().if_contains("bags") : nullptr;
    const auto* own = bags ? bags->as_object().if_contains(bag) : nullptr;
    const auto* got = own ? own->as_object().if_contains("got") : nullptr;
    return got ? got->to_number<long long>() : 0;
}

TEST(GrabBagJourney, ThreeGemBagsAreBoughtOneAtATimeAndTheEmptiedBagLeavesTheStore) {
    E2e::JourneyRun journey("quillfen-grab-bag", 500);
    ASSERT_FALSE(journey.scratch.path().empty());
    const fs::path data = journey.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    E2e::SetNewPlayerCurrency(data, "HardCurrency", 500);
    journey.options.dataDir = data;

    std::vector<std::string> lines;
    std::vector<std::string> again;
    std::string player;
    long long gemsBefore = 0;
    Engine::Json::Value afterFirst;
    {
        Testing::TestDevserver server(journey.options);
        player = journey.FirstRun(server.Url());
        ASSERT_FALSE(player.empty());
        gemsBefore = E2e::HoldingsAmount(Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}")),
                                         "HardCurrency");
        const std::filesystem::path log = journey.scratch.path() / "detailed.log";
        const E2e::RunResult run =
            journey.Play(server.Url(), E2e::JourneyRun::Script("grab-bag.txt"),
                         "--screenshots '" + journey.pictures.string() + "' --log '" + log.string() + "'");
        ASSERT_EQ(run.status, 0) << run.out;
        lines = Testing::SplitLines(run.out);
        // The bag's popups hold the layout rule: their buttons inside their frames.
        E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
        afterFirst = Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
        const E2e::RunResult second = journey.Play(server.Url(), E2e::JourneyRun::Script("grab-bag-again.txt"));
        ASSERT_EQ(second.status, 0) << second.out;
        again = Testing::SplitLines(second.out);
    }
    ASSERT_GE(gemsBefore, 3 * kBagPrice);

    // The store lists the bag with the player's full stock before the first buy.
    const std::size_t tab = E2e::IndexOf(lines, "store tab Offers tiles ");
    ASSERT_LT(tab, lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "grabbag stock GB_Gems 3"), tab);
    EXPECT_LT(E2e::IndexOf(lines, "grabbag GB_Gems mode Store"), lines.size());

    // Each buy is one request of one bag, refused never, and its reply lowers the stock by one
    // before the items are listed.
    const std::vector<std::size_t> buys = E2e::IndicesOf(lines, "grabbag open GB_Gems amount 1 buy 1");
    ASSERT_EQ(buys.size(), 3u);
    EXPECT_EQ(E2e::CountOf(lines, "request qf_grabbag/open_bag/"), 3u);
    EXPECT_EQ(E2e::CountOf(lines, "reply qf_grabbag/open_bag/"), 0u) << "only a refusal is logged";
    const char* stock[] = {"grabbag stock GB_Gems 2", "grabbag stock GB_Gems 1", "grabbag stock GB_Gems 0"};
    for (std::size_t i = 0; i < buys.size(); ++i) {
        const std::size_t reply = E2e::IndexOf(lines, "request qf_grabbag/open_bag/", buys[i]);
        const std::size_t left = E2e::IndexOf(lines, stock[i], buys[i]);
        const std::size_t item = E2e::IndexOf(lines, "grabbag item ", buys[i]);
        ASSERT_LT(reply, lines.size()) << i;
        EXPECT_LT(reply, left) << i;
        EXPECT_LT(left, lines.size()) << i;
        EXPECT_LT(item, E2e::IndexOf(lines, "grabbag results ", buys[i])) << i;
    }
    EXPECT_LT(buys.back(), E2e::IndexOf(lines, "grabbag removed GB_Gems"));
    EXPECT_EQ(E2e::CountOf(lines, "grabbag removed "), 1u);

    // The gems fell by the price of three bags and the server counts three bags for the player.
    EXPECT_EQ(E2e::HoldingsAmount(afterFirst, "HardCurrency"), gemsBefore - 3 * kBagPrice);
    EXPECT_EQ(Got(afterFirst, "GB_Gems"), 3);

    // The next run is not offered the bag, and nothing was bought or drawn again.
    EXPECT_LT(E2e::IndexOf(again, "store tab Offers tiles "), again.size());
    EXPECT_EQ(E2e::CountOf(again, "grabbag stock GB_Gems"), 0u);
    EXPECT_EQ(E2e::CountOf(again, "request qf_grabbag/open_bag/"), 0u);
    Devserver::Store store(journey.database.string());
    const Engine::Json::Value afterSecond = Engine::Json::Parse(store.Get("holdings:" + player).value_or("{}"));
    EXPECT_EQ(E2e::HoldingsAmount(afterSecond, "HardCurrency"), E2e::HoldingsAmount(afterFirst, "HardCurrency"));
    EXPECT_EQ(Got(afterSecond, "GB_Gems"), 3);

    E2e::ExpectPictured(journey.pictures, {"frontEnd_store", "frontEnd_grabBag", "grabbag-results"});
}

} // namespace
