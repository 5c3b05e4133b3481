// A returning player's walk over the home's side buttons (scripts/journeys/home-menus.txt) on a
// data copy that opens PVP at rank 1, after a start that closed the day's calendar: the free loot
// token is claimed, the inventory carries its own title, the chat asks for a name before it opens,
// the rally's rewards list scrolls to the player's bracket, the fame rewards focus the milestone to
// reach and offer no claim, the board shows the player's row without rank marks, and its prizes
// open once the player's PVP record is fetched again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using E2e::IndexOf;

TEST(HomeMenusJourney, TheSideButtonsTheRallysRewardsTheFameRewardsAndTheBoardsPrizes) {
    E2e::JourneyRun run("quillfen-home-menus", 400);
    const fs::path copy = run.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), copy, fs::copy_options::recursive);
    std::ofstream(copy / "blueprints" / "db_PlayerRankRewards.json", std::ios::trunc)
        << R"([{"Level": "1", "Unlocks": "PVPHub"}, {"Level": "2", "Unlocks": "Alliance"}])";
    run.options.dataDir = copy;
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2030y / March / 6) + 12h);
    Testing::TestDevserver server(run.options);
    if (run.FirstRun(server.Url()).empty() || !run.ClaimDailyReward(server.Url())) {
        return;
    }
    const E2e::RunResult result = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("home-menus.txt"));
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    auto after = [&](const std::string& line, std::size_t from) {
        const std::size_t at = IndexOf(lines, line, from);
        EXPECT_LT(at, lines.size()) << line << "\n" << result.out;
        return at < lines.size() ? at : from;
    };
    std::size_t at = after("request qf_userdata/get_daily_gacha_token/", 0);
    at = after("balance changed GachaToken_1 ", at);
    at = after("title \"INVENTORY\"", at);
    at = after("popup \"Type your name\"", at);
    at = after("screen push frontEnd_chat", at);
    // The rally's brackets at the player's rank 4, the player's bracket centred.
    at = after("rbe rewards row 1 tiles 1", at);
    EXPECT_EQ(IndexOf(lines, "rbe rewards row 2-5 tiles 1", at), IndexOf(lines, "rbe rewards row 2-5 tiles 1 you", at));
    at = after("rbe rewards row 2-5 tiles 1 you", at);
    at = after("rbe rewards row 6-20 tiles 1", at);
    at = after("rbe rewards centred 2-5", at);
    // The fame rewards: nothing reached yet, the first milestone focused, no claim.
    const std::size_t season = after("pvp milestones season left ", at);
    ASSERT_EQ(E2e::Words(lines[season]).size(), 5u) << lines[season];
    EXPECT_GT(std::stoll(E2e::Words(lines[season]).at(4)), 0) << lines[season];
    at = after("pvp milestones fame 0 focus 0 claim none", season);
    at = after("popup \"Milestone rewards\"", at);
    at = after("pvp milestones centred 0", at);
    // The board: the player's own row with no faction, no rank marks; its prizes.
    at = after("pvp leaderboard me ", at);
    EXPECT_EQ(E2e::Words(lines[at]).back(), "-") << lines[at];
    EXPECT_EQ(IndexOf(lines, "pvp leaderboard rank ", 0), lines.size());
    at = after("request qf_tournament/r6/get_pvp/", at);
    at = after("screen push frontEnd_pvp_leaderboard_rewards", at);
    // The top bar's modes shortcut opens the campaign's mode select.
    after("screen push frontEnd_battle_pve", at);
    E2e::ExpectPictured(run.pictures, {"frontEnd_rbe_rewards", "frontEnd_pvp_milestone_rewards"});
}

} // namespace
