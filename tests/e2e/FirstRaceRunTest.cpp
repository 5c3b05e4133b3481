// A new player's first run in the client program against a development server: the first-run race
// is entered from the connect screen, driven by a script, won, and ended on the server.
#include <gtest/gtest.h>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "PictureLayouts.h"
#include "support/TestDevserver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The first race's tutorial pauses it at each of its steps until the player taps on; it takes the
// start and the first two curves green itself.
constexpr const char* kTutorialStart = R"(until "tutorial state Race1_LearnControls" 60
tap "Tap to continue"
until "tutorial state Race1_StartTap" 30
tap "Tap to continue"
until "tutorial state Race1_Tap" 30
tap "Tap to continue"
)";
constexpr const char* kTutorialSlime = R"(until "tutorial state Race1_Slime" 120
tap "Tap to continue"
)";
constexpr const char* kTutorialCurves = R"(until "tutorial state Race1_CorneringStart" 60
tap "Tap to continue"
until "tutorial state Race1_CorneringEnd" 30
tap "Tap to continue"
until "tutorial state QTETapGreen" 60
tap "Tap to continue"
)";
// The track's last two curves and its jump, each taken green.
constexpr const char* kLaterGreen = "qte green\nqte green\nqte green\n";
// The same left untapped: each miss opens its tip.
constexpr const char* kLaterMissed = R"(until "tutorial state ConditionalQTE_Miss1" 60
tap "Tap to continue"
until "tutorial state ConditionalQTE_Miss2" 60
tap "Tap to continue"
until "tutorial state QTETapMiss" 60
tap "Tap to continue"
)";
constexpr const char* kTutorialFinish = R"(until "tutorial state Race1_Finish" 30
tap "Tap to continue"
)";
// The whole race's taps, up to its result.
const std::string kRaceGreen = std::string(kTutorialStart) + kTutorialSlime + kTutorialCurves + kLaterGreen;

class FirstRaceRun : public ::testing::Test {
protected:
    FirstRaceRun() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillfen-e2e-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            scratch = pattern;
        }
    }
    ~FirstRaceRun() override {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    // A fresh device each run, against a fresh player; steps run once the race has its start.
    E2e::RunResult Play(const std::string& steps, int seed, const char* later = kLaterGreen,
                        const std::string& options = "") {
        const auto home = scratch / ("home" + std::to_string(++runs));
        const auto file = scratch / ("steps" + std::to_string(runs) + ".txt");
        std::ofstream(file) << kTutorialStart << steps << kTutorialSlime << kTutorialCurves << later
                            << "until \"request qf_match/match/end_match/\" 120\n";
        return E2e::RunQuillfen("--server " + server.Url() + " --home '" + home.string() +
                                "' --fast --seed " + std::to_string(seed) + " --script '" + file.string() +
                                "'" + options);
    }
    static std::vector<std::string> RaceLines(const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("race ")) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    static std::string Line(const std::vector<std::string>& lines, const std::string& prefix) {
        for (const auto& line : lines) {
            if (line.starts_with(prefix)) {
                return line;
            }
        }
        return {};
    }

    std::filesystem::path scratch;
    int runs = 0;
    Testing::TestDevserver server;
};

TEST_F(FirstRaceRun, TheFirstRaceIsWonWithItsOwnScoreAndReplaysTheSame) {
    ASSERT_FALSE(scratch.empty());
    const E2e::RunResult green = Play("", 11);
    const E2e::RunResult none = Play("", 11, kLaterMissed);
    const E2e::RunResult again = Play("", 11);
    for (const E2e::RunResult* r : {&green, &none, &again}) {
        ASSERT_EQ(r->status, 0) << r->out;
        const std::string& out = r->out;
        const auto at = [&](const char* line) { return out.find(line); };
        ASSERT_NE(at("session READY"), std::string::npos);
        EXPECT_LT(at("session READY"), at("race entry mode=pve "));
        EXPECT_LT(at("race entry mode=pve "), at("scene BattleScene"));
        EXPECT_LT(at("scene BattleScene"), at("race phase Racing"));
        EXPECT_LT(at("race phase Racing"), at("race result win "));
        EXPECT_LT(at("race result win "), at("request qf_match/match/end_match/"));
        EXPECT_EQ(at("Invalid tutorial ID"), std::string::npos) << out;
    }
    const auto greenLines = RaceLines(green.out), noneLines = RaceLines(none.out);
    EXPECT_NE(Line(greenLines, "race qte Gas Success_Green"), "");
    EXPECT_NE(Line(noneLines, "race qte Gas Success_Green"), "");
    EXPECT_EQ(Line(greenLines, "race qte Turn Fail_TooLate"), "");
    EXPECT_NE(Line(noneLines, "race qte Turn Fail_TooLate"), "");
    // The green QTEs score; the timed-out ones do not.
    const auto score = [](const std::string& result) {
        const auto at = result.find(" score=");
        return at == std::string::npos ? std::string() : result.substr(at, result.find(' ', at + 1) - at);
    };
    EXPECT_NE(score(Line(greenLines, "race result win ")), "");
    EXPECT_NE(score(Line(greenLines, "race result win ")), score(Line(noneLines, "race result win ")));
    EXPECT_EQ(greenLines, RaceLines(again.out));
}

