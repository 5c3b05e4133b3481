// A returning player against the devserver (scripts/journeys/where.txt), on a data copy whose
// first race gives its third star to any win and whose server loot holds no tickets: the race
// tile's loot popup, the three-star win, the tickets' where-to-get list from the inventory and
// the race's simulation from its link there, two simulated runs paid with the two tickets the new
// player holds (the devserver's store holds none after them, and the rewards shown are the
// server's), the where-to-get dialogue for tickets and its campaign link, and the stories list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "JourneyRun.h"
#include "PictureLayouts.h"
#include "devserver/CampaignRecord.h"
#include "devserver/EconomyRoutes.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::IndexOf;

Engine::Json::Value ReadJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return Engine::Json::Parse(text.str());
}

fs::path DataForTheJourney(const fs::path& scratch) {
    const fs::path copy = scratch / "data";
    fs::copy(Testing::TestDevserver::DataDir(), copy, fs::copy_options::recursive);
    const fs::path quests = copy / "blueprints" / "db_Quest.json";
    Engine::Json::Value rows = ReadJson(quests);
    for (auto& row : rows.as_array()) {
        if (row.as_object().at("QuestID").as_string() == "Q_B1_CH1_N1") {
            row.as_object()["sta"] = "1,2,3";
        }
    }
    std::ofstream(quests, std::ios::trunc) << Engine::Json::Write(rows);
    // The race's bags and the runs give no tickets, so the two held are the two spent.
    const fs::path rulesFile = copy / "devserver" / "match" / "rules.json";
    Engine::Json::Value rules = ReadJson(rulesFile);
    rules.as_object()["quests"].as_object()["Q_B1_CH1_N1"].as_object()["loot"] =
        Engine::Json::Array{Engine::Json::Object{{"item_id", "HardCurrency"}, {"amount", 5}}};
    std::ofstream(rulesFile, std::ios::trunc) << Engine::Json::Write(rules);
    return copy;
}

TEST(WhereToGetJourney, LootSimulationWhereToGetAndStories) {
    E2e::JourneyRun run("quillfen-where", 400);
    run.options.dataDir = DataForTheJourney(run.scratch.path());
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    ASSERT_FALSE(player.empty());
    const auto before = Devserver::LoadHoldings(server.Store(), run.options, player);
    ASSERT_EQ(E2e::HoldingsAmount(before, "SimTicket"), 2);

    const std::filesystem::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult played =
        run.Play(server.Url(), E2e::JourneyRun::Script("where.txt"),
                 "--screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(played.status, 0) << played.out;
    const auto lines = Testing::SplitLines(played.out);
    // The find-item popup and the screens it leads to hold the layout rule: its title whole
    // beside the item's icon, its close button in the title bar.
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    auto after = [&](const std::string& line, std::size_t from) {
        const std::size_t at = IndexOf(lines, line, from);
        EXPECT_LT(at, lines.size()) << line;
        return at < lines.size() ? at : from;
    };
    std::size_t at = after("loot info Q_B1_CH1_N1 mode LOOT", 0);
    at = after("race result win stars=3 ", at);
    // The won race's loot button still shows its loot; the simulation opens from the race's link
    // among the places tickets come from.
    at = after("loot info Q_B1_CH1_N1 mode LOOT", at);
    at = after("finditem open SimTicket owned 2 links ", at);
    at = after("loot info Q_B1_CH1_N1 mode SIM_AVAILABLE", at);
    const std::size_t ran = after("sim run Q_B1_CH1_N1 runs 2 ok", at);
    at = after("finditem open SimTicket owned 0 links ", ran);
    at = after("redirect ok quests", at);
    after("stories tiles 1", at);
    EXPECT_EQ(E2e::CountOf(lines, "sim run "), 1u) << "one simulation, presented once";

    // The tickets went on the two runs, and each reward shown is what the server granted.
    const auto holdings = Devserver::LoadHoldings(server.Store(), run.options, player);
    std::map<std::string, long long> shown;
    for (std::size_t i = ran; i < lines.size(); ++i) {
        if (lines[i].starts_with("sim reward ")) {
            const auto words = E2e::Words(lines[i]);
            ASSERT_EQ(words.size(), 4u) << lines[i];
            shown[words[2]] += std::stoll(words[3]);
        }
    }
    ASSERT_TRUE(shown.contains("SoftCurrency")) << played.out;
    EXPECT_EQ(shown["SoftCurrency"], 2 * 150);
    EXPECT_EQ(shown["PlayerRankXP"], 2 * 20);
    EXPECT_EQ(E2e::HoldingsAmount(holdings, "SimTicket"), 0);
    const auto record = Devserver::Campaign::Load(server.Store(), run.options, player);
    const auto& quest = record.at("difficulties").at("0").at("B1_CH1").at("quests").at("Q_B1_CH1_N1").as_object();
    // One race and two simulated runs.
    EXPECT_EQ(quest.at("played").to_number<long long>(), 3);
    E2e::ExpectPictured(run.pictures, {"frontEnd_loot_info", "frontEnd_find_item", "frontEnd_survivorStories"});
}

} // namespace
