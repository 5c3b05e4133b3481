// With the city and the crew cap on, a part cache merge past the level of the headquarters, the
// building that unlocked the part upgrade, is stopped (scripts/journeys/city-crew-cap.txt): the
// toast names the level, and no upgrade modal opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FirstRaceSkipped.h"
#include "JourneyRun.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

TEST(CityCrewCapJourney, AMergePastTheHeadquartersLevelIsStoppedWithItsToast) {
    E2e::JourneyRun run("quillfen-city-crew-cap", 400);
    ASSERT_FALSE(run.scratch.path().empty());
    const fs::path data = run.scratch.path() / "data";
    // The gates and a blueprint row are changed below, so the test edits its own copy of the data.
    // Every edit has to land before the server is built with this directory in its options.
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    E2e::TurnGateOn(data, "city");
    E2e::TurnGateOn(data, "gate_crew_max_level");
    const fs::path buildings = data / "blueprints" / "db_Buildings.json";
    Engine::Json::Value rows;
    {
        // The inner block closes the reader before the same file is truncated and written back
        // further down.
        std::ifstream in(buildings);
        std::stringstream text;
        text << in.rdbuf();
        rows = Engine::Json::Parse(text.str());
    }
    // The unlock is appended to the r list of BLD_HQ_1, so what the row already holds stays. If no
    // row had that id, the loop would change nothing and report nothing.
    for (auto& row : rows.as_array()) {
        if (row.as_object().at("id").as_string() == "BLD_HQ_1") {
            row.as_object()["r"].as_array().push_back(Engine::Json::Parse(R"({"t": "UnlockFeature", "r": "WeaponUpgrade"})"));
        }
    }
    std::ofstream(buildings, std::ios::trunc) << Engine::Json::Write(rows);
    run.options.dataDir = data;
    Testing::TestDevserver server(run.options);
    ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    ASSERT_TRUE(run.PastRosterTutorial(server.Url()));
    const E2e::RunResult result = run.Play(server.Url(), E2e::JourneyRun::Script("city-crew-cap.txt"));
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    const std::size_t cap = E2e::IndexOf(lines, "part cache crew cap 2 building BLD_HQ level 1");
    // A line that is not found gives an index equal to lines.size(), so this ends the test before
    // cap serves as the start of the next search.
    ASSERT_LT(cap, lines.size()) << result.out;
    // Searching from cap ties the toast to this stop: the same text printed earlier would not
    // count.
    EXPECT_LT(E2e::IndexOf(lines,
                           "toast To upgrade your crew to level 2 you need to upgrade your barracks to level 2.", cap),
              lines.size());
    EXPECT_EQ(E2e::CountOf(lines, "screen push frontEnd_weapon_upgrade_modal"), 0u);
}

} // namespace
