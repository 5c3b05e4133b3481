// The home's start on data copies: with the inventory opening at rank 2, a rank 1 player's home
// shows the mail and free loot buttons but not the inventory, each badged from start-up; and a
// calendar day that pays two rewards opens the calendar once for each, while the carousel's tile
// shows its prizes with their whole amounts.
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
using E2e::CountOf;
using E2e::IndexOf;

constexpr const char* kReachHome = R"(until "session READY" 90
until "home ready" 60
wait 2
)";

// Each calendar popup claimed in turn, then a moment on the home.
constexpr const char* kClaimTwoCalendars = R"(until "session READY" 90
until "home ready" 60
until "screen push frontEnd_daily_reward" 30
wait 1
tap "Claim"
until "screen pop frontEnd_daily_reward" 10
until "screen push frontEnd_daily_reward" 30
wait 1
tap "Claim"
until "screen pop frontEnd_daily_reward" 10
wait 2
)";

fs::path DataCopy(const fs::path& scratch) {
    const fs::path copy = scratch / "data";
    fs::copy(Testing::TestDevserver::DataDir(), copy, fs::copy_options::recursive);
    return copy;
}

// The count at the end of the last line of the prefix; -1 when there is none.
long long LastCount(const std::vector<std::string>& lines, const std::string& prefix) {
    long long count = -1;
    for (const std::string& line : lines) {
        if (line.starts_with(prefix)) {
            count = std::stoll(E2e::Words(line).back());
        }
    }
    return count;
}

TEST(HomeStartJourney, ARankOnePlayersHomeShowsTheUnlockedButtonsBadgedFromStartUp) {
    E2e::JourneyRun run("quillfen-home-start", 300);
    const fs::path copy = DataCopy(run.scratch.path());
    std::ofstream(copy / "blueprints" / "db_PlayerRankRewards.json", std::ios::trunc)
        << R"([{"Level": "1"}, {"Level": "2", "Unlocks": "Alliance, PVPHub, Inventory"}])";
    run.options.dataDir = copy;
    Testing::TestDevserver server(run.options);
    if (run.FirstRun(server.Url()).empty()) {
        return;
    }
    const fs::path steps = run.scratch.path() / "reach-home.txt";
    std::ofstream(steps) << kReachHome;
    const E2e::RunResult result = run.Play(server.Url(), steps);
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    std::string shown;
    for (const std::string& line : lines) {
        if (line.starts_with("home buttons ")) {
            shown = line;
        }
    }
    EXPECT_EQ(shown, "home buttons mail 1 inventory 0 rewards 1") << result.out;
    EXPECT_GE(LastCount(lines, "home badge Mail "), 1) << result.out;
    EXPECT_GE(LastCount(lines, "home badge Inventory "), 0) << result.out;
}

TEST(HomeStartJourney, ADayPayingTwoRewardsOpensTheCalendarTwiceAndTheCarouselShowsItsPrizes) {
    E2e::JourneyRun run("quillfen-home-calendar", 300);
    const fs::path copy = DataCopy(run.scratch.path());
    // Days 0 to 2 of the calendar pay a second reward.
    const fs::path table = copy / "blueprints" / "db_DailyReward.json";
    Engine::Json::Value rows = Engine::Json::Parse([&] {
        std::ifstream in(table);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    for (auto& row : rows.as_array()) {
        const Engine::Json::Value* id = row.as_object().if_contains("ID");
        if (id && id->is_string() && (id->as_string() == "0" || id->as_string() == "1" || id->as_string() == "2")) {
            row.as_object()["Reward2"] = "SoftCurrency:50";
        }
    }
    std::ofstream(table, std::ios::trunc) << Engine::Json::Write(rows);
    run.options.dataDir = copy;
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2030y / March / 6) + 12h);
    Testing::TestDevserver server(run.options);
    if (run.FirstRun(server.Url()).empty()) {
        return;
    }
    ASSERT_TRUE(E2e::AdvanceClock(server, 86400));
    const fs::path steps = run.scratch.path() / "claim-two-calendars.txt";
    std::ofstream(steps) << kClaimTwoCalendars;
    const E2e::RunResult result = run.Play(server.Url(), steps);
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    // The start-up chain and the home's focus each ask for the calendar before it shows: each
    // answer leaves the day's two notices, not four.
    const std::size_t shown = IndexOf(lines, "screen push frontEnd_daily_reward");
    std::size_t answers = 0;
    for (std::size_t at : E2e::IndicesOf(lines, "daily reward day ")) {
        if (at < shown) {
            ++answers;
            EXPECT_EQ(lines[at], "daily reward day 1 notices 2") << result.out;
        }
    }
    EXPECT_GE(answers, 1u) << result.out;
    EXPECT_EQ(CountOf(lines, "screen push frontEnd_daily_reward"), 2u) << result.out;
    EXPECT_LT(IndexOf(lines, "carousel tile prize EventCarousel_1 1 0 SoftCurrency 500"), lines.size()) << result.out;
    EXPECT_LT(IndexOf(lines, "carousel tile prize EventCarousel_1 1 1 HardCurrency 20"), lines.size()) << result.out;
}

} // namespace
