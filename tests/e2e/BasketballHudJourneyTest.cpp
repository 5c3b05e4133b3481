// scripts/journeys/basketball-hud.txt: the match of scripts/journeys/basketball-play.txt with the
// set's period view on, pictured as the player sees it: the quick start card with the score
// situation and the time left, the played turn's HUD (scores, game clock and period, move counter,
// the bar's caption and readout, the moment banner when there is one), a held tile's ability tip
// and the result with the clock run out, the end view with the two scores; every text of the
// pictures is one a player may read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "BasketballRunData.h"
#include "JourneyRun.h"
#include "PictureTexts.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::CountOf;
using E2e::IndexOf;
using Engine::Json::Object;
using Engine::Json::Value;

// Game 1 (set "Collapse2") is simulated whole as in the simulated run; game 2 (set "Collapse")
// is simulated to 24 s before the end and its last possession played: one move, the bar starting
// empty, no shot clock; with a period view named, the content shows that view.
void PrepareMatchData(const fs::path& data, const char* periodView = nullptr) {
    E2e::Basketball::PrepareMatchData(data, "Collapse", {"BasicAbilityIDs", "LastPlay"},
                                      {
                                          {"UseSinglePossessionGamePlay", "true"},
                                          {"KeyMomentsToPlay", "2856:Offense:24"},
                                          {"PointsPerSecond", ".030, .035"},
                                          {"UseTurnCount", "true"},
                                          {"TurnCount", "1"},
                                          {"UseShotClock", "false"},
                                          {"UseActionBarStartingPercentFromStats", "true"},
                                          {"OffenseBarStartingPercent", "0"},
                                          {"OffenseBarDeviationPercent", "0"},
                                          {"UseSimScreen", "true"}});
    if (periodView) {
        Value settings = E2e::Basketball::ReadJson(data / "settings" / "global_settings.json");
        settings.as_object()["basketball_period_view"] = periodView;
        E2e::Basketball::WriteJson(data / "settings" / "global_settings.json", settings);
    }
}

std::string After(const std::string& line, const std::string& prefix) {
    return line.substr(prefix.size());
}

// The texts of the first picture whose file name holds what.
const E2e::PictureRecord* Picture(const std::vector<E2e::PictureRecord>& records, const std::string& what) {
    for (const auto& record : records) {
        if (record.picture.find(what) != std::string::npos) {
            return &record;
        }
    }
    return nullptr;
}

bool Shows(const E2e::PictureRecord* record, const std::string& text) {
    return record && std::find(record->texts.begin(), record->texts.end(), text) != record->texts.end();
}

std::string Texts(const E2e::PictureRecord* record) {
    std::string all;
    for (const auto& text : record ? record->texts : std::vector<std::string>()) {
        all += "\"" + text + "\" ";
    }
    return all;
}

