// A new player's whole first run in the client program, driven by the repository's journey script:
// the first race taught and won, the home's first-run steps, the mode select. The same device then
// comes back as a returning player, who meets no tutorial, and picks a public name on the way to
// PVP: every bad name gets its notice, one another account holds is refused, a free one is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "devserver/FeatureRoutes.h"
#include "support/ScriptedDevice.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

class FirstRunJourney : public ::testing::Test {
protected:
    FirstRunJourney()
        : scratch("quillfen-first-run"), data(CopyData(scratch.path())), server(Options(data)) {}

    static fs::path CopyData(const fs::path& scratch) {
        const fs::path copy = scratch / "data";
        fs::copy(Testing::TestDevserver::DataDir(), copy, fs::copy_options::recursive);
        return copy;
    }
    static Devserver::ServerOptions Options(const fs::path& data) {
        auto options = Testing::TestDevserver::DefaultOptions();
        options.dataDir = data.string();
        return options;
    }
    // One run of the program on the test's device, through a script file.
    E2e::RunResult Play(const fs::path& script) {
        return E2e::RunQuillfen("--server " + server.Url() + " --home '" + (scratch.path() / "home").string() +
                                    "' --fast --seed 11 --seconds 400 --script '" + script.string() + "'",
                                true);
    }
    E2e::RunResult PlaySteps(const std::string& steps) {
        const fs::path file = scratch.path() / ("steps" + std::to_string(++scripts) + ".txt");
        std::ofstream(file) << steps;
        return Play(file);
    }
    static std::vector<std::string> Lines(const std::string& out, const std::string& prefix) {
        std::vector<std::string> found;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with(prefix)) {
                found.push_back(line);
            }
        }
        return found;
    }

    E2e::ScratchDir scratch;
    fs::path data;
    Testing::TestDevserver server;
    int scripts = 0;
};

