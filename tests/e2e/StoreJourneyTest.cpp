// A returning player converts gems into coins in the store against the devserver
// (scripts/journeys/store.txt): the Gold tab lists the sample conversion at the price the server
// charges, "BUY" sends one conversion, the server's answer is a success, and the devserver's
// database afterwards holds both balances moved exactly once.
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

long long Amount(const Engine::Json::Value& holdings, const char* currency) {
    const auto& balances = holdings.as_object().at("currency").as_object();
    const auto* value = balances.if_contains(currency);
    return value ? value->to_number<long long>() : 0;
}

} // namespace

TEST(StoreJourney, AConversionFromTheGoldTabMovesBothBalancesOnce) {
    E2e::JourneyRun journey("quillfen-store", 400);
    ASSERT_FALSE(journey.scratch.path().empty());

    std::string player;
    Engine::Json::Value before;
    std::vector<std::string> lines;
    std::vector<std::string> restart;
    {
        Testing::TestDevserver server(journey.options);
        player = journey.FirstRun(server.Url());
        ASSERT_FALSE(player.empty());
        before = Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
        const E2e::RunResult run = journey.Play(server.Url(), E2e::JourneyRun::Script("store.txt"));
        ASSERT_EQ(run.status, 0) << run.out;
        lines = Testing::SplitLines(run.out);

        // The next start on the same device is told the balances the server kept.
        const std::filesystem::path home = journey.scratch.path() / "home-only.txt";
        std::ofstream(home) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\n";
        const E2e::RunResult again = journey.Play(server.Url(), home);
        ASSERT_EQ(again.status, 0) << again.out;
        restart = Testing::SplitLines(again.out);
    }
    // Listed when the tab opens and again when the server's answer rebuilds it.
    EXPECT_EQ(E2e::CountOf(lines, "store tile Store_SoftCurrency_1 gives 500 SoftCurrency cost 10 HardCurrency"), 2u);
    EXPECT_EQ(E2e::CountOf(lines, "request qf_userdata/convert_user_currency/"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "store convert Store_SoftCurrency_1 ok"), 1u);

    Devserver::Store store(journey.database.string());
    const Engine::Json::Value after = Engine::Json::Parse(store.Get("holdings:" + player).value_or("{}"));
    EXPECT_EQ(Amount(after, "HardCurrency"), Amount(before, "HardCurrency") - 10);
    EXPECT_EQ(Amount(after, "SoftCurrency"), Amount(before, "SoftCurrency") + 500);
    for (const char* currency : {"HardCurrency", "SoftCurrency"}) {
        EXPECT_EQ(E2e::CountOf(restart, "balance changed " + std::string(currency) + " " +
                                            std::to_string(Amount(after, currency))),
                  1u)
            << currency;
    }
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

        const E2e::RunResult run = journey.Play(server.Url(), E2e::JourneyRun::Script("store-short.txt"));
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
}
