// scripts/journeys/basketball-season.txt, basketball-season-tie.txt and basketball-season-screen.txt
// on a season of their own: game 1 won 82-81 moves the player from second to first in its
// conference, game 2 tied at the buzzer is a defeat and moves it back; the season screen then
// lists both results, the next game and the wins-required notice, and the player's conference;
// the lost game's replay opens the play hub on it, titled by the season's league, the hub's play
// starts its match, and back in the front end the hub replays the stored result and closes; the
// prototype's mock-up then opens on its menu and its map unlocks a level per tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BasketballRunData.h"
#include "JourneyRun.h"
#include "PictureLayouts.h"
#include "PictureTexts.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::IndexOf;

// The season of its own: Harbour beats Fen and Ember beats Harbour before the player's first game,
// away at Fen; then Slate beats Fen; the player hosts Harbour in game 2 and Slate in game 3 (Ember
// and Slate play in the other conference). Game 1 (set "Collapse2") comes to its last possession
// at 80-81 and game 2 (set "Collapse") at 80-83, both with a full bar and a certain last shot.
void PrepareMatchData(const fs::path& data) {
    E2e::Basketball::PrepareMatchData(data, "Collapse2", {"BasicAbilityIDs"}, E2e::Basketball::LastPossessionParams(1));
    E2e::Basketball::RewriteParamSet(data, "Collapse", {"BasicAbilityIDs"}, E2e::Basketball::LastPossessionParams(3));
    E2e::Basketball::AddCertainLastShots(data);
    struct Game {
        const char* home;
        const char* away;
        bool final; // decided by its "w" (the home team wins), not by the season's draw
    };
    const Game games[] = {{"Team_Harbour", "Team_Fen", true},  {"Team_Ember", "Team_Harbour", true},
                          {"Team_Fen", "Team_Quill", false},   {"Team_Slate", "Team_Fen", true},
                          {"Team_Quill", "Team_Harbour", false}, {"Team_Quill", "Team_Slate", false}};
    Engine::Json::Array rows;
    int order = 0;
    for (const Game& game : games) {
        ++order;
        rows.push_back(Engine::Json::Object{
            {"id", "BB_G" + std::to_string(order)},
            {"lid", "BB_Season"},
            {"o", order},
            {"w", 0},
            {"f", game.final},
            {"t", Engine::Json::Array{Engine::Json::Object{{"id", game.home}, {"loi", 0}},
                                      Engine::Json::Object{{"id", game.away}, {"loi", 0}}}}});
    }
    E2e::Basketball::WriteJson(data / "blueprints" / "db_QuestTeamMatchups.json", rows);
}

std::string LineOf(const std::vector<std::string>& lines, const std::string& prefix) {
    const std::size_t at = IndexOf(lines, prefix);
    return at < lines.size() ? lines[at] : std::string();
}

// The texts of the last end-view picture of a run's detailed log.
std::vector<std::string> EndPictureTexts(const fs::path& log) {
    std::vector<std::string> texts;
    for (const E2e::PictureRecord& record : E2e::ReadPictureRecordsFrom(log.string())) {
        if (record.picture.find("basketball-end") != std::string::npos) {
            texts = record.texts;
        }
    }
    return texts;
}

bool Shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

void ExpectPicturesKeepTheRules(const fs::path& log) {
    for (const std::string& forbidden : E2e::ForbiddenTexts(E2e::ReadPictureRecordsFrom(log.string()))) {
        ADD_FAILURE() << forbidden;
    }
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
}

