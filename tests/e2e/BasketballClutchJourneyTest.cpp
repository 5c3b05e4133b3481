// scripts/journeys/basketball-clutch.txt: a season game simulated from its points plan to 80-81
// with 24 s left, then the user's last possession starts with a full bar, the last-play shot is
// certain and wins the game by its points, and the devserver stores that result with 3 stars. On
// the court: both teams' models on their spots, the shot's play with its markers on time, and
// the victory scene whose fade-out brings the end view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "BasketballRunData.h"
#include "JourneyRun.h"
#include "PictureTexts.h"
#include "devserver/CampaignRecord.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::IndexOf;
using Engine::Json::Object;
using Engine::Json::Value;

// Set "Collapse2" (game 1's) becomes a plan of 80 against 81 points with only the last 24 s of
// period 4 played: three moves, a full bar from the start, last-play shots of their own rows;
// every defender has 40 health, so the full bar is 40.
void PrepareMatchData(const fs::path& data) {
    E2e::Basketball::PrepareMatchData(data, "Collapse2", {"BasicAbilityIDs"}, E2e::Basketball::LastPossessionParams(1));
    E2e::Basketball::AddCertainLastShots(data);
}

TEST(BasketballClutchJourney, AFullBarOnTheLastPossessionTakesTheCertainShotThatWinsTheGame) {
    E2e::JourneyRun run("quillfen-basketball-clutch", 300);
    const E2e::Basketball::DataCopies copies = E2e::Basketball::CopyData(run);
    const fs::path& home = copies.home;
    const fs::path& match = copies.match;
    PrepareMatchData(match);

    const std::string player = E2e::Basketball::FirstRunOnHome(run, home, match);
    ASSERT_FALSE(player.empty());
    run.options.dataDir = match;
    Testing::TestDevserver server(run.options);
    const fs::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult one =
        run.Play(server.Url(), E2e::JourneyRun::Script("basketball-clutch.txt"),
                 "--developer --settings '" + (match / "settings").string() + "' --screenshots '" +
                     run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(one.status, 0) << one.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    const auto lines = Testing::SplitLines(one.out);
    const std::size_t score = IndexOf(lines, "basketball score 80-81 period 4");
    const std::size_t turn = IndexOf(lines, "basketball turn 1 offense shooter=user:");
    const std::size_t ability = IndexOf(lines, "basketball ability BarClutch");
    const std::size_t clock = IndexOf(lines, "basketball clock 4 0");
    const std::size_t result = IndexOf(lines, "basketball result ");
    const std::size_t end = IndexOf(lines, "board basketball end ");
    ASSERT_LT(end, lines.size()) << one.out;
    EXPECT_LT(score, turn) << one.out;
    EXPECT_LT(turn, ability);
    EXPECT_LT(ability, clock);
    EXPECT_LT(clock, result);
    EXPECT_LT(result, end);
    ASSERT_LT(turn, lines.size()) << one.out;
    const int points = std::stoi(E2e::ValueOf(lines[turn], "pts"));
    ASSERT_TRUE(points == 2 || points == 3) << lines[turn];
    EXPECT_EQ(E2e::ValueOf(lines[turn], "moment"), "playerCouldWinGame");
    EXPECT_EQ(E2e::ValueOf(lines[turn], "moves"), "3");
    EXPECT_EQ(E2e::ValueOf(lines[turn], "seconds"), "8") << "24 s over three moves";
    EXPECT_EQ(E2e::ValueOf(lines[turn], "bar"), "40/40");
    const std::string shooter = E2e::ValueOf(lines[turn], "shooter");
    ASSERT_LT(ability, lines.size()) << one.out;
    EXPECT_EQ(lines[ability].substr(0, lines[ability].find(" roll=")),
              "basketball ability BarClutch" + std::to_string(points) + " " + shooter + " chance=1.000");
    EXPECT_TRUE(lines[ability].ends_with(" make pts=" + std::to_string(points))) << lines[ability];
    // The shot's play on the court, its score moment, the home crowd, then the victory scene of a
    // game the user could win on this play.
    const std::string clutch = "Clutch" + std::to_string(points);
    const std::size_t play = IndexOf(lines, "basketball play " + clutch + " " + clutch + "_Suc_Off_v0 success=1 side=user");
    const std::size_t marker = IndexOf(lines, "basketball marker score " + clutch + "_Suc_Off_v0");
    const std::size_t crowd = IndexOf(lines, "basketball crowd Cheer");
    const std::size_t victory = IndexOf(lines, "basketball play Victory_HE ");
    EXPECT_LT(ability, play) << one.out;
    EXPECT_LT(play, marker);
    EXPECT_LT(marker, result);
    EXPECT_LT(ability, crowd);
    // The clutch shot dresses the court: its effect markers switch the court's effects on.
    for (const char* effect :
         {"VFXPostProcessingMarker", "VFXBallTrail", "VFXShootEffects", "VFXSpotLights"}) {
        const std::size_t on = IndexOf(lines, std::string("basketball vfx ") + effect + " on");
        EXPECT_LT(play, on) << effect << "\n" << one.out;
        EXPECT_LT(on, marker) << effect;
    }
    EXPECT_LT(result, victory) << one.out;
    // The court: both teams' models, the user's players on their layout's spots (x × 15.24,
    // y × 14.325 of "Formation_Balanced") and each defender on its attacker's.
    EXPECT_LT(IndexOf(lines, "basketball court ready hoops=2 detectors=2 targets=2 models=5+5"), lines.size()) << one.out;
    const char* spots[] = {"4.572 2.865", "10.668 2.865", "7.620 6.446", "2.286 10.744", "12.954 10.744"};
    for (int i = 0; i < 5; ++i) {
        const std::size_t place = IndexOf(lines, "basketball place user:" + std::to_string(i) + " " + spots[i]);
        EXPECT_LT(place, turn) << i;
        EXPECT_LT(IndexOf(lines, "basketball place opponent:" + std::to_string(i) + " " + spots[i]), turn) << i;
    }
    // The shot's markers on time (within a frame), the score after its score marker, the victory
    // scene's fade-out bringing the end view.
    const auto at = [&lines](std::size_t i) { return std::stod(lines[i].substr(lines[i].rfind("t=") + 2)); };
    ASSERT_LT(marker, lines.size());
    EXPECT_NEAR(at(marker), 1.2, 1.0 / 60);
    const std::size_t fade = IndexOf(lines, "basketball marker fadeout " + clutch + "_Suc_Off_v0");
    ASSERT_LT(fade, lines.size());
    EXPECT_NEAR(at(fade), 1.6, 1.0 / 60);
    const std::size_t scored = IndexOf(lines, "basketball score " + std::to_string(80 + points) + "-81 period 4");
    EXPECT_LT(marker, scored);
    const std::size_t victoryFade = IndexOf(lines, "basketball marker fadeout Victory_HE_v0");
    const std::size_t endView = IndexOf(lines, "basketball end view " + std::to_string(80 + points) + "-81");
    ASSERT_LT(victoryFade, lines.size()) << one.out;
    EXPECT_NEAR(at(victoryFade), 2.5, 1.0 / 60);
    EXPECT_LT(victory, victoryFade);
    EXPECT_LT(victoryFade, endView);
    EXPECT_LT(result, crowd) << "the home crowd cheers its win";
    const int user = 80 + points;
    EXPECT_EQ(lines[result], "basketball result win " + std::to_string(user) + "-81 played=1");
    EXPECT_EQ(lines[end], "board basketball end win score=" + std::to_string(user) + " stars=3");
    // Loading: the match music and both teams' uniforms, in the home team's arena of a season game.
    const std::size_t level = IndexOf(lines, "basketball level ");
    ASSERT_LT(level, lines.size()) << one.out;
    EXPECT_EQ(lines[level], "basketball level playlist=1 uniforms=Costume_1,Costume_Fen home_background=1");
    EXPECT_LT(level, IndexOf(lines, "basketball period 1 start"));
    // The possession starts its pieces' turns afresh before its shot.
    const std::size_t reset = IndexOf(lines, "board basketball turns reset blocks=");
    ASSERT_LT(reset, lines.size()) << one.out;
    EXPECT_LT(turn, reset);
    EXPECT_LT(reset, ability);
    const int blocks = std::stoi(lines[reset].substr(lines[reset].rfind('=') + 1));
    EXPECT_GE(blocks, 1);
    EXPECT_LE(blocks, 81);

    const Object record = Devserver::Campaign::Load(server.Store(), run.options, player);
    const auto& quest = record.at("difficulties").at("0").at("BB_Season").at("quests").at("Q_BB_01").as_object();
    EXPECT_EQ(quest.at("stats"), (Object{{"playerScore", user}, {"opponentScore", 81}}));
    EXPECT_EQ(quest.at("stars"), Value(3));
    // Every picture of the run passes the text rule (no keys, ids or raw amounts on screen).
    for (const std::string& forbidden : E2e::ForbiddenTexts(E2e::ReadPictureRecordsFrom(log.string()))) {
        ADD_FAILURE() << forbidden;
    }
}

} // namespace
