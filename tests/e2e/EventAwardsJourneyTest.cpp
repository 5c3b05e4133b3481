// A returning player's event milestone rewards (scripts/journeys/event-awards.txt): the rally's
// rung of two prizes shows one and then the other, and the lowest reached rung is claimed once
// with its coins stored by the server. And a PVP player's leaderboard screen
// (scripts/journeys/pvp-leaderboard.txt after pvp-join.txt): the season's time left, the global
// board, the board around the player gliding to the player's row, the top players and the feud tab.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

long long StoredSoft(Testing::TestDevserver& server, const std::string& player) {
    const Engine::Json::Value holdings =
        Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
    const Engine::Json::Value* currency = holdings.as_object().if_contains("currency");
    const Engine::Json::Value* soft =
        currency && currency->is_object() ? currency->as_object().if_contains("SoftCurrency") : nullptr;
    return soft ? soft->to_number<long long>() : 0;
}

TEST(EventAwardsJourney, ARungOfTwoPrizesShowsThemInTurnAndTheLowestReachedRungIsClaimedOnce) {
    E2e::JourneyRun run("quillfen-event-awards", 400);
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 29) + 10h);
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    if (player.empty()) {
        return;
    }
    const long long softBefore = StoredSoft(server, player);
    const E2e::RunResult result = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("event-awards.txt"));
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    const std::size_t first = E2e::IndexOf(lines, "rbe milestone cell 9103 prize 0 ");
    const std::size_t second = E2e::IndexOf(lines, "rbe milestone cell 9103 prize 1 ", first);
    ASSERT_LT(first, lines.size()) << result.out;
    ASSERT_LT(second, lines.size()) << result.out;
    // Prizes by their names, never their ids.
    EXPECT_EQ(lines[first].find("HardCurrency"), std::string::npos) << lines[first];
    EXPECT_EQ(lines[second].find("SoftCurrency"), std::string::npos) << lines[second];
    EXPECT_EQ(E2e::CountOf(lines, "rbe milestone claim 9101 ok"), 1u) << result.out;
    EXPECT_EQ(E2e::CountOf(lines, "rbe milestone claim 9101 refused"), 0u);
    EXPECT_EQ(StoredSoft(server, player), softBefore + 100) << "the rung's coins, once";
    E2e::ExpectPictured(run.pictures, {"frontEnd_rbe_event_details", "frontEnd_rbe_rewards"});
}

TEST(EventAwardsJourney, TheLeaderboardShowsTheSeasonLeftAndGlidesToThePlayerAndToTheTopPlayers) {
    E2e::JourneyRun run("quillfen-pvp-leaderboard", 400);
    // PVP and the faction menu open at rank 1 in this copy of the sample data.
    const fs::path copy = run.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), copy, fs::copy_options::recursive);
    std::ofstream(copy / "blueprints" / "db_PlayerRankRewards.json", std::ios::trunc)
        << R"([{"Level": "1", "Unlocks": "PVPHub, Alliance"}])";
    run.options.dataDir = copy;
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    if (player.empty()) {
        return;
    }
    const E2e::RunResult joined = run.Play(server.Url(), E2e::JourneyRun::Script("pvp-join.txt"));
    ASSERT_EQ(joined.status, 0) << joined.out;
    const E2e::RunResult result =
        run.PlayPictured(server.Url(), E2e::JourneyRun::Script("pvp-leaderboard.txt"));
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    const std::size_t season = E2e::IndexOf(lines, "pvp leaderboard season left ");
    ASSERT_LT(season, lines.size()) << result.out;
    EXPECT_GT(std::stoll(E2e::Words(lines[season]).at(4)), 0) << lines[season];
    const std::size_t around = E2e::IndexOf(lines, "pvp leaderboard FindMe rows ", season);
    ASSERT_LT(around, lines.size()) << result.out;
    const std::size_t glide = E2e::IndexOf(lines, "pvp leaderboard glide ", around);
    ASSERT_LT(glide, lines.size()) << result.out;
    // Top brings the global board back, its rows shown as leaderboard rows.
    const std::size_t top = E2e::IndexOf(lines, "pvp leaderboard mode Global rows ",
                                         E2e::IndexOf(lines, "pvp leaderboard Global rows ", glide));
    ASSERT_LT(top, lines.size()) << result.out;
    // The feud tab: the feud's factions, then its members; the tournament tab brings the global
    // board back.
    const std::size_t factions = E2e::IndexOf(lines, "pvp leaderboard mode FeudFaction rows ", top);
    ASSERT_LT(factions, lines.size()) << result.out;
    const std::size_t members = E2e::IndexOf(lines, "pvp leaderboard mode FeudMember rows ", factions);
    ASSERT_LT(members, lines.size()) << result.out;
    EXPECT_LT(E2e::IndexOf(lines, "pvp leaderboard Global rows ", members), lines.size()) << result.out;
    E2e::ExpectPictured(run.pictures, {"frontEnd_pvp_leaderboard", "pvp-leaderboard-Global",
                                       "pvp-leaderboard-FeudFaction", "pvp-leaderboard-FeudMember"});
}

} // namespace