TEST(BasketballSeasonScreenJourney, AWonAndALostGameMoveThePlayerInItsConferenceAndTheSeasonScreenShowsThem) {
    E2e::JourneyRun run("quillfen-basketball-season-screen", 500);
    const E2e::Basketball::DataCopies copies = E2e::Basketball::CopyData(run);
    const fs::path& home = copies.home;
    const fs::path& match = copies.match;
    PrepareMatchData(match);
    const std::string on = "--developer --settings '" + (match / "settings").string() + "'";
    const auto pictured = [&run, &on](const std::string& name) {
        return on + " --screenshots '" + (run.pictures / name).string() + "' --log '" +
               (run.scratch.path() / (name + ".log")).string() + "'";
    };
    const std::string player = E2e::Basketball::FirstRunOnHome(run, home, match);
    ASSERT_FALSE(player.empty());
    run.options.dataDir = match;
    Testing::TestDevserver server(run.options);

    // Game 1, away at Fen from 80-81: the first shooter of the turn order stands in a two-point
    // slot, the certain shot wins 82-81. Before it Harbour (1-1) leads the conference over the
    // player (0-0); the win passes it.
    const E2e::RunResult won = run.Play(server.Url(), E2e::JourneyRun::Script("basketball-season.txt"), pictured("game1"));
    ASSERT_EQ(won.status, 0) << won.out;
    const auto wonLines = Testing::SplitLines(won.out);
    const std::string firstTurn = LineOf(wonLines, "basketball turn 1 offense ");
    EXPECT_EQ(E2e::ValueOf(firstTurn, "pts"), "2") << firstTurn;
    EXPECT_EQ(E2e::ValueOf(firstTurn, "moment"), "playerCouldWinGame") << firstTurn;
    EXPECT_EQ(LineOf(wonLines, "basketball result "), "basketball result win 82-81 played=1") << won.out;
    // The devserver's rule of the quest: its rank XP and its base soft currency.
    const Engine::Json::Value rules = E2e::Basketball::ReadJson(match / "devserver" / "match" / "rules.json");
    const auto& rule = rules.as_object().at("quests").at("Q_BB_01").as_object();
    const auto& base = rule.at("base").as_array().at(0).as_object();
    ASSERT_EQ(base.at("item_id"), Engine::Json::Value("SoftCurrency"));
    EXPECT_EQ(LineOf(wonLines, "basketball end rewards "),
              "basketball end rewards xp=" + std::to_string(rule.at("xp").to_number<long long>()) +
                  " SoftCurrency:" + std::to_string(base.at("amount").to_number<long long>()));
    EXPECT_EQ(LineOf(wonLines, "basketball standing "), "basketball standing Team_Quill 2->1") << won.out;
    const std::vector<std::string> victory = EndPictureTexts(run.scratch.path() / "game1.log");
    EXPECT_TRUE(Shows(victory, "VICTORY") && Shows(victory, "82") && Shows(victory, "81"))
        << ::testing::PrintToString(victory);
    ExpectPicturesKeepTheRules(run.scratch.path() / "game1.log");

    // Game 2 at home to Harbour from 80-83: the shot moves to the first three-point slot after the
    // shooter, it ties the game and a tie is a defeat; Harbour (2-1) passes the player (1-1) again.
    const E2e::RunResult lost = run.Play(server.Url(), E2e::JourneyRun::Script("basketball-season-tie.txt"), pictured("game2"));
    ASSERT_EQ(lost.status, 0) << lost.out;
    const auto lostLines = Testing::SplitLines(lost.out);
    const std::string tyingTurn = LineOf(lostLines, "basketball turn 1 offense ");
    EXPECT_EQ(E2e::ValueOf(tyingTurn, "pts"), "3") << tyingTurn;
    EXPECT_EQ(E2e::ValueOf(tyingTurn, "moment"), "playerCouldTieGame") << tyingTurn;
    EXPECT_NE(E2e::ValueOf(tyingTurn, "shooter"), E2e::ValueOf(firstTurn, "shooter")) << "the three-point switch";
    EXPECT_EQ(LineOf(lostLines, "basketball result "), "basketball result lose 83-83 played=1") << lost.out;
    EXPECT_EQ(IndexOf(lostLines, "basketball end rewards "), lostLines.size()) << "no rewards after a defeat";
    EXPECT_EQ(LineOf(lostLines, "basketball standing "), "basketball standing Team_Quill 1->2") << lost.out;
    const std::vector<std::string> defeat = EndPictureTexts(run.scratch.path() / "game2.log");
    EXPECT_TRUE(Shows(defeat, "DEFEAT") && Shows(defeat, "83")) << ::testing::PrintToString(defeat);
    ExpectPicturesKeepTheRules(run.scratch.path() / "game2.log");

    // The other teams' results of the season are drawn once and kept in the player's save.
    const auto winnerBits = [&server, &player] {
        const std::string saved = server.Store().Get("client_data:" + player).value_or("");
        const std::size_t at = saved.find("\"BB_Season\":", saved.find("WinnerBits"));
        return at == std::string::npos ? std::string() : saved.substr(at, saved.find_first_of(",}", at) - at);
    };
    const std::string bits = winnerBits();
    ASSERT_FALSE(bits.empty());
    EXPECT_NE(bits, "\"BB_Season\":0");

    const E2e::RunResult screen =
        run.Play(server.Url(), E2e::JourneyRun::Script("basketball-season-screen.txt"), pictured("screen"));
    ASSERT_EQ(screen.status, 0) << screen.out;
    const auto lines = Testing::SplitLines(screen.out);
    EXPECT_EQ(LineOf(lines, "basketball calendar Q_BB_01 "), "basketball calendar Q_BB_01 W 82-81") << screen.out;
    EXPECT_EQ(LineOf(lines, "basketball calendar Q_BB_02 "), "basketball calendar Q_BB_02 L 83-83");
    EXPECT_EQ(LineOf(lines, "basketball calendar notice "), "basketball calendar notice 1");
    EXPECT_EQ(LineOf(lines, "basketball calendar Q_BB_03 "), "basketball calendar Q_BB_03 next -");
    // The standings count the player's games up to its next unplayed game: the lost one is not
    // counted yet, so the player stands 1-0 and Harbour 1-1.
    EXPECT_EQ(LineOf(lines, "basketball standings Western "),
              "basketball standings Western 1:Team_Quill:1-0 2:Team_Harbour:1-1 3:Team_Fen:0-3");
    const std::size_t hub = IndexOf(lines, "basketball hub PVE Q_BB_02 play");
    const std::size_t start = IndexOf(lines, "basketball start Q_BB_02");
    const std::size_t swap = IndexOf(lines, "basketball swap Q_BB_02 ");
    const std::size_t closes = IndexOf(lines, "basketball hub closes");
    ASSERT_LT(closes, lines.size()) << screen.out;
    EXPECT_LT(hub, start);
    EXPECT_LT(start, swap);
    EXPECT_LT(swap, closes);
    EXPECT_EQ(lines[swap], "basketball swap Q_BB_02 lose 83-83");
    // The hub of a season game is titled by the season's league.
    const std::size_t titled = IndexOf(lines, "title \"HARBOUR HOOPS SEASON\"");
    EXPECT_LT(titled, start) << screen.out;
    EXPECT_EQ(winnerBits(), bits) << "the same draw after the replay";
    // The mock-up's map: the first level open, one more after the unlock tap.
    const std::size_t first = IndexOf(lines, "basketball mockup map unlocked=1");
    EXPECT_LT(closes, first);
    EXPECT_LT(first, IndexOf(lines, "basketball mockup map unlocked=2"));
    ExpectPicturesKeepTheRules(run.scratch.path() / "screen.log");
}

} // namespace