TEST(BasketballHudJourney, TheQuickStartCardTheTurnAndTheResultShowTheMatchAsItStands) {
    E2e::JourneyRun run("quillfen-basketball-hud", 300);
    const E2e::Basketball::DataCopies copies = E2e::Basketball::CopyData(run);
    const fs::path& home = copies.home;
    const fs::path& match = copies.match;
    PrepareMatchData(match);
    const std::string on = "--developer --settings '" + (match / "settings").string() + "'";
    ASSERT_FALSE(E2e::Basketball::FirstRunOnHome(run, home, match).empty());
    run.options.dataDir = match;
    Testing::TestDevserver server(run.options);
    const E2e::RunResult one = run.Play(server.Url(), E2e::JourneyRun::Script("basketball-sim.txt"), on);
    ASSERT_EQ(one.status, 0) << one.out;

    const fs::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult two =
        run.Play(server.Url(), E2e::JourneyRun::Script("basketball-hud.txt"),
                 on + " --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(two.status, 0) << two.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    const auto lines = Testing::SplitLines(two.out);
    const std::size_t view = IndexOf(lines, "basketball view quickstart ");
    const std::size_t turn = IndexOf(lines, "basketball turn 1 offense ");
    const std::size_t ability = IndexOf(lines, "basketball ability ");
    const std::size_t result = IndexOf(lines, "basketball result ");
    ASSERT_LT(result, lines.size()) << two.out;
    EXPECT_LT(view, turn) << "the card hands over to play";
    // The card names the score the simulation left and the 24 seconds of the key moment.
    std::size_t lastScore = lines.size();
    for (std::size_t i = 0; i < view; ++i) {
        if (lines[i].starts_with("basketball score ")) {
            lastScore = i;
        }
    }
    ASSERT_LT(lastScore, lines.size()) << two.out;
    const std::string scores = After(lines[lastScore], "basketball score ");
    const int user = std::stoi(scores.substr(0, scores.find('-')));
    const int opponent = std::stoi(scores.substr(scores.find('-') + 1));
    EXPECT_EQ(lines[view], "basketball view quickstart " + std::to_string(user) + "-" + std::to_string(opponent) +
                               " period 4 0:24");

    const std::vector<E2e::PictureRecord> records = E2e::ReadPictureRecordsFrom(log.string());
    const E2e::PictureRecord* card = Picture(records, "basketball-view");
    ASSERT_NE(card, nullptr) << two.out;
    const std::string situation = user == opponent ? "Tied"
                                  : user > opponent ? "Up by " + std::to_string(user - opponent)
                                                    : "Down by " + std::to_string(opponent - user);
    EXPECT_TRUE(Shows(card, situation)) << Texts(card);
    EXPECT_TRUE(Shows(card, "0:24 left")) << Texts(card);

    const E2e::PictureRecord* played = Picture(records, "basketball-turn-1");
    ASSERT_NE(played, nullptr) << two.out;
    const int points = std::stoi(E2e::ValueOf(lines[turn], "pts"));
    const std::string bar = E2e::ValueOf(lines[turn], "bar");
    const float fill = std::stof(bar.substr(0, bar.find('/')));
    const int full = std::stoi(bar.substr(bar.find('/') + 1));
    for (const std::string& text : {std::to_string(user), std::to_string(opponent), std::string("0:24"),
                                    std::string("4th"), std::string("1"), std::to_string(points) + " POINTS",
                                    std::to_string(int(fill / float(full) * 100.0f + 1e-4f)) + "%"}) {
        EXPECT_TRUE(Shows(played, text)) << text << " in " << Texts(played);
    }
    // A moment banner, when the turn has one, splits its text at the first blank.
    for (const std::string& line : lines) {
        if (!line.starts_with("basketball banner !!MATCH_MOMENT_")) {
            continue;
        }
        const std::string key = After(line, "basketball banner ");
        const std::map<std::string, std::pair<std::string, std::string>> words = {
            {"!!MATCH_MOMENT_WINNING_SHOT", {"WINNING", "SHOT"}}, {"!!MATCH_MOMENT_TYING_SHOT", {"TYING", "SHOT"}},
            {"!!MATCH_MOMENT_TAKE_THE_LEAD", {"TAKE", "THE LEAD"}}, {"!!MATCH_MOMENT_LAST_PLAY", {"LAST", "PLAY"}}};
        if (const auto found = words.find(key); found != words.end()) {
            EXPECT_TRUE(Shows(played, found->second.first) && Shows(played, found->second.second)) << Texts(played);
        }
    }

    // The result: the clock run out on the HUD, and the shot's points on the user's score. The
    // scoreboard fades out as the match ends; the end view that comes up shows the two scores.
    const bool make = lines[ability].find(" make ") != std::string::npos;
    const int finalUser = user + (make ? points : 0);
    const E2e::PictureRecord* end = Picture(records, "basketball-result");
    ASSERT_NE(end, nullptr) << two.out;
    EXPECT_TRUE(Shows(end, "0:00")) << Texts(end);
    const E2e::PictureRecord* standing = Picture(records, "basketball-end");
    ASSERT_NE(standing, nullptr) << two.out;
    for (const std::string& text : {std::to_string(finalUser), std::to_string(opponent)}) {
        EXPECT_TRUE(Shows(standing, text)) << text << " in " << Texts(standing);
    }
    std::size_t rolledOut = lines.size();
    for (std::size_t i = ability; i < lines.size(); ++i) {
        if (lines[i] == "basketball hud clock 0:00") {
            rolledOut = i;
        }
    }
    EXPECT_LT(rolledOut, lines.size()) << "the clock rolls out after the shot";
    EXPECT_TRUE(Shows(end, "0")) << "the move counter counted the move: " << Texts(end);
    for (const std::string& forbidden : E2e::ForbiddenTexts(records)) {
        ADD_FAILURE() << forbidden;
    }

    // The pause button opens the pause menu while the turn waits for its move; resumed, the move
    // is played, and every gem it cleared landed on the bar, which shone.
    const std::size_t grid = IndexOf(lines, "board basketball grid turn=0");
    const std::size_t pause = IndexOf(lines, "race pause");
    const std::size_t move = IndexOf(lines, "board basketball move 1 ");
    const std::size_t flights = IndexOf(lines, "basketball flights move 1 ");
    EXPECT_LT(grid, pause) << two.out;
    EXPECT_LT(pause, move);
    // Before it, a held character tile shows its ability's tip with the charge the line names.
    const std::size_t tip = IndexOf(lines, "basketball tip ");
    ASSERT_LT(tip, lines.size()) << two.out;
    EXPECT_LT(grid, tip);
    EXPECT_LT(tip, pause);
    const std::string tipLine = After(lines[tip], "basketball tip ");
    std::string charge = tipLine.substr(tipLine.find(' ') + 1);
    charge = charge.substr(0, charge.find(' '));
    if (const auto slash = charge.find('/'); slash != std::string::npos) {
        charge = charge.substr(0, slash) + " / " + charge.substr(slash + 1);
    }
    const E2e::PictureRecord* tipPicture = Picture(records, "basketball-tip");
    ASSERT_NE(tipPicture, nullptr) << two.out;
    EXPECT_TRUE(Shows(tipPicture, charge)) << charge << " in " << Texts(tipPicture);
    ASSERT_LT(flights, lines.size()) << two.out;
    EXPECT_LT(move, flights);
    EXPECT_EQ(E2e::ValueOf(lines[flights], "bar"), E2e::ValueOf(lines[move], "cleared")) << lines[flights];
    EXPECT_EQ(E2e::ValueOf(lines[flights], "shine"), "1") << lines[flights];
    EXPECT_GE(std::stoi(E2e::ValueOf(lines[flights], "tiles")), 0) << lines[flights];

    // Again on the same board, with a tap on the green group in row 5 (the colour of user players):
    // its gems also land on those players' tiles.
    const fs::path green = E2e::ScriptWith(run.scratch.path(), "basketball-hud.txt", {{"cell 3 2", "cell 5 5"}});
    const E2e::RunResult three = run.Play(server.Url(), green, on);
    ASSERT_EQ(three.status, 0) << three.out;
    const auto again = Testing::SplitLines(three.out);
    EXPECT_EQ(again[IndexOf(again, "board basketball grid turn=0")], lines[grid]) << "the same board";
    const std::size_t greenMove = IndexOf(again, "board basketball move 1 ");
    const std::size_t greenFlights = IndexOf(again, "basketball flights move 1 ");
    ASSERT_LT(greenFlights, again.size()) << three.out;
    EXPECT_EQ(E2e::ValueOf(again[greenFlights], "bar"), E2e::ValueOf(again[greenMove], "cleared"));
    EXPECT_GE(std::stoi(E2e::ValueOf(again[greenFlights], "tiles")), 1) << again[greenFlights];
    EXPECT_EQ(E2e::ValueOf(again[greenFlights], "shine"), "1");
}

// The same match with the content's start view: the view shows the score the simulation left
// with its three buttons, and its continue hands over to play.
TEST(BasketballHudJourney, WithTheStartViewItsContinueHandsOverToPlay) {
    E2e::JourneyRun run("quillfen-basketball-period-view", 300);
    const E2e::Basketball::DataCopies copies = E2e::Basketball::CopyData(run);
    const fs::path& home = copies.home;
    const fs::path& match = copies.match;
    PrepareMatchData(match, "start");
    const std::string on = "--developer --settings '" + (match / "settings").string() + "'";
    ASSERT_FALSE(E2e::Basketball::FirstRunOnHome(run, home, match).empty());
    run.options.dataDir = match;
    Testing::TestDevserver server(run.options);
    const E2e::RunResult one = run.Play(server.Url(), E2e::JourneyRun::Script("basketball-sim.txt"), on);
    ASSERT_EQ(one.status, 0) << one.out;
    const E2e::RunResult two =
        run.Play(server.Url(), E2e::JourneyRun::Script("basketball-period-view.txt"), on);
    ASSERT_EQ(two.status, 0) << two.out;
    const auto lines = Testing::SplitLines(two.out);
    const std::size_t view = IndexOf(lines, "basketball view start ");
    const std::size_t buttons = IndexOf(lines, "basketball view start buttons ");
    const std::size_t turn = IndexOf(lines, "basketball turn 1 offense ");
    ASSERT_LT(turn, lines.size()) << two.out;
    EXPECT_TRUE(lines[view].ends_with(" period 4 0:24")) << lines[view];
    EXPECT_EQ(lines[buttons], "basketball view start buttons continue,forfeit,sim");
    EXPECT_LT(view, buttons);
    EXPECT_LT(buttons, turn);
    EXPECT_EQ(CountOf(lines, "basketball view quickstart "), 0u);
}

// With the content's simulation view, giving up on it leaves the match for the front end without
// a result: nothing is reported to the server.
TEST(BasketballHudJourney, GivingUpOnTheSimulationViewLeavesWithoutAResult) {
    E2e::JourneyRun run("quillfen-basketball-sim-view", 300);
    const E2e::Basketball::DataCopies copies = E2e::Basketball::CopyData(run);
    PrepareMatchData(copies.match, "simulation");
    const std::string on = "--developer --settings '" + (copies.match / "settings").string() + "'";
    ASSERT_FALSE(E2e::Basketball::FirstRunOnHome(run, copies.home, copies.match).empty());
    run.options.dataDir = copies.match;
    Testing::TestDevserver server(run.options);
    const E2e::RunResult one = run.Play(server.Url(), E2e::JourneyRun::Script("basketball-sim.txt"), on);
    ASSERT_EQ(one.status, 0) << one.out;
    const fs::path script = run.scratch.path() / "give-up.txt";
    std::ofstream(script) << "until \"session READY\" 90\nmode \"basketball Q_BB_02\"\n"
                             "until \"basketball view simulation buttons \" 90\ntap object \"ButtonForfeit\"\n"
                             "until \"scene FrontEndScene\" 60\nwait 2\nunlocked\n";
    const E2e::RunResult gaveUp = run.Play(server.Url(), script, on);
    ASSERT_EQ(gaveUp.status, 0) << gaveUp.out;
    const auto lines = Testing::SplitLines(gaveUp.out);
    const std::size_t view = IndexOf(lines, "basketball view simulation ");
    const std::size_t buttons = IndexOf(lines, "basketball view simulation buttons ");
    const std::size_t forfeit = IndexOf(lines, "basketball forfeit");
    ASSERT_LT(forfeit, lines.size()) << gaveUp.out;
    EXPECT_LT(view, buttons);
    EXPECT_EQ(lines[buttons], "basketball view simulation buttons continue,forfeit,sim");
    EXPECT_LT(buttons, forfeit);
    std::size_t ended = lines.size();
    for (std::size_t i = forfeit; i < lines.size(); ++i) {
        if (lines[i].starts_with("request qf_match/match/end_match/")) {
            ended = i;
        }
    }
    EXPECT_EQ(ended, lines.size()) << "no result after giving up";
    EXPECT_TRUE(std::find(lines.begin() + std::ptrdiff_t(forfeit), lines.end(), "scene FrontEndScene") != lines.end());
}

} // namespace
