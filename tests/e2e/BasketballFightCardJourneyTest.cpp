// scripts/journeys/basketball-fight-card.txt: with the basketball match switched on, a fight
// card's games are basketball games: the join opens the play hub on the card's first game in its
// pre-match tab, whose play button starts the match; the match is simulated whole and stored, and
// back in the front end the hub shows the card again. (With the switch off the card keeps its race
// hub: scripts/journeys/fight-card.txt.)
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BasketballRunData.h"
#include "JourneyRun.h"
#include "PictureLayouts.h"
#include "PictureTexts.h"
#include "devserver/Clock.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using namespace std::chrono;
namespace fs = std::filesystem;
using E2e::IndexOf;
using Engine::Json::Object;
using Engine::Json::Value;

// The card's quests become basketball games against the Eastern teams, on the wholly simulated
// set "Collapse2", with the card's formation.
void PrepareCardData(const fs::path& data) {
    E2e::SwitchOnFeatureGate(data, "fightcard");
    Value quests = E2e::Basketball::ReadJson(data / "blueprints" / "db_Quest.json");
    const char* teams[] = {"Team_Ember", "Team_Slate"};
    int n = 0;
    for (auto& row : quests.as_array()) {
        Object& quest = row.as_object();
        if (quest.at("a0") != Value("FC_NeonCup")) {
            continue;
        }
        const std::string team = teams[n++ % 2];
        quest["j0"] = team;
        quest["j1"] = "Collapse2";
        quest["j2"] = "Formation_Balanced";
        quest["j3"] = "Costume_" + team.substr(5);
        quest["b"] = Engine::Json::Array{"LO_BB_1", "LO_BB_2", "LO_BB_3", "LO_BB_4", "LO_BB_5"};
    }
    E2e::Basketball::WriteJson(data / "blueprints" / "db_Quest.json", quests);
}

TEST(BasketballFightCardJourney, TheJoinedCardOpensThePreMatchTabWhosePlayStartsTheCardsGame) {
    E2e::JourneyRun run("quillfen-basketball-fight-card", 400);
    const fs::path home = run.scratch.path() / "data-home";
    const fs::path match = run.scratch.path() / "data-match";
    fs::copy(Testing::TestDevserver::DataDir(), home, fs::copy_options::recursive);
    E2e::Basketball::GiveFiveCharacters(home);
    E2e::SwitchOnFeatureGate(home, "fightcard");
    fs::copy(home, match, fs::copy_options::recursive);
    E2e::Basketball::PrepareMatchData(match, "Collapse", {"BasicAbilityIDs", "LastPlay"}, {});
    PrepareCardData(match);
    // A Wednesday of the card's week (Monday 00:00 to Sunday 22:00).
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 30) + 12h);
    const std::string player = E2e::Basketball::FirstRunOnHome(run, home, match);
    ASSERT_FALSE(player.empty());
    run.options.dataDir = match;
    Testing::TestDevserver server(run.options);
    const fs::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult card =
        run.Play(server.Url(), E2e::JourneyRun::Script("basketball-fight-card.txt"),
                 "--developer --settings '" + (match / "settings").string() + "' --screenshots '" +
                     run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(card.status, 0) << card.out;
    const auto lines = Testing::SplitLines(card.out);
    const std::size_t joined = IndexOf(lines, "fightcard join FC_NeonCup ok free");
    const std::size_t hub = IndexOf(lines, "basketball hub FC Q_FC_Neon_1 play");
    const std::size_t play = IndexOf(lines, "basketball hub play Q_FC_Neon_1");
    const std::size_t start = IndexOf(lines, "basketball start Q_FC_Neon_1 set=Collapse2 ");
    const std::size_t result = IndexOf(lines, "basketball result win ");
    const std::size_t buttons = IndexOf(lines, "basketball end buttons");
    const std::size_t next = IndexOf(lines, "basketball hub FC Q_FC_Neon_2 play");
    ASSERT_LT(next, lines.size()) << card.out;
    EXPECT_LT(joined, hub);
    EXPECT_LT(hub, play);
    EXPECT_LT(play, start) << card.out;
    EXPECT_LT(start, result);
    EXPECT_LT(result, buttons);
    EXPECT_LT(buttons, next);
    // The card's game starts in the card's context: the season's schedule is never asked for the
    // card's quest, and the arena is the quest's, not the home team's.
    std::ifstream detailed(log);
    const std::string logged((std::istreambuf_iterator<char>(detailed)), std::istreambuf_iterator<char>());
    EXPECT_EQ(logged.find("quest matchups team not found"), std::string::npos);
    const std::size_t level = IndexOf(lines, "basketball level playlist=1 uniforms=Costume_1,");
    ASSERT_LT(level, lines.size()) << card.out;
    EXPECT_TRUE(lines[level].ends_with(" home_background=0")) << lines[level];
    EXPECT_LT(start, level);
    // The card's game is no race, and no season game: no race hub, no standings, no result swap.
    EXPECT_EQ(IndexOf(lines, "screen push frontEnd_preRace"), lines.size());
    EXPECT_EQ(IndexOf(lines, "basketball standing "), lines.size());
    EXPECT_EQ(IndexOf(lines, "basketball swap "), lines.size());

    // The team is the card's lineup (the server refuses anyone else), and the win counts in the
    // card's run: its first game won, the next one open.
    const Value holdings = Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
    const Object& run0 = holdings.as_object().at("fightcard").at("FC_NeonCup").as_object();
    const auto& lineup = run0.at("loadout").as_array();
    std::size_t users = 0;
    for (const std::string& line : lines) {
        users += line.starts_with("basketball player user:");
    }
    EXPECT_EQ(users, lineup.size());
    const Object& quests = run0.at("quests").as_object();
    EXPECT_GE(quests.at("Q_FC_Neon_1").at("star").to_number<long long>(), 1);
    EXPECT_EQ(quests.at("Q_FC_Neon_1").at("played").to_number<long long>(), 1);
    EXPECT_TRUE(quests.contains("Q_FC_Neon_2"));
    for (const std::string& forbidden : E2e::ForbiddenTexts(E2e::ReadPictureRecordsFrom(log.string()))) {
        ADD_FAILURE() << forbidden;
    }
    // The layout rule on this run's own screens: the play hub and the match's end view (the
    // card's hub before them is the fight card run's).
    E2e::RunLayouts layouts = E2e::ReadPictureLayoutsFrom(log.string());
    std::erase_if(layouts.pictured, [](const std::string& picture) {
        return picture.find("playHubStandalone") == std::string::npos && picture.find("basketball") == std::string::npos;
    });
    EXPECT_FALSE(layouts.pictured.empty());
    E2e::ExpectLayoutRule(layouts);
}

} // namespace
