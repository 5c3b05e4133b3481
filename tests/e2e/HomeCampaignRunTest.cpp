// A player whose first race is skipped reaches the home: it asks for the tournaments and the live
// events and tells it is ready; the top bar's race button opens the campaign's mode select on the
// frontier league with its race tiles, under the campaign title, and a race tile leads to the
// pre-race screen, whose start hands the race over; no step leaves input locked.
// The returning player's journey races that campaign stage, continues to the campaign and comes
// home, where the tile shows its stars; a replay of the won race comes back through the campaign
// jump to its pre-race screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "support/TestDevserver.h"

namespace {

// From the home through the campaign's mode select to the first stage's pre-race screen, and its start.
const std::string kToThePreRaceScreen = R"(until "scene FrontEndScene" 60
until "request qf_tournament/r6/get_tournaments/" 20
until "home ready" 20
until "screen pop UI_FrontEnd_CharacterDetails_Popup" 10
unlocked
tap "Race"
until "campaign league B1_CH1" 5
until "race tile Q_B1_CH1_N1 stars -1" 5
until "screen push frontEnd_battle_pve" 5
until "CAMPAIGN" 5
unlocked
tap "Dockside Dash"
until "screen push frontEnd_preRace" 5
unlocked
tap "Start race"
)";

// On from there: the stage won, back to the campaign and home again.
const std::string kFirstStageWon = kToThePreRaceScreen + R"(until "race entry mode=pve quest=Q_B1_CH1_N1 racers=2" 5
until "request qf_match/match/start_match/" 10
until "scene BattleScene" 60
qte green
until "race result win " 120
until "request qf_match/match/end_match/" 10
until "finish xp " 60
wait 15
unlocked
tap "Continue >"
until "finish continue" 2
until "request pve/progress/" 20
until "scene FrontEndScene" 60
# The frontier race is won: Continue goes on to the league of the next one.
until "deeplink start MainMenu" 20
until "campaign league B1_CH1" 5
until "screen push frontEnd_battle_pve" 5
until "deeplink end" 20
unlocked
# The title bar's Home button answers a moment after the bar has come out.
wait 2
tap "Home"
until "screen pop frontEnd_battle_pve" 5
until "home ready" 20
unlocked
tap "Race"
until "campaign league B1_CH1" 5
until "race tile Q_B1_CH1_N1 stars " 5
until "race tile Q_B1_CH1_N2 stars -1" 5
until "screen push frontEnd_battle_pve" 5
unlocked
)";

// The lines that start with the prefix, in order.
std::vector<std::string> With(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        if (line.starts_with(prefix)) {
            out.push_back(line);
        }
    }
    return out;
}

// The number after "stars" in a race tile or race result line.
int Stars(const std::string& line) {
    const auto at = line.find("stars");
    return at == std::string::npos ? -99 : std::stoi(line.substr(at + 6));
}

class HomeCampaignRun : public ::testing::Test {
protected:
    HomeCampaignRun() : scratch("quillfen-home"), server(Options(scratch)) {}
    static Devserver::ServerOptions Options(const E2e::ScratchDir& scratch) {
        auto options = Testing::TestDevserver::DefaultOptions();
        options.dataDir = E2e::DataSkippingTheFirstRace(scratch.path());
        return options;
    }
    E2e::RunResult Run(const std::string& script) { return E2e::RunScript(server.Url(), scratch.path(), script); }

    E2e::ScratchDir scratch;
    Testing::TestDevserver server;
};

TEST_F(HomeCampaignRun, TheRaceButtonOpensTheFrontierLeagueOfTheCampaign) {
    ASSERT_FALSE(scratch.path().empty());
    const E2e::RunResult run = Run(kToThePreRaceScreen + "until \"prerace start\" 5\n");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("request qf_rules_events/get_active_events/"), std::string::npos);
    EXPECT_NE(run.out.find("request qf_rules_events/get_progress/"), std::string::npos);
    EXPECT_NE(run.out.find("race tile Q_B1_CH1_N3 stars -1"), std::string::npos);
    EXPECT_NE(run.out.find("title \"CAMPAIGN\""), std::string::npos);
    EXPECT_EQ(run.out.find("campaign league B1_CH2"), std::string::npos)
        << "the carousel opens on the frontier";
    // The new player's second racer is unlocked on the first visit, in its popup, once.
    const auto ready = run.out.find("home ready\n");
    const auto shown = run.out.find("screen push UI_FrontEnd_CharacterDetails_Popup\n");
    EXPECT_LT(ready, shown);
    EXPECT_LT(run.out.find("request qf_superstars/superstar/unlock/"), run.out.find("screen pop UI_FrontEnd_CharacterDetails_Popup\n"));
    EXPECT_EQ(run.out.find("screen push UI_FrontEnd_CharacterDetails_Popup\n", shown + 1), std::string::npos);
}

