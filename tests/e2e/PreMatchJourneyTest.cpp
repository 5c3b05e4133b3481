// A returning player prepares a campaign race on the pre-match screen against the devserver, on a
// data copy that turns HP on and gives the new player a worn racer, three repair kits and two
// consumables (scripts/journeys/prematch.txt): auto-fill, a look at the engine part, the consumables
// the screen took, a repair through the heal popup, the start with both consumables, the race, and
// home. The devserver charged the kits and the consumables once, and the next start reads the repaired HP.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FirstRaceSkipped.h"
#include "JourneyRun.h"

namespace {

namespace fs = std::filesystem;

// The new player's first racer starts worn (4 HP of about 12) and regenerates too slowly
// to heal itself during the runs; three kits and one of each consumable.
void WornPlayerData(const fs::path& data) {
    E2e::TurnGateOn(data, "gate_health_on");
    const fs::path seed = data / "devserver" / "economy" / "new_player.json";
    std::ifstream in(seed);
    Engine::Json::Value player =
        Engine::Json::Parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    in.close();
    auto& holdings = player.as_object();
    holdings["currency"].as_object()["HealthPack"] = 3;
    holdings["currency"].as_object()["Consumable_Nitro"] = 1;
    holdings["currency"].as_object()["Consumable_Shield"] = 1;
    holdings["characters"].as_array().at(0).as_object()["CurrentHP"] = 4;
    std::ofstream(seed, std::ios::trunc) << Engine::Json::Write(player);
    const fs::path characters = data / "blueprints" / "db_Character.json";
    std::ifstream rowsIn(characters);
    Engine::Json::Value rows =
        Engine::Json::Parse(std::string((std::istreambuf_iterator<char>(rowsIn)), std::istreambuf_iterator<char>()));
    rowsIn.close();
    for (auto& row : rows.as_array()) {
        row.as_object()["e4"] = "0.0001";
    }
    std::ofstream(characters, std::ios::trunc) << Engine::Json::Write(rows);
}

TEST(PreMatchJourney, AWornRacerIsRepairedAndRacesWithAConsumable) {
    E2e::JourneyRun journey("quillfen-prematch", 900);
    ASSERT_FALSE(journey.scratch.path().empty());
    const fs::path data = journey.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    WornPlayerData(data);
    journey.options.dataDir = data;

    Testing::TestDevserver server(journey.options);
    const std::string player = journey.FirstRun(server.Url());
    ASSERT_FALSE(player.empty());

    const E2e::RunResult run = journey.PlayPictured(server.Url(), E2e::JourneyRun::Script("prematch.txt"));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> lines = Testing::SplitLines(run.out);
    const std::size_t open = E2e::IndexOf(lines, "prematch open mode=pve quest=Q_B1_CH1_N1 ");
    ASSERT_LT(open, lines.size()) << run.out;
    EXPECT_NE(lines[open].find(" opponents=1"), std::string::npos) << lines[open];
    EXPECT_LT(E2e::IndexOf(lines, "prematch part slot=0 Weapon_Engine_1", open), lines.size()) << run.out;
    const std::size_t heal = E2e::IndexOf(lines, "heal ok Character_1 hp ");
    ASSERT_LT(heal, lines.size()) << run.out;
    // From 4 HP, 8 or 9 HP missing at 5 HP a kit: two of the three kits.
    EXPECT_NE(lines[heal].find(" hp 4->"), std::string::npos) << lines[heal];
    EXPECT_NE(lines[heal].find(" packs 3->1"), std::string::npos) << lines[heal];
    const std::size_t start = E2e::IndexOf(lines, "prematch start");
    EXPECT_LT(heal, start);
    EXPECT_LT(start, E2e::IndexOf(lines, "request qf_match/match/start_match/", start)) << run.out;
    // Both held consumables were taken at opening and go with the start.
    const std::size_t taken = E2e::IndexOf(lines, "prematch consumables ", start);
    ASSERT_LT(taken, lines.size()) << run.out;
    EXPECT_NE(lines[taken].find("Consumables_1"), std::string::npos) << lines[taken];
    EXPECT_NE(lines[taken].find("Consumables_2"), std::string::npos) << lines[taken];
    EXPECT_LT(E2e::IndexOf(lines, "race result win ", start), lines.size()) << run.out;
    EXPECT_EQ(E2e::CountOf(lines, "heal refused"), 0u) << run.out;
    E2e::ExpectPictured(journey.pictures, {"frontEnd_preMatch", "frontEnd_character_heal_modal"});

    const auto holdings = Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
    EXPECT_EQ(E2e::HoldingsAmount(holdings, "HealthPack"), 1);
    EXPECT_EQ(E2e::HoldingsAmount(holdings, "Consumable_Nitro"), 0) << "the start charged the consumables";
    EXPECT_EQ(E2e::HoldingsAmount(holdings, "Consumable_Shield"), 0);

    const fs::path second = journey.scratch.path() / "second.txt";
    std::ofstream(second) << "until \"session READY\" 90\nuntil \"home ready\" 60\n";
    const E2e::RunResult again = journey.Play(server.Url(), second);
    ASSERT_EQ(again.status, 0) << again.out;
    const std::vector<std::string> againLines = Testing::SplitLines(again.out);
    const std::size_t owned = E2e::IndexOf(againLines, "character owned Character_1 ");
    ASSERT_LT(owned, againLines.size()) << again.out;
    const std::string& line = againLines[owned];
    const std::string hp = line.substr(line.rfind(' ') + 1);
    const auto slash = hp.find('/');
    ASSERT_NE(slash, std::string::npos) << line;
    EXPECT_EQ(hp.substr(0, slash), hp.substr(slash + 1)) << "the repaired racer is at full HP: " << line;
}

} // namespace