TEST_F(FirstRunJourney, ANewPlayerIsTaughtTheFirstRaceAndTheHomeThenComesBackWithoutTutorial) {
    ASSERT_FALSE(scratch.path().empty());
    // The first-run race of this copy earns the 250 XP of rank 2, which opens PVP on the return.
    E2e::SetQuestRankXp(data, "Q_FTUE_001", 250);
    const E2e::RunResult first = Play(fs::path(QUILLFEN_SOURCE_DIR) / "scripts" / "journeys" / "first-run.txt");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out.find("DATA ERROR"), std::string::npos) << "the sample's tutorial targets check clean\n" << first.out;
    // The run-long push messaging registers the device's token once, shown only redacted.
    const std::vector<std::string> tokens = Lines(first.out, "push token ");
    ASSERT_EQ(tokens.size(), 1u) << first.out;
    EXPECT_EQ(tokens[0].find("desktop-"), std::string::npos) << tokens[0];
    EXPECT_NE(tokens[0].find(" characters)"), std::string::npos) << tokens[0];
    EXPECT_EQ(Lines(first.out, "tutorial state "),
              (std::vector<std::string>{"tutorial state Race1_LoadBattleScene", "tutorial state Race1_LearnControls",
                                        "tutorial state Race1_StartTap", "tutorial state Race1_Tap",
                                        "tutorial state Race1_Slime", "tutorial state Race1_CorneringStart",
                                        "tutorial state Race1_CorneringEnd", "tutorial state QTETapGreen",
                                        // each miss: the tip, replaced by the first and second miss's own
                                        "tutorial state QTETapMiss", "tutorial state ConditionalQTE_Miss1",
                                        "tutorial state QTETapMiss", "tutorial state ConditionalQTE_Miss2",
                                        "tutorial state QTETapMiss", "tutorial state Race1_Finish",
                                        "tutorial state Home1_Welcome", "tutorial state Home1_Story",
                                        "tutorial state Home1_TapRace"}));
    // After the welcome the home tells its story: both speakers, one answer, then the race tap.
    EXPECT_EQ(Lines(first.out, "narrative "),
              (std::vector<std::string>{
                  "narrative play Narrative_1",
                  "narrative line Rook: So this is the garage. Smaller than I pictured.",
                  "narrative line Vella: Small, but every kart in the harbour comes through here.",
                  "narrative line Rook: Then mine had better be the fastest of them.",
                  "narrative line Vella: Big words after one race.", "narrative line Vella: So, what now?",
                  "narrative choice Race again!", "narrative line Vella: Ha! The track is that way.",
                  "narrative end Narrative_1"}));
    EXPECT_EQ(first.out.find("skipped"), std::string::npos);
    // The tutorial takes the start and the first two curves green; the later QTEs go untapped.
    EXPECT_EQ(Lines(first.out, "race qte "),
              (std::vector<std::string>{"race qte Gas Success_Green", "race qte Turn Success_Green",
                                        "race qte Turn Success_Green", "race qte Turn Fail_TooLate",
                                        "race qte Jump Fail_TooLate", "race qte Turn Fail_TooLate"}));
    EXPECT_EQ(Lines(first.out, "tutorial block "),
              (std::vector<std::string>{"tutorial block Race1 complete", "tutorial block Home1 complete"}));
    // The first-run quest counts as the frontier: its finish leads home, not back to its league.
    EXPECT_EQ(first.out.find("deeplink start"), std::string::npos);
    // The end of the first-run tutorial is told to the server once.
    EXPECT_EQ(Lines(first.out, "request kq_multiplayer/end_tutorial/").size(), 1u);
    EXPECT_EQ(first.out.find("Invalid tutorial ID"), std::string::npos);

    // Another account already holds one name.
    Testing::ScriptedDevice other(server.Port(), Devserver::ReadSigningSecret(data));
    ASSERT_FALSE(other.Login("other-phone", "other-login").empty());
    ASSERT_TRUE(other.Post("/kq_multiplayer/check_and_set_player_name/", {{"name", "Taken"}, {"unique_nonce", "o1"}}));

    const E2e::RunResult second = PlaySteps(R"(until "session READY" 90
until "scene FrontEndScene" 60
until "rank up 1->2" 40
until "screen push all_player_levelup" 10
wait 1
unlocked
back
until "screen pop all_player_levelup" 10
unlocked
tap "PVP"
until "Type your name" 5
type "badword"
tap "OK"
until "Invalid name" 5
tap "OK"
until "Type your name" 5
type "   "
tap "OK"
until "Invalid name" 5
tap "OK"
until "Type your name" 5
type "Zoë"
tap "OK"
until "Invalid name" 5
tap "OK"
until "Type your name" 5
type "Taken"
tap "OK"
until "request kq_multiplayer/check_and_set_player_name/" 5
until "Name taken" 10
tap "OK"
until "Type your name" 5
type "Racer"
tap "OK"
until "player name Racer" 10
until "menu PVPHub" 5
unlocked
)");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_TRUE(Lines(second.out, "tutorial").empty()) << "a returning player meets no tutorial";
    EXPECT_TRUE(Lines(second.out, "narrative ").empty()) << "nor its story";
    EXPECT_TRUE(Lines(second.out, "scene BattleScene").empty());
    EXPECT_EQ(Lines(second.out, "request kq_multiplayer/check_and_set_player_name/").size(), 2u)
        << "the client's own checks refuse the other names without asking the server";

    // The name is the player's now: PVP opens without asking for one.
    const E2e::RunResult third = PlaySteps(R"(until "home ready" 90
unlocked
tap "PVP"
until "menu PVPHub" 5
)");
    ASSERT_EQ(third.status, 0) << third.out;
    EXPECT_EQ(third.out.find("Type your name"), std::string::npos);
}

// The tutorial table of the data copy, with the text from replaced by to.
void ReplaceInTutorials(const fs::path& data, const std::string& from, const std::string& to) {
    const fs::path table = data / "blueprints" / "db_Tutorials.json";
    std::stringstream text;
    text << std::ifstream(table).rdbuf();
    std::string rows = text.str();
    const std::size_t at = rows.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    rows.replace(at, from.size(), to);
    std::ofstream(table, std::ios::trunc) << rows;
}

