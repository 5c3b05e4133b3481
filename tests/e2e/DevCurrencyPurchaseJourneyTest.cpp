// The currency purchase screen in a developer run against the devserver
// (scripts/journeys/dev-currency-purchase.txt): the developer menu shows the front end's panel
// with one tile per conversion the store table marks for it and the two balances; the first
// conversion's yes goes out once, the server moves both balances by the row's amounts and the
// panel shows the server's new balances; the panel's back button hides it; then the stack form is
// pushed and the back key pops it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JourneyRun.h"
#include "PictureLayouts.h"
#include "PictureTexts.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

long long Amount(const Engine::Json::Value& holdings, const char* currency) {
    const auto* value = holdings.as_object().at("currency").as_object().if_contains(currency);
    return value ? value->to_number<long long>() : 0;
}

TEST(DevCurrencyPurchaseJourney, ThePanelConvertsOnceAndShowsTheServersBalancesThenTheStackFormPops) {
    E2e::JourneyRun run("quillfen-dev-currency-purchase", 300);
    ASSERT_FALSE(run.scratch.path().empty());
    Engine::Json::Value before, after;
    std::vector<std::string> lines;
    const std::filesystem::path log = run.scratch.path() / "detailed.log";
    {
        Testing::TestDevserver server(run.options);
        const std::string player = run.FirstRun(server.Url());
        ASSERT_FALSE(player.empty());
        before = Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
        const E2e::RunResult dev = run.Play(
            server.Url(), E2e::JourneyRun::Script("dev-currency-purchase.txt"),
            "--developer --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
        ASSERT_EQ(dev.status, 0) << dev.out;
        lines = Testing::SplitLines(dev.out);
        after = Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
    }
    const long long hard = Amount(before, "HardCurrency");
    const long long soft = Amount(before, "SoftCurrency");
    const std::string balances =
        "currency purchase balances soft " + std::to_string(soft) + " hard " + std::to_string(hard);

    // The panel, shown over the home: the sample table's three conversions marked for it, in
    // file order from index 2 (after the video and offer-wall tiles), and the balances.
    const std::size_t shown = E2e::IndexOf(lines, "currency purchase show panel overlap");
    ASSERT_LT(shown, lines.size()) << E2e::CountOf(lines, "currency purchase ");
    // Each with the pack picture its row names, from the content packed with the app.
    const char* tiles[] = {
        "currency purchase tile Store_SoftCurrency_1 index 2 gives 500 SoftCurrency cost 10 HardCurrency "
        "picture UI/Store/Coins_Small",
        "currency purchase tile Store_SoftCurrency_2 index 3 gives 3000 SoftCurrency cost 50 HardCurrency "
        "picture UI/Store/Coins_Large",
        "currency purchase tile Conversion_HC_to_HP_1 index 4 gives 1 HealthPack cost 4 HardCurrency "
        "picture UI/Store/RepairKits",
    };
    std::size_t at = shown;
    for (const char* tile : tiles) {
        const std::size_t next = E2e::IndexOf(lines, tile, at);
        EXPECT_LT(next, lines.size()) << tile;
        at = next;
    }
    EXPECT_EQ(E2e::CountOf(lines, "currency purchase tile Conversion_HC_to_CityWorker"), 0u) << "not marked";
    EXPECT_LT(E2e::IndexOf(lines, balances, shown), lines.size()) << balances;

    // One conversion, decided by the server: both balances moved once by the row's amounts, and
    // the panel shows them.
    EXPECT_EQ(E2e::CountOf(lines, "request qf_userdata/convert_user_currency/"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "currency purchase convert Store_SoftCurrency_1 ok"), 1u);
    EXPECT_EQ(Amount(after, "HardCurrency"), hard - 10);
    EXPECT_EQ(Amount(after, "SoftCurrency"), soft + 500);
    const std::size_t converted = E2e::IndexOf(lines, "currency purchase convert Store_SoftCurrency_1 ok");
    const std::string moved = "currency purchase balances soft " + std::to_string(soft + 500) + " hard " +
                              std::to_string(hard - 10);
    EXPECT_EQ(E2e::IndexOf(lines, moved, converted), converted + 1) << moved;

    // The back button hides the panel; the stack form then fills the same way and pops on the
    // back key.
    const std::size_t hidden = E2e::IndexOf(lines, "currency purchase hidden panel", converted);
    EXPECT_LT(hidden, lines.size());
    const std::size_t stacked = E2e::IndexOf(lines, "currency purchase show stack", hidden);
    ASSERT_LT(stacked, lines.size());
    EXPECT_LT(E2e::IndexOf(lines, tiles[0], stacked), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, moved, stacked), lines.size());
    const std::size_t pushed = E2e::IndexOf(lines, "screen push frontEnd_currency_purchase", stacked);
    EXPECT_LT(E2e::IndexOf(lines, "screen pop frontEnd_currency_purchase", pushed), lines.size());

    E2e::ExpectPictured(run.pictures, {"push-frontEnd_currency_purchase"});
    // The stack form's picture holds the layout rule (the developer menu's own list lies over the
    // home's buttons by design, so its pictures are left out).
    for (const std::string& finding : E2e::LayoutFindings(E2e::ReadPictureLayoutsFrom(log.string()))) {
        if (finding.find("frontEnd_currency_purchase") != std::string::npos) {
            ADD_FAILURE() << finding;
        }
    }
    for (const std::string& forbidden : E2e::ForbiddenTexts(E2e::ReadPictureRecordsFrom(log.string()))) {
        ADD_FAILURE() << forbidden;
    }
}

} // namespace
