// A returning player with the city on (and 10,000 coins for new players) upgrades the headquarters
// from its ring of actions against a devserver started with a clock (scripts/journeys/city-jobs.txt): the upgrade is
// answered, a build job runs, and the stored coins fall by the upgrade's cost once. Past the job's
// end the next start claims it by itself, once, and the headquarters reaches level 2; after a
// further advance the collect journey (scripts/journeys/city-collect.txt) pays the oil made, which
// the server stores exactly, and a later start claims and pays nothing more. The builders' tool tip
// then leads to the storage the headquarters' next level needs: a silo is built on the suggested
// storage plot and claimed on the clock (scripts/journeys/city-silo.txt), and moved from its ring to
// the other storage plot (scripts/journeys/city-move.txt).
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

long long Stored(Testing::TestDevserver& server, const std::string& player, const std::string& currency) {
    const Engine::Json::Value holdings =
        Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
    const Engine::Json::Value* all = holdings.as_object().if_contains("currency");
    const Engine::Json::Value* amount = all && all->is_object() ? all->as_object().if_contains(currency) : nullptr;
    return amount ? amount->to_number<long long>() : 0;
}

// The data copy: the city on, and new players start with 10,000 coins.
fs::path CityData(const fs::path& scratch) {
    const fs::path data = scratch / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    E2e::TurnGateOn(data, "city");
    const fs::path file = data / "devserver" / "economy" / "new_player.json";
    std::ifstream in(file);
    Engine::Json::Value player =
        Engine::Json::Parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    in.close();
    player.as_object()["currency"].as_object()["SoftCurrency"] = 10000;
    std::ofstream(file, std::ios::trunc) << Engine::Json::Write(player);
    return data;
}