// The race is entered through the loading screen, which is gone once the race runs: the back key
// opens the pause menu mid-race and the race resumes from it.
TEST_F(HomeCampaignRun, TheRaceIsEnteredThroughTheLoadingScreenAndTheBackKeyPausesItMidRace) {
    ASSERT_FALSE(scratch.path().empty());
    const E2e::RunResult run = Run(kToThePreRaceScreen + R"(until "race entry mode=pve quest=Q_B1_CH1_N1 racers=2" 5
until "scene BattleScene" 60
until "race phase Racing" 60
wait 1
back
until "race pause" 5
tap "Resume"
until "race result " 120
)");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto lines = Testing::SplitLines(run.out);
    // The lines from the race entry on.
    const auto entry = std::find(lines.begin(), lines.end(), "race entry mode=pve quest=Q_B1_CH1_N1 racers=2");
    const auto at = [&](const std::string& line) { return std::find(entry, lines.end(), line) - entry; };
    EXPECT_LT(at("request qf_match/match/start_match/"), at("scene LoadingScreen"));
    EXPECT_LT(at("scene LoadingScreen"), at("scene BattleScene"));
    EXPECT_LT(at("scene BattleScene"), at("race phase Racing"));
    EXPECT_LT(at("race phase Racing"), at("race pause"));
    EXPECT_LT(at("race pause"), at("race result win ") < at("race result lose ") ? at("race result win ")
                                                                                 : at("race result lose "));
    EXPECT_EQ(With(lines, "race pause").size(), 1u);
}

TEST_F(HomeCampaignRun, AReturningPlayerRacesACampaignStageAndItsTileShowsTheStarsWon) {
    ASSERT_FALSE(scratch.path().empty());
    const E2e::RunResult run = Run(kFirstStageWon);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto lines = Testing::SplitLines(run.out);
    const auto results = With(lines, "race result win ");
    ASSERT_EQ(results.size(), 1u);
    const auto tiles = With(lines, "race tile Q_B1_CH1_N1 stars ");
    ASSERT_GE(tiles.size(), 2u);
    EXPECT_EQ(Stars(tiles.front()), -1) << "never raced before";
    EXPECT_GE(Stars(results.front()), 1);
    EXPECT_EQ(Stars(tiles.back()), Stars(results.front())) << "the tile shows the stars of the race";
    EXPECT_EQ(With(lines, "race entry mode=pve quest=Q_B1_CH1_N1").size(), 1u);
}

// The replay also shows the player's rank rising on the top bar: each win's XP comes back with its
// end, and the second reaches rank 2 (250 XP in the rank table), which the next start reads back.
TEST_F(HomeCampaignRun, AReplayOfAWonRaceComesBackThroughTheCampaignJumpToItsPreRaceScreen) {
    ASSERT_FALSE(scratch.path().empty());
    // Each win of the first stage earns half of rank 2's XP in this copy.
    E2e::SetQuestRankXp(scratch.path() / "data", "Q_B1_CH1_N1", 125);
    const E2e::RunResult run = Run(kFirstStageWon + R"(tap "Dockside Dash"
until "screen push frontEnd_preRace" 5
unlocked
tap "Start race"
until "race entry mode=pve quest=Q_B1_CH1_N1 racers=2" 5
until "scene BattleScene" 60
qte green
until "race result win " 120
until "finish xp " 60
wait 15
unlocked
tap "Replay"
until "finish continue" 2
until "scene FrontEndScene" 60
until "deeplink start MainMenu" 20
until "campaign league B1_CH1" 5
until "deeplink end" 20
# The replay's win reached rank 2: its popup shows once the jump is over.
until "rank up 1->2" 10
until "screen push all_player_levelup" 10
wait 1
unlocked
back
until "screen pop all_player_levelup" 10
wait 1
unlocked
tap "Start race"
until "race entry mode=pve quest=Q_B1_CH1_N1 racers=2" 5
)");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto lines = Testing::SplitLines(run.out);
    // The replay's return: from its last scene change to the race it starts again.
    std::size_t back = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "scene FrontEndScene") {
            back = i;
        }
    }
    ASSERT_LT(back, lines.size());
    const std::vector<std::string> tail(lines.begin() + std::ptrdiff_t(back), lines.end());
    const auto at = [&](const std::string& line) {
        for (std::size_t i = 0; i < tail.size(); ++i) {
            if (tail[i] == line) {
                return i;
            }
        }
        return tail.size();
    };
    EXPECT_LT(at("deeplink start MainMenu"), at("screen push frontEnd_battle_pve"));
    EXPECT_LT(at("screen push frontEnd_battle_pve"), at("screen push frontEnd_preRace"));
    EXPECT_LT(at("prerace quest=Q_B1_CH1_N1 mode=pve racers=2 cost=ok"), at("screen push frontEnd_preRace"));
    EXPECT_LT(at("deeplink end"), tail.size());
    EXPECT_EQ(With(tail, "deeplink timeout").size(), 0u);
    EXPECT_EQ(With(lines, "race entry mode=pve quest=Q_B1_CH1_N1").size(), 3u);

    EXPECT_EQ(With(lines, "top bar rank "),
              (std::vector<std::string>{"top bar rank 1 xp 0", "top bar rank 1 xp 125", "top bar rank 2 xp 250"}));
    const E2e::RunResult again = Run("until \"home ready\" 90\n");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(With(Testing::SplitLines(again.out), "top bar rank "),
              (std::vector<std::string>{"top bar rank 2 xp 250"}));
}

} // namespace