// Every kart is heard, marks the track and animates its driver; with all of that switched off
// the race runs line for line the same.
TEST_F(FirstRaceRun, TheKartsArePresentedAndSwitchingThatOffChangesNoRaceLine) {
    ASSERT_FALSE(scratch.empty());
    const E2e::RunResult on = Play("", 11);
    const E2e::RunResult off = Play("", 11, kLaterGreen, " --no-presentation");
    ASSERT_EQ(on.status, 0) << on.out;
    ASSERT_EQ(off.status, 0) << off.out;
    auto onLines = RaceLines(on.out), offLines = RaceLines(off.out);
    // "race presentation kart 0 sounds=<n> tracks=<n> driver=<n>", each count above 0.
    const std::string kart0 = Line(onLines, "race presentation kart 0 ");
    ASSERT_NE(kart0, "") << on.out;
    for (const char* key : {" sounds=", " tracks=", " driver="}) {
        const auto at = kart0.find(key);
        ASSERT_NE(at, std::string::npos) << kart0;
        EXPECT_GT(std::atoi(kart0.c_str() + at + std::strlen(key)), 0) << kart0;
    }
    EXPECT_EQ(Line(offLines, "race presentation kart 0 "), "race presentation kart 0 sounds=0 tracks=0 driver=0");
    const auto presentation = [](const std::string& line) { return line.starts_with("race presentation "); };
    std::erase_if(onLines, presentation);
    std::erase_if(offLines, presentation);
    EXPECT_EQ(onLines, offLines);
}

// The race's HUD is pictured at each phase of the race.
TEST_F(FirstRaceRun, TheHudIsPicturedAtEachPhase) {
    ASSERT_FALSE(scratch.empty());
    const auto shots = scratch / "shots";
    const auto file = scratch / "hud.txt";
    std::ofstream(file) << kRaceGreen << "until \"race result win \" 120\n";
    const E2e::RunResult run = E2e::RunQuillfen(
        "--server " + server.Url() + " --home '" + (scratch / "hudhome").string() +
        "' --fast --seed 5 --screenshots '" + shots.string() + "' --script '" + file.string() + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayouts(run.out));
    std::vector<std::string> phases;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) {
        const std::string name = entry.path().filename().string();
        if (const auto at = name.find("-race-"); at != std::string::npos) {
            phases.push_back(name.substr(at + 6, name.size() - at - 6 - 4));
        }
    }
    std::sort(phases.begin(), phases.end());
    EXPECT_EQ(phases,
              (std::vector<std::string>{"CinematicIntro", "Countdown", "RaceOver", "Racing", "WaitForGas"}));
}

// The first race hands over to the finish screen, whose continue button leads to the front end
// with the input free again.
TEST_F(FirstRaceRun, TheFinishScreenShowsTheResultAndContinuesToTheFrontEnd) {
    ASSERT_FALSE(scratch.empty());
    const E2e::RunResult run = E2e::RunScript(server.Url(), scratch, kRaceGreen + R"(until "race result win " 120
)" + kTutorialFinish + R"(until "finish xp " 60
wait 15
tap "Continue >"
until "finish continue" 2
until "scene FrontEndScene" 60
unlocked
)");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string& out = run.out;
    const auto at = [&](const char* line) { return out.find(line); };
    ASSERT_NE(at("finish xp "), std::string::npos) << out;
    // The starter racer's own XP before the race, and the first race's racer XP after it.
    EXPECT_NE(at("finish xp 300->350 level 3->3\n"), std::string::npos) << out;
    EXPECT_LT(at("race result win "), at("request qf_match/match/end_match/"));
    EXPECT_LT(at("request qf_match/match/end_match/"), at("finish xp "));
    EXPECT_LT(at("finish xp "), at("finish continue"));
    EXPECT_LT(at("finish continue"), out.rfind("scene FrontEndScene"));
}

// A pause in the middle of the race stops it where it is: resumed, it runs to the same result as
// a race never paused.
TEST_F(FirstRaceRun, APauseMidRaceChangesNothingOfTheRace) {
    ASSERT_FALSE(scratch.empty());
    const E2e::RunResult plain = Play("", 5);
    const E2e::RunResult paused = Play(R"(until "race phase Racing" 60
pause
wait 1
tap "Resume"
)",
                                       5);
    ASSERT_EQ(plain.status, 0) << plain.out;
    ASSERT_EQ(paused.status, 0) << paused.out;
    auto lines = RaceLines(paused.out);
    ASSERT_EQ(std::count(lines.begin(), lines.end(), "race pause"), 1) << paused.out;
    std::erase(lines, "race pause");
    EXPECT_EQ(lines, RaceLines(plain.out));
}

} // namespace
