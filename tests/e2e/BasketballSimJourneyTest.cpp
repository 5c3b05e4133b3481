// scripts/journeys/basketball-sim.txt: with the basketball match switched on in a data copy, the
// mode step starts the season's games from a returning player's home (made with the switch off).
// Game 1 is simulated whole and won, the devserver stores it, pays it once and opens game 2;
// game 2 is lost and opens nothing; game 3 is refused as locked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BasketballRunData.h"
#include "JourneyRun.h"
#include "PictureTexts.h"
#include "StoredHoldings.h"
#include "devserver/CampaignRecord.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using E2e::CountOf;
using E2e::IndexOf;
using Engine::Json::Object;
using Engine::Json::Value;

// The match's copy: the gates of the teams and the schedule on, no formation boosts, both sets
// simulated whole (game 2's at .030 and .035 points a second), and the switch on in its settings,
// with a copy of them switched off beside.
void PrepareMatchData(const fs::path& data) {
    E2e::Basketball::PrepareMatchData(data, "Collapse", {"BasicAbilityIDs", "LastPlay"},
                                      {
                                          {"UseSinglePossessionGamePlay", "true"},
                                          {"KeyMomentsToPlay", "9999:Offense:24"},
                                          {"PointsPerSecond", ".030, .035"}});
}

bool Opened(Testing::TestDevserver& server, const Devserver::ServerOptions& options, const std::string& player,
            const char* quest) {
    const Object record = Devserver::Campaign::Load(server.Store(), options, player);
    return record.at("difficulties").at("0").at("BB_Season").at("quests").as_object().contains(quest);
}

