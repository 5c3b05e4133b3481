// A returning player with the city on finds the nitro in the inventory, asks for more and starts
// the workshop's nitro recipe (scripts/journeys/crafting.txt): one start goes out and the server
// takes exactly the recipe's parts and coins. Past the craft's end the same road shows it finished;
// its claim gives what the server drew, once (scripts/journeys/crafting-collect.txt), and a later
// start shows the recipe ready again with nothing more granted.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FirstRaceSkipped.h"
#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

long long Stored(Testing::TestDevserver& server, const std::string& player, const char* currency) {
    return E2e::HoldingsAmount(Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}")), currency);
}

TEST(CraftingJourney, ACraftIsChargedOnceClaimedOnceAndItsDrawnTierGranted) {
    E2e::JourneyRun run("quillfen-crafting", 400);
    const fs::path data = run.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    E2e::TurnGateOn(data, "city");
    run.options.dataDir = data;
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 29) + 10h);
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    if (player.empty()) {
        return;
    }
    const long long parts = Stored(server, player, "Shard_Parts");
    const long long coins = Stored(server, player, "SoftCurrency");
    const long long nitro = Stored(server, player, "Consumable_Nitro");
    ASSERT_EQ(nitro, 2) << "a new player holds two nitro";

    const E2e::RunResult start = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("crafting.txt"));
    ASSERT_EQ(start.status, 0) << start.out;
    const auto lines = Testing::SplitLines(start.out);
    EXPECT_LT(E2e::IndexOf(lines, "inventory tab Loot "), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "inventory tab Stratagems 9"), lines.size())
        << "the nitro and the eight level power-ups a new player holds" << start.out;
    EXPECT_LT(E2e::IndexOf(lines, "inventory item Consumable_Nitro 2 Consumable"), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "crafting hub BLD_Crafting_Consumable recipes "), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "crafting tile Craft_Shield_1 locked"), lines.size()) << "the level-2 recipe";
    EXPECT_EQ(E2e::CountOf(lines, "request city/start_job/"), 1u) << start.out;
    EXPECT_EQ(E2e::CountOf(lines, "crafting start Craft_Nitro_1 ok"), 1u);
    EXPECT_EQ(Stored(server, player, "Shard_Parts"), parts - 3);
    EXPECT_EQ(Stored(server, player, "SoftCurrency"), coins - 100);
    E2e::ExpectPictured(run.pictures, {"frontEnd_inventory_grid", "frontEnd_inventory_modal", "UI_FrontEnd_Crafting_Hub",
                                       "UI_FrontEnd_Crafting_Craft"});

    ASSERT_TRUE(E2e::AdvanceClock(server, 700));
    const E2e::RunResult collect = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("crafting-collect.txt"));
    ASSERT_EQ(collect.status, 0) << collect.out;
    const auto after = Testing::SplitLines(collect.out);
    EXPECT_EQ(E2e::CountOf(after, "request city/claim_job/"), 1u) << collect.out;
    ASSERT_EQ(E2e::CountOf(after, "crafting result "), 1u) << collect.out;
    const std::vector<std::string> words = E2e::Words(after[E2e::IndexOf(after, "crafting result ")]);
    ASSERT_EQ(words.size(), 6u);
    EXPECT_EQ(words[2], "Consumable_Nitro");
    const long long k = std::stoll(words[3]);
    EXPECT_EQ(k, std::stoll(words[5]) + 1) << "tier t gives t + 1 nitro";
    EXPECT_EQ(E2e::CountOf(after, "crafting collect"), 1u);
    EXPECT_EQ(Stored(server, player, "Consumable_Nitro"), nitro + k) << "granted once";
    E2e::ExpectPictured(run.pictures, {"UI_FrontEnd_Crafting_Results"});

    // A later start walks every inventory tab on its way (scripts/journeys/inventory-tabs.txt): the
    // recipe is ready to craft again and nothing more is granted.
    const E2e::RunResult later = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("inventory-tabs.txt"));
    ASSERT_EQ(later.status, 0) << later.out;
    const auto last = Testing::SplitLines(later.out);
    EXPECT_LT(E2e::IndexOf(last, "crafting tile Craft_Nitro_1 available"), last.size()) << later.out;
    EXPECT_EQ(E2e::CountOf(last, "request city/claim_job/"), 0u);
    EXPECT_EQ(Stored(server, player, "Consumable_Nitro"), nitro + k);
    E2e::ExpectPictured(run.pictures, {"inventory-tab-Loot", "inventory-tab-Firmware", "inventory-tab-ResearchTokens",
                                       "inventory-tab-Shards", "inventory-tab-Materials", "inventory-tab-Stratagems"});
}

} // namespace