// Targets that no screen can provide, as far as the loaded tables and the front end's frames tell:
// a button the top menu's frame lacks, and a block starting on a screen the game does not have.
// The front end's load ends in the "DATA ERROR" popup before the home's steps run, and the log
// names the table, each step and its target.
TEST_F(FirstRunJourney, AStepTargetingWhatNoScreenHasIsADataErrorAtLoad) {
    ASSERT_FALSE(scratch.path().empty());
    ReplaceInTutorials(data, R"("TargetObjectName": "TopMenu/Bar/Race")", R"("TargetObjectName": "TopMenu/Bar/NoSuchButton")");
    ReplaceInTutorials(data, R"("Block": "Home1",)", R"("Block": "Home1", "playerLocation": "frontEnd_no_such_screen",)");
    // The first race as the repository's journey plays it, up to the front end, which a new player
    // first reaches after it.
    std::stringstream journey;
    journey << std::ifstream(fs::path(QUILLFEN_SOURCE_DIR) / "scripts" / "journeys" / "first-run.txt").rdbuf();
    std::string steps = journey.str();
    const std::size_t end = steps.find("until \"scene FrontEndScene\" 60\n");
    ASSERT_NE(end, std::string::npos);
    const E2e::RunResult run = PlaySteps(steps.substr(0, end) + "until \"DATA ERROR\" 60\n");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("DATA ERROR: db_Tutorials.json: step 'Home1_TapRace' targets 'TopMenu/Bar/NoSuchButton'"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("DATA ERROR: db_Tutorials.json: step 'Home1_Welcome' starts on the screen "
                           "'frontEnd_no_such_screen'"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(Lines(run.out, "tutorial state Home1_").empty()) << "found before the home's steps run\n" << run.out;
}

// The home's first-run finger step names a button inside the home screen's copy, which the load
// cannot know: the step waits its bound for it, then is skipped with an error naming the step and
// the target, the input is given back, and the player goes on to race from the home.
TEST_F(FirstRunJourney, AFingerStepWhoseButtonIsMissingGivesTheInputBackAndThePlayerGoesOn) {
    ASSERT_FALSE(scratch.path().empty());
    ReplaceInTutorials(data, R"("TargetObjectName": "TopMenu/Bar/Race")",
                       R"("TargetObjectName": "MainMenuRoot(Clone)/Menu/NoSuchButton")");
    // The first run as the repository's journey plays it, up to the finger step.
    std::stringstream journey;
    journey << std::ifstream(fs::path(QUILLFEN_SOURCE_DIR) / "scripts" / "journeys" / "first-run.txt").rdbuf();
    std::string steps = journey.str();
    const std::string last = "until \"tutorial state Home1_TapRace\" 10\n";
    const std::size_t end = steps.find(last);
    ASSERT_NE(end, std::string::npos);
    steps = steps.substr(0, end + last.size()) + R"(until "tutorial target missing Home1_TapRace" 30
unlocked
tap "Race"
until "campaign league B1_CH1" 10
until "screen push frontEnd_battle_pve" 10
unlocked
)";
    const E2e::RunResult run = PlaySteps(steps);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Tutorial step 'Home1_TapRace' waited 10 s for its target 'MainMenuRoot(Clone)/Menu/NoSuchButton'"),
              std::string::npos)
        << run.out;
    // The skipped step ends its block, once: the home's tutorial does not start over.
    EXPECT_EQ(Lines(run.out, "tutorial block Home1 complete").size(), 1u) << run.out;
    EXPECT_EQ(Lines(run.out, "tutorial state Home1_Welcome").size(), 1u) << run.out;
    EXPECT_EQ(run.out.find("DATA ERROR"), std::string::npos) << "not known at load\n" << run.out;
}

} // namespace
