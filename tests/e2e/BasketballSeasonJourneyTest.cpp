// scripts/journeys/basketball-season.txt: a season game played to its end view, which lists the
// match's XP and rewards once the devserver has answered, moves the player's row in its
// conference's table and then offers its buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "PictureTexts.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::IndexOf;
using Engine::Json::Object;
using Engine::Json::Value;

Value ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return Engine::Json::Parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

void WriteJson(const fs::path& file, const Value& value) {
    std::ofstream(file, std::ios::trunc) << Engine::Json::Write(value);
}

void GiveFiveCharacters(const fs::path& data) {
    const fs::path file = data / "devserver" / "economy" / "new_player.json";
    Value player = ReadJson(file);
    auto& characters = player.as_object()["characters"].as_array();
    const Object first = characters.at(0).as_object();
    for (int n = 2; n <= 5; ++n) {
        Object copy = first;
        copy["ID"] = "Character_" + std::to_string(n);
        copy["UniqueID"] = "starter-" + std::to_string(n);
        copy["Weapons"] = Engine::Json::Array{nullptr, nullptr, nullptr};
        characters.emplace_back(std::move(copy));
    }
    WriteJson(file, player);
}

// Game 1 (set "Collapse2") is simulated whole as in the simulated run; game 2 (set "Collapse")
// is simulated to 24 s before the end and its last possession played: one move, the bar starting
// empty, no shot clock.
void PrepareMatchData(const fs::path& data) {
    E2e::SwitchOnFeatureGate(data, "formations");
    E2e::SwitchOnFeatureGate(data, "quest_team_matchups");
    WriteJson(data / "blueprints" / "db_FormationBoosts.json", Engine::Json::Array());
    Value params = ReadJson(data / "blueprints" / "db_PrototypeParams.json");
    Engine::Json::Array kept;
    for (const auto& row : params.as_array()) {
        const std::string id(row.as_object().at("id").as_string());
        if (!id.ends_with("_Collapse") || id.starts_with("BasicAbilityIDs") || id.starts_with("LastPlay")) {
            kept.push_back(row);
        }
    }
    for (const auto& [id, v] : {std::pair{"UseSinglePossessionGamePlay_Collapse", "true"},
                                std::pair{"KeyMomentsToPlay_Collapse", "2856:Offense:24"},
                                std::pair{"PointsPerSecond_Collapse", ".030, .035"},
                                std::pair{"UseTurnCount_Collapse", "true"},
                                std::pair{"TurnCount_Collapse", "1"},
                                std::pair{"UseShotClock_Collapse", "false"},
                                std::pair{"UseActionBarStartingPercentFromStats_Collapse", "true"},
                                std::pair{"OffenseBarStartingPercent_Collapse", "0"},
                                std::pair{"OffenseBarDeviationPercent_Collapse", "0"}}) {
        kept.push_back(Object{{"id", id}, {"v", v}});
    }
    WriteJson(data / "blueprints" / "db_PrototypeParams.json", kept);
    fs::copy(data / "settings", data / "settings_off", fs::copy_options::recursive);
    Value global = ReadJson(data / "settings" / "global_settings.json");
    global.as_object()["basketball_match"] = true;
    WriteJson(data / "settings" / "global_settings.json", global);
}

TEST(BasketballSeasonJourney, TheEndViewListsTheRewardsAndMovesThePlayersRowInItsConference) {
    E2e::JourneyRun run("quillfen-basketball-season", 300);
    const fs::path home = run.scratch.path() / "data-home";
    const fs::path match = run.scratch.path() / "data-match";
    fs::copy(Testing::TestDevserver::DataDir(), home, fs::copy_options::recursive);
    GiveFiveCharacters(home);
    fs::copy(home, match, fs::copy_options::recursive);
    PrepareMatchData(match);
    const std::string on = "--developer --settings '" + (match / "settings").string() + "'";
    {
        run.options.dataDir = home;
        Testing::TestDevserver server(run.options);
        const E2e::RunResult first = run.Play(server.Url(), E2e::JourneyRun::Script("first-run.txt"),
                                              "--settings '" + (match / "settings_off").string() + "'");
        ASSERT_EQ(first.status, 0) << first.out;
    }
    run.options.dataDir = match;
    Testing::TestDevserver server(run.options);
    const fs::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult game = run.Play(server.Url(), E2e::JourneyRun::Script("basketball-season.txt"),
                                         on + " --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(game.status, 0) << game.out;
    const auto lines = Testing::SplitLines(game.out);
    const std::size_t result = IndexOf(lines, "basketball result win");
    const std::size_t rewards = IndexOf(lines, "basketball end rewards xp=");
    const std::size_t standing = IndexOf(lines, "basketball standing ");
    const std::size_t buttons = IndexOf(lines, "basketball end buttons");
    ASSERT_LT(buttons, lines.size()) << game.out;
    EXPECT_LT(result, rewards) << "the first game is won";
    EXPECT_LT(rewards, standing);
    EXPECT_LT(standing, buttons);
    // A won first play never moves the row down.
    const std::string change = lines[standing].substr(lines[standing].rfind(' ') + 1);
    const int from = std::stoi(change.substr(0, change.find("->")));
    const int to = std::stoi(change.substr(change.find("->") + 2));
    EXPECT_GE(to, 1);
    EXPECT_LE(to, from) << lines[standing];
    EXPECT_TRUE(fs::exists(run.pictures)) << "pictures taken";
    for (const std::string& forbidden : E2e::ForbiddenTexts(E2e::ReadPictureRecordsFrom(log.string()))) {
        ADD_FAILURE() << forbidden;
    }
}

} // namespace
