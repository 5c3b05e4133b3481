// A returning player converts gems into coins in the store against the devserver
// (scripts/journeys/store.txt, and store-priced.txt on a data copy with its own price): the Gold
// tab lists the sample conversion at the price the server charges, "BUY" sends one conversion, the
// server's answer is a success, and the devserver's database afterwards holds both balances moved
// exactly once. Short of gems, the conversion leads to the gem packs instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

long long Amount(const Engine::Json::Value& holdings, const char* currency) {
    const auto& balances = holdings.as_object().at("currency").as_object();
    const auto* value = balances.if_contains(currency);
    return value ? value->to_number<long long>() : 0;
}

Engine::Json::Value ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return Engine::Json::Parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// A copy of the sample data in which new players hold 200 gems and the first conversion costs 37.
fs::path CopyPricedData(const fs::path& scratch) {
    const fs::path copy = scratch / "data";
    fs::copy(Testing::TestDevserver::DataDir(), copy, fs::copy_options::recursive);
    const fs::path newPlayer = copy / "devserver" / "economy" / "new_player.json";
    Engine::Json::Value player = ReadJson(newPlayer);
    player.as_object()["currency"].as_object()["HardCurrency"] = 200;
    std::ofstream(newPlayer, std::ios::trunc) << Engine::Json::Write(player);
    const fs::path table = copy / "blueprints" / "db_StoreData.json";
    Engine::Json::Value rows = ReadJson(table);
    for (auto& row : rows.as_array()) {
        if (row.as_object().at("PackageID").as_string() == "Store_SoftCurrency_1") {
            row.as_object()["CurrencyCountFrom"] = 37;
        }
    }
    std::ofstream(table, std::ios::trunc) << Engine::Json::Write(rows);
    return copy;
}

// One conversion through a script on a returning player, then the next start on the same device.
struct Conversion {
    std::string player;
    Engine::Json::Value before, after;
    std::vector<std::string> lines, restart;
};

void Convert(E2e::JourneyRun& journey, const char* script, Conversion& out) {
    {
        Testing::TestDevserver server(journey.options);
        out.player = journey.FirstRun(server.Url());
        ASSERT_FALSE(out.player.empty());
        out.before = Engine::Json::Parse(server.Store().Get("holdings:" + out.player).value_or("{}"));
        const E2e::RunResult run = journey.PlayPictured(server.Url(), E2e::JourneyRun::Script(script));
        ASSERT_EQ(run.status, 0) << run.out;
        out.lines = Testing::SplitLines(run.out);

        // The next start on the same device is told the balances the server kept.
        const fs::path home = journey.scratch.path() / "home-only.txt";
        std::ofstream(home) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\n";
        const E2e::RunResult again = journey.Play(server.Url(), home);
        ASSERT_EQ(again.status, 0) << again.out;
        out.restart = Testing::SplitLines(again.out);
    }
    Devserver::Store store(journey.database.string());
    out.after = Engine::Json::Parse(store.Get("holdings:" + out.player).value_or("{}"));
}

// The conversion at its price went out once and moved both balances once on the server; the
// answer and the next start both report the server's amounts.
void ExpectConvertedOnce(const Conversion& c, int price) {
    // Listed when the tab opens and again when the server's answer rebuilds it.
    EXPECT_EQ(E2e::CountOf(c.lines, "store tile Store_SoftCurrency_1 gives 500 SoftCurrency cost " +
                                        std::to_string(price) + " HardCurrency"),
              2u);
    EXPECT_EQ(E2e::CountOf(c.lines, "request qf_userdata/convert_user_currency/"), 1u);
    // A reply line would say that the conversion failed.
    EXPECT_EQ(E2e::CountOf(c.lines, "reply qf_userdata/convert_user_currency/"), 0u);
    EXPECT_EQ(E2e::CountOf(c.lines, "store convert Store_SoftCurrency_1 ok"), 1u);
    EXPECT_EQ(Amount(c.after, "HardCurrency"), Amount(c.before, "HardCurrency") - price);
    EXPECT_EQ(Amount(c.after, "SoftCurrency"), Amount(c.before, "SoftCurrency") + 500);
    const std::size_t convert = E2e::IndexOf(c.lines, "request qf_userdata/convert_user_currency/");
    for (const char* currency : {"HardCurrency", "SoftCurrency"}) {
        const std::string changed =
            "balance changed " + std::string(currency) + " " + std::to_string(Amount(c.after, currency));
        EXPECT_LT(E2e::IndexOf(c.lines, changed, convert), c.lines.size()) << changed;
        EXPECT_EQ(E2e::CountOf(c.restart, changed), 1u) << currency;
    }
}

} // namespace

TEST(StoreJourney, AConversionFromTheGoldTabMovesBothBalancesOnce) {
    E2e::JourneyRun journey("quillfen-store", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    Conversion c;
    Convert(journey, "store.txt", c);
    ASSERT_FALSE(HasFatalFailure());
    ExpectConvertedOnce(c, 10);
}

TEST(StoreJourney, OnADataCopyTheButtonReadsTheCopysPriceAndTheServerChargesItOnce) {
    E2e::JourneyRun journey("quillfen-store-priced", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    journey.options.dataDir = CopyPricedData(journey.scratch.path()).string();
    Conversion c;
    Convert(journey, "store-priced.txt", c);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(Amount(c.before, "HardCurrency"), 37) << "the copy's new player holds enough gems";
    ExpectConvertedOnce(c, 37);
    E2e::ExpectPictured(journey.pictures, {"store-tab-Offers", "store-tab-Gold", "push-frontEnd_store_detail"});
}

TEST(StoreJourney, ShortOfGemsTheConversionSendsNothingAndItsPackOfferOpensTheCashTab) {
    E2e::JourneyRun journey("quillfen-store-short", 400);
    ASSERT_FALSE(journey.scratch.path().empty());

    std::string player;
    std::vector<std::string> lines;
    {
        Testing::TestDevserver server(journey.options);
        player = journey.FirstRun(server.Url());
        ASSERT_FALSE(player.empty());
        // Three gems, seven short of the conversion's ten.
        Engine::Json::Value holdings = Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
        ASSERT_TRUE(holdings.is_object());
        holdings.as_object()["currency"].as_object()["HardCurrency"] = 3;
        server.Store().Put("holdings:" + player, Engine::Json::Write(holdings));

        const E2e::RunResult run = journey.PlayPictured(server.Url(), E2e::JourneyRun::Script("store-short.txt"));
        ASSERT_EQ(run.status, 0) << run.out;
        lines = Testing::SplitLines(run.out);
    }
    EXPECT_EQ(E2e::CountOf(lines, "store upsell 7"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "request qf_userdata/convert_user_currency/"), 0u);
    EXPECT_EQ(E2e::CountOf(lines, "store convert "), 0u);
    std::size_t cashTiles = 0;
    for (const std::string& line : lines) {
        if (line.rfind("store tab Cash tiles ", 0) == 0) {
            cashTiles = std::stoul(line.substr(std::string("store tab Cash tiles ").size()));
        }
    }
    EXPECT_GT(cashTiles, 0u);

    Devserver::Store store(journey.database.string());
    const Engine::Json::Value after = Engine::Json::Parse(store.Get("holdings:" + player).value_or("{}"));
    EXPECT_EQ(Amount(after, "HardCurrency"), 3);
    E2e::ExpectPictured(journey.pictures, {"push-frontEnd_store_pack_popup", "store-tab-Cash"});
}
