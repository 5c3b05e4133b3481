// A returning player with the city on and fewer coins than the oil rig costs finds the city on the
// home, taps the empty production plot and builds the rig through the build menu
// (scripts/journeys/city-build.txt): the shortfall popup converts gems into coins once, the rig
// goes up in that plot, and the devserver's balances move by the conversion and the build's cost
// exactly; the next start finds it standing there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "FirstRaceSkipped.h"
#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

Engine::Json::Object Holdings(Testing::TestDevserver& server, const std::string& player) {
    return Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}")).as_object();
}

long long Currency(const Engine::Json::Object& holdings, const std::string& id) {
    const Engine::Json::Value* all = holdings.if_contains("currency");
    const Engine::Json::Value* amount = all && all->is_object() ? all->as_object().if_contains(id) : nullptr;
    return amount ? amount->to_number<long long>() : 0;
}

TEST(CityBuildJourney, AShortBuildBuysCoinsOnceAndTheBuildingStandsInItsPlot) {
    E2e::JourneyRun run("quillfen-city-build", 400);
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
    // Fewer coins than the rig's 5000, and gems for the conversion.
    Engine::Json::Object holdings = Holdings(server, player);
    holdings["currency"].as_object()["SoftCurrency"] = 1000;
    holdings["currency"].as_object()["HardCurrency"] = 300;
    server.Store().Put("holdings:" + player, Engine::Json::Write(Engine::Json::Value(holdings)));

    const E2e::RunResult build = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("city-build.txt"));
    ASSERT_EQ(build.status, 0) << build.out;
    const auto lines = Testing::SplitLines(build.out);
    EXPECT_EQ(E2e::CountOf(lines, "city ready slots 6 buildings 2 disabled 3"), 1u) << build.out;
    EXPECT_EQ(E2e::CountOf(lines, "upsell bought "), 1u) << build.out;
    EXPECT_EQ(E2e::CountOf(lines, "city request build_job_house ok"), 1u) << build.out;
    EXPECT_LT(E2e::IndexOf(lines, "upsell done"), E2e::IndexOf(lines, "city request build_job_house ok"))
        << "the build waits for the bought coins";
    const Engine::Json::Object after = Holdings(server, player);
    EXPECT_EQ(Currency(after, "SoftCurrency"), 1000 + 5000 - 5000) << "5000 bought, the rig's 5000 paid";
    // The conversion's 100 gems once (the rig's 30 s are free); the day's calendar gift comes on top.
    EXPECT_GE(Currency(after, "HardCurrency"), 300 - 100);
    EXPECT_LT(Currency(after, "HardCurrency"), 300 - 100 + 10);
    EXPECT_EQ(E2e::CountOf(lines, "upsell bought SoftCurrency 5000 for 100 HardCurrency"), 1u) << build.out;
    // The rig's change and the build's reply both end the build menu: it closes once, the home stays.
    EXPECT_EQ(E2e::CountOf(lines, "screen pop UI_FrontEnd_City_BuildMenu"), 1u) << build.out;
    EXPECT_EQ(E2e::CountOf(lines, "screen pop frontEnd_main_menu_root"), 0u) << build.out;
    E2e::ExpectPictured(run.pictures, {"city-home", "UI_FrontEnd_City_BuildMenu", "UI_FrontEnd_CityUpsell"});

    // The next start finds the rig in its plot.
    const fs::path look = run.scratch.path() / "city-look.txt";
    std::ofstream(look) << "until \"session READY\" 90\n"
                           "until \"city building BLD_Oil_Rig slot Slot_10_02 level 1 \" 60\nwait 1\n";
    const E2e::RunResult again = run.Play(server.Url(), look);
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_NE(again.out.find("city ready slots 6 buildings 3 disabled 3"), std::string::npos) << again.out;
}

} // namespace