TEST(CityJobsJourney, AnUpgradeIsChargedOnceClaimedByItselfAndItsOilCollectedOnce) {
    E2e::JourneyRun run("quillfen-city-jobs", 400);
    run.options.dataDir = CityData(run.scratch.path());
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 29) + 10h);
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    if (player.empty()) {
        return;
    }
    const long long coinsBefore = Stored(server, player, "SoftCurrency");

    const E2e::RunResult upgrade = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("city-jobs.txt"));
    ASSERT_EQ(upgrade.status, 0) << upgrade.out;
    const auto lines = Testing::SplitLines(upgrade.out);
    EXPECT_EQ(E2e::CountOf(lines, "city request upgrade_job_house ok"), 1u) << upgrade.out;
    EXPECT_LT(E2e::IndexOf(lines, "city zone G20 shown 2"), E2e::IndexOf(lines, "screen push UI_FrontEnd_CityLockedBuildings"));
    EXPECT_LT(E2e::IndexOf(lines, "screen push UI_FrontEnd_CityLockedBuildings"), E2e::IndexOf(lines, "city menu BLD_HQ "))
        << "the locked area's popup leads to the headquarters' ring";
    EXPECT_LT(E2e::IndexOf(lines, "city upgrade BLD_HQ to 2 started", E2e::IndexOf(lines, "city request upgrade_job_house ok")),
              lines.size())
        << upgrade.out;
    EXPECT_LT(E2e::IndexOf(lines, "city building BLD_HQ slot Slot_10_01 level 1 UPGRADING"), lines.size())
        << "the building shows the running build job";
    EXPECT_EQ(Stored(server, player, "SoftCurrency"), coinsBefore - 2000) << "charged once";
    E2e::ExpectPictured(run.pictures, {"city-home", "UI_FrontEnd_CityLockedBuildings", "city-menu-BLD_HQ",
                                       "UI_City_UpgradeBuilding", "city-construction-BLD_HQ"});

    // Past the upgrade's end: the next start, the city looked at, claims it by itself, once.
    const fs::path look = run.scratch.path() / "city-look.txt";
    std::ofstream(look) << "until \"session READY\" 90\nuntil \"home ready\" 60\n"
                           "unlocked\nwait 3\n";
    ASSERT_TRUE(E2e::AdvanceClock(server, 3600 + 60));
    const E2e::RunResult claimed = run.Play(server.Url(), look);
    ASSERT_EQ(claimed.status, 0) << claimed.out;
    const auto after = Testing::SplitLines(claimed.out);
    EXPECT_EQ(E2e::CountOf(after, "city autoclaim "), 1u) << claimed.out;
    const std::size_t level = E2e::IndexOf(after, "city level BLD_HQ 2 uid ");
    ASSERT_LT(level, after.size()) << claimed.out;
    EXPECT_EQ(E2e::CountOf(after, "city level BLD_HQ 2 uid "), 1u);
    EXPECT_LT(level, E2e::IndexOf(after, "city zone G20 revealed")) << "the level reveals the locked area";
    EXPECT_LT(E2e::IndexOf(after, "city zone G20 revealed"), after.size()) << claimed.out;

    // The oil made since the upgrade is collected once and stored exactly. Two pushes wait on the
    // device: the support service's and one of the game's.
    ASSERT_TRUE(E2e::AdvanceClock(server, 300));
    const long long oilBefore = Stored(server, player, "SoftCurrency_Oil");
    std::ofstream(fs::path(run.home) / "pushes.jsonl")
        << R"({"from": "support", "title": "Reply", "origin": "helpshift", "issue": "12"})" << "\n"
        << R"({"from": "game", "title": "Race", "origin": "quillfen"})" << "\n";
    const E2e::RunResult collect = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("city-collect.txt"));
    ASSERT_EQ(collect.status, 0) << collect.out;
    const auto collected = Testing::SplitLines(collect.out);
    EXPECT_EQ(E2e::CountOf(collected, "city request claim_all_jobs ok"), 1u) << collect.out;
    const std::size_t claim = E2e::IndexOf(collected, "city claim ");
    ASSERT_LT(claim, collected.size()) << collect.out;
    const std::vector<std::string> words = E2e::Words(collected[claim]);
    ASSERT_EQ(words.size(), 5u) << collected[claim];
    EXPECT_EQ(words[3], "Produce");
    const std::string item = words[4].substr(0, words[4].find(':'));
    const long long n = std::stoll(words[4].substr(words[4].find(':') + 1));
    EXPECT_EQ(item, "SoftCurrency_Oil");
    EXPECT_GT(n, 0);
    EXPECT_EQ(Stored(server, player, "SoftCurrency_Oil"), oilBefore + n);
    EXPECT_LT(E2e::IndexOf(collected, "city collect SoftCurrency_Oil " + std::to_string(n)), collected.size())
        << "the popup's collection names what the reply paid";
    // The oil's tile flies to its counter with what was paid, and lands on the stored balance.
    const std::size_t fly = E2e::IndexOf(collected, "city collect fly SoftCurrency_Oil " + std::to_string(n));
    ASSERT_LT(fly, collected.size()) << collect.out;
    EXPECT_EQ(E2e::CountOf(collected, "city collect fly "), 1u) << "one tile per collected currency";
    EXPECT_LT(fly, E2e::IndexOf(collected, "city collect landed SoftCurrency_Oil " + std::to_string(oilBefore + n)))
        << collect.out;
    E2e::ExpectPictured(run.pictures, {"UI_FrontEnd_City_Collect", "city-collect-fly"});
    // The device's pushes arrive once: the token and the support service's reach the support kit.
    EXPECT_EQ(E2e::CountOf(collected, "push token "), 1u) << collect.out;
    EXPECT_EQ(E2e::CountOf(collected, "push support Reply"), 1u) << collect.out;
    EXPECT_EQ(E2e::CountOf(collected, "push game Race"), 1u) << collect.out;

    // A later start claims and pays nothing more.
    const E2e::RunResult later = run.Play(server.Url(), look);
    ASSERT_EQ(later.status, 0) << later.out;
    const auto last = Testing::SplitLines(later.out);
    EXPECT_EQ(E2e::CountOf(last, "city autoclaim "), 0u) << later.out;
    EXPECT_EQ(E2e::CountOf(last, "push support "), 0u) << "each push is delivered once";
    EXPECT_EQ(Stored(server, player, "SoftCurrency_Oil"), oilBefore + n);

    // The builders' tool tip leads to the headquarters, whose next level needs more oil storage:
    // the suggested silo is built with the free builder and charged once.
    const long long coinsBeforeSilo = Stored(server, player, "SoftCurrency");
    const E2e::RunResult silo = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("city-silo.txt"));
    ASSERT_EQ(silo.status, 0) << silo.out;
    const auto built = Testing::SplitLines(silo.out);
    EXPECT_LT(E2e::IndexOf(built, "city workers 0/1"), E2e::IndexOf(built, "city menu BLD_HQ ")) << silo.out;
    EXPECT_EQ(E2e::CountOf(built, "city request build_job_house ok"), 1u) << silo.out;
    EXPECT_LT(E2e::IndexOf(built, "city suggested BLD_Silo slot Slot_20_02"), built.size())
        << "the storage block suggests the silo, which holds more than the oil store\n" << silo.out;
    EXPECT_LT(E2e::IndexOf(built, "city built BLD_Silo slot Slot_20_02"), built.size()) << silo.out;
    EXPECT_EQ(Stored(server, player, "SoftCurrency"), coinsBeforeSilo - 500) << "the silo is charged once";
    E2e::ExpectPictured(run.pictures, {"city-workers", "UI_City_UpgradeBuilding", "UI_City_NewBuilding"});

    // Past the silo's build the next start claims it by itself.
    ASSERT_TRUE(E2e::AdvanceClock(server, 1800 + 60));
    const E2e::RunResult claimedSilo = run.Play(server.Url(), look);
    ASSERT_EQ(claimedSilo.status, 0) << claimedSilo.out;
    EXPECT_EQ(E2e::CountOf(Testing::SplitLines(claimedSilo.out), "city level BLD_Silo 1 uid "), 1u) << claimedSilo.out;

    // The headquarters' next level still needs more oil storage: its panel now suggests the silo's
    // next level, whose ring leads through the info panel to moving the silo to the other plot.
    const E2e::RunResult move = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("city-move.txt"));
    ASSERT_EQ(move.status, 0) << move.out;
    const auto moved = Testing::SplitLines(move.out);
    EXPECT_EQ(E2e::CountOf(moved, "city move Slot_20_02 Slot_20_03 ok"), 1u) << move.out;
    E2e::ExpectPictured(run.pictures, {"city-menu-BLD_Silo", "UI_City_MoveBuilding"});
    const E2e::RunResult again = run.Play(server.Url(), look);
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_LT(E2e::IndexOf(Testing::SplitLines(again.out), "city building BLD_Silo slot Slot_20_03 level 1"),
              Testing::SplitLines(again.out).size())
        << "the server keeps the silo on its new plot\n" << again.out;
}

} // namespace
