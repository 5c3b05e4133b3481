// A returning player's home against a devserver whose clock stands inside the sample loot event's
// carousel window (scripts/journeys/home-extras.txt): the drag across the racer turns the kart on
// its stand, the superstar preview turns to its next row, the carousel's loot tile opens its
// event's box, and a product link ends at that offer's confirmation before the link's walk ends.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "support/TestDevserver.h"

namespace {

using namespace std::chrono;
using E2e::IndexOf;

TEST(HomeExtrasJourney, TheStandTurnsTheLootTileOpensItsBoxAndAProductLinkEndsAtItsOffer) {
    E2e::JourneyRun run("quillfen-home-extras", 400);
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2027y / January / 20) + 10h);
    Testing::TestDevserver server(run.options);
    if (run.FirstRun(server.Url()).empty()) {
        return;
    }
    const E2e::RunResult result = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("home-extras.txt"));
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    auto after = [&](const std::string& line, std::size_t from) {
        const std::size_t at = IndexOf(lines, line, from);
        EXPECT_LT(at, lines.size()) << line;
        return at < lines.size() ? at : from;
    };
    after("stand turn Character_1 ", 0);
    // The superstar preview shows the table's first row, then turns to the next by itself.
    after("preview row SSPreview_2 Character_2", after("preview row SSPreview_1 Character_1", 0));
    std::size_t at = after("carousel tile gacha GachaEvents_2", 0);
    at = after("carousel tap gacha GachaEvents_2", at);
    after("screen push frontEnd_gacha_details", at);
    // A package nothing names ends the walk with its line and no purchase prompt.
    at = after("deeplink product Store_Nothing unknown", 0);
    EXPECT_EQ(IndexOf(lines, "store open offer ", 0), IndexOf(lines, "store open offer Offer_GemsWeek", 0));
    // The link's walk ends only once the offer's confirmation is up.
    at = after("deeplink start StoreProduct", at);
    at = after("store open offer Offer_GemsWeek via link", at);
    at = after("offer modal Offer_GemsWeek bonuses 1", at);
    at = after("screen push frontEnd_store_detail", at);
    at = after("deeplink end", at);
    // Home again, the preview goes on turning.
    after("preview row SSPreview_", after("screen pop frontEnd_store", at));
    E2e::ExpectPictured(run.pictures, {"frontEnd_gacha_details", "frontEnd_store_detail"});
}

} // namespace