TEST(BasketballSimJourney, TwoSimulatedGamesAreStoredAndTheLockedThirdIsRefused) {
    E2e::JourneyRun run("quillfen-basketball-sim", 300);
    const E2e::Basketball::DataCopies copies = E2e::Basketball::CopyData(run);
    const fs::path& home = copies.home;
    const fs::path& match = copies.match;
    PrepareMatchData(match);
    const std::string on = "--developer --settings '" + (match / "settings").string() + "'";

    // The returning player's home, made with the switch off.
    const std::string player = E2e::Basketball::FirstRunOnHome(run, home, match);
    ASSERT_FALSE(player.empty());
    run.options.dataDir = match;
    Testing::TestDevserver server(run.options);

    // Game 1: home to Fen, won.
    const long long coins = E2e::StoredCurrency(server, player, "SoftCurrency");
    const fs::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult one = run.Play(server.Url(), E2e::JourneyRun::Script("basketball-sim.txt"),
                                        on + " --screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    ASSERT_EQ(one.status, 0) << one.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
    auto lines = Testing::SplitLines(one.out);
    EXPECT_LT(IndexOf(lines, "basketball start Q_BB_01 set=Collapse2 home=user user=Team_Quill opponent=Team_Fen"),
              lines.size())
        << one.out;
    EXPECT_EQ(E2e::ValueOf(lines[IndexOf(lines, "basketball player opponent:0 ")], "ovr"), "70");
    EXPECT_EQ(E2e::ValueOf(lines[IndexOf(lines, "basketball player opponent:1 ")], "ovr"), "75");
    EXPECT_EQ(CountOf(lines, "basketball player user:"), 5u);
    std::vector<std::string> scores;
    for (const auto& line : lines) {
        if (line.starts_with("basketball score ")) {
            scores.push_back(line);
        }
    }
    EXPECT_EQ(scores, (std::vector<std::string>{"basketball score 29-25 period 1", "basketball score 58-50 period 2",
                                                "basketball score 87-75 period 3", "basketball score 116-100 period 4"}));
    const std::size_t board = IndexOf(lines, "board basketball start level=0 seed=7 cols=");
    const std::size_t result = IndexOf(lines, "basketball result win 116-100 played=0");
    const std::size_t end = IndexOf(lines, "board basketball end win score=116 stars=3");
    ASSERT_LT(end, lines.size()) << one.out;
    EXPECT_LT(board, result);
    EXPECT_LT(result, end);
    // The court: the arena's two hoops, detectors and shot targets (the models come with the played
    // possessions), the match's timeline packages (the defeat package and the players' own two
    // abilities' are placeholders), and the home crowd cheering the win.
    const std::size_t court = IndexOf(lines, "basketball court ready hoops=2 detectors=2 targets=2 models=");
    const std::size_t packages = IndexOf(lines, "basketball packages ");
    EXPECT_LT(packages, court) << one.out;
    EXPECT_LT(court, board) << one.out;
    EXPECT_EQ(lines[packages], "basketball packages 12 placeholder=3");
    const std::size_t cheer = IndexOf(lines, "basketball crowd Cheer");
    EXPECT_LT(result, cheer) << one.out;
    EXPECT_LT(cheer, end);
    Object quest = E2e::Basketball::QuestRecord(server, run.options, player, "Q_BB_01");
    EXPECT_EQ(quest.at("stars"), 3);
    EXPECT_EQ(quest.at("completed"), true);
    EXPECT_EQ(quest.at("played"), 1);
    EXPECT_EQ(quest.at("stats"), (Object{{"playerScore", 116}, {"opponentScore", 100}}));
    EXPECT_TRUE(Opened(server, run.options, player, "Q_BB_02")) << "game 2 opens";
    EXPECT_EQ(E2e::StoredCurrency(server, player, "SoftCurrency"), coins + 120) << "the rule's coins, once";
    for (const std::string& forbidden : E2e::ForbiddenTexts(E2e::ReadPictureRecordsFrom(log.string()))) {
        ADD_FAILURE() << forbidden;
    }

    // Game 2: away at Harbour, lost.
    const fs::path two = E2e::ScriptWith(run.scratch.path(), "basketball-sim.txt", {{"Q_BB_01", "Q_BB_02"}});
    const E2e::RunResult lost = run.Play(server.Url(), two, on);
    ASSERT_EQ(lost.status, 0) << lost.out;
    lines = Testing::SplitLines(lost.out);
    EXPECT_LT(IndexOf(lines, "basketball start Q_BB_02 set=Collapse home=opponent user=Team_Quill opponent=Team_Harbour"),
              lines.size())
        << lost.out;
    EXPECT_LT(IndexOf(lines, "basketball result lose 88-100 played=0"), lines.size()) << lost.out;
    EXPECT_LT(IndexOf(lines, "basketball crowd Cheer"), lines.size()) << "the away team's home crowd cheers its win";
    EXPECT_LT(IndexOf(lines, "board basketball end lose score=88 stars=3"), lines.size()) << lost.out;
    quest = E2e::Basketball::QuestRecord(server, run.options, player, "Q_BB_02");
    EXPECT_EQ(quest.at("stars"), 0);
    EXPECT_EQ(quest.at("stats"), (Object{{"playerScore", 88}, {"opponentScore", 100}}));
    EXPECT_FALSE(Opened(server, run.options, player, "Q_BB_03")) << "game 3 stays locked";
    EXPECT_EQ(E2e::StoredCurrency(server, player, "SoftCurrency"), coins + 120) << "a loss pays nothing";

    // Game 3: locked, refused, nothing changed.
    const Object before = Devserver::Campaign::Load(server.Store(), run.options, player);
    const fs::path three = run.scratch.path() / "game3.txt";
    std::ofstream(three) << "until \"session READY\" 90\nmode \"basketball Q_BB_03\"\n"
                            "until \"basketball start Q_BB_03 refused\" 60\nunlocked\n";
    const E2e::RunResult refused = run.Play(server.Url(), three, on);
    ASSERT_EQ(refused.status, 0) << refused.out;
    lines = Testing::SplitLines(refused.out);
    EXPECT_LT(IndexOf(lines, "basketball start Q_BB_03 refused -2112"), lines.size()) << refused.out;
    EXPECT_EQ(CountOf(lines, "board basketball"), 0u);
    EXPECT_EQ(Devserver::Campaign::Load(server.Store(), run.options, player), before);

    // With the switch off the step is refused and nothing starts.
    const fs::path off = run.scratch.path() / "off.txt";
    std::ofstream(off) << "until \"session READY\" 90\nuntil \"home ready\" 60\nunlocked\n"
                          "mode \"basketball Q_BB_01\"\nmode \"basketball season\"\nunlocked\n";
    const E2e::RunResult plain =
        run.Play(server.Url(), off, "--developer --settings '" + (match / "settings_off").string() + "'");
    ASSERT_EQ(plain.status, 0) << plain.out;
    lines = Testing::SplitLines(plain.out);
    // The season screen is switched off with the match.
    EXPECT_EQ(CountOf(lines, "mode refused basketball switched off"), 2u) << plain.out;
    EXPECT_EQ(CountOf(lines, "screen push frontEnd_playSeason"), 0u);
    EXPECT_EQ(CountOf(lines, "request qf_match/match/start_match/"), 0u);
}

} // namespace
