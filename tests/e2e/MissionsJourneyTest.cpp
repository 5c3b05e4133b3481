// A returning player against a devserver whose clock starts at a chosen time and is moved a day
// past the first run: the first start of the server day saves the day's calendar notice and shows
// the calendar; the home's missions button lists the daily mission, which a won campaign race
// makes claimable; its claim is granted once by the server. A second start on that day shows no
// calendar and grants nothing; a day later the calendar's next day shows and the daily mission is
// back at its start.
#include <gtest/gtest.h>

#include <algorithm>

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using namespace std::chrono;

long long Stored(Testing::TestDevserver& server, const std::string& player, const char* currency) {
    const Engine::Json::Value holdings =
        Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
    const Engine::Json::Value* all = holdings.as_object().if_contains("currency");
    const Engine::Json::Value* amount = all && all->is_object() ? all->as_object().if_contains(currency) : nullptr;
    return amount ? amount->to_number<long long>() : 0;
}

// What the run's races gave of the currency.
long long RaceRewards(const std::vector<std::string>& lines, const std::string& currency) {
    long long sum = 0;
    for (std::size_t at : E2e::IndicesOf(lines, "finish reward " + currency + " ")) {
        sum += std::stoll(E2e::Words(lines[at]).at(3));
    }
    return sum;
}

// A counter of the player's saved tracker ({"KEY": key, "VALUE": n}) as the client last wrote it
// back; -1 when absent.
long long SavedCount(Testing::TestDevserver& server, const std::string& player, const std::string& key) {
    const std::string saved = server.Store().Get("client_data:" + player).value_or("");
    const std::size_t at = saved.find("\"KEY\":\"" + key + "\"");
    const std::size_t value = at == std::string::npos ? at : saved.find("\"VALUE\":", at);
    if (value == std::string::npos) {
        return -1;
    }
    std::size_t digits = value + 8;
    while (digits < saved.size() && (saved[digits] == '"' || saved[digits] == ' ')) {
        ++digits;
    }
    return std::atoll(saved.c_str() + digits);
}

// A devserver on a clock that a first run left a player on, with the clock then moved a day on (the
// first run's own race counted on its day; the script's day starts the mission over).
struct NextDay {
    explicit NextDay(const std::string& prefix) : run(prefix, 400) {
        run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 29) + 10h);
        server = std::make_unique<Testing::TestDevserver>(run.options);
        player = run.FirstRun(server->Url());
        if (!player.empty() && !E2e::AdvanceClock(*server, 86400)) {
            ADD_FAILURE() << "the clock did not move";
            player.clear();
        }
    }
    E2e::JourneyRun run;
    std::unique_ptr<Testing::TestDevserver> server;
    std::string player;
};

// Every calendar answer before the calendar first shows reads as the expected one.
void ExpectDaysNoticeSavedOnce(const std::vector<std::string>& lines, const std::string& expected) {
    const std::size_t shown = E2e::IndexOf(lines, "screen push frontEnd_daily_reward");
    std::size_t answers = 0;
    for (std::size_t at : E2e::IndicesOf(lines, "daily reward day ")) {
        if (at < shown) {
            ++answers;
            EXPECT_EQ(lines[at], expected);
        }
    }
    EXPECT_GE(answers, 1u) << "no calendar answer before the calendar";
}

TEST(MissionsJourney, TheDaysCalendarAndDailyMissionAreEachGrantedOnceADay) {
    NextDay day("quillfen-missions");
    if (day.player.empty()) {
        return;
    }
    E2e::JourneyRun& run = day.run;
    Testing::TestDevserver& server = *day.server;
    const std::string& player = day.player;
    const long long hardBefore = Stored(server, player, "HardCurrency");
    const long long softBefore = Stored(server, player, "SoftCurrency");
    const long long winsBefore = SavedCount(server, player, "Win_PVE");

    const E2e::RunResult first = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("missions.txt"));
    ASSERT_EQ(first.status, 0) << first.out;
    const auto lines = Testing::SplitLines(first.out);
    // The start-up chain and the home's focus each ask for the calendar before it shows: every
    // such answer is day 1, whose notice is saved once.
    ExpectDaysNoticeSavedOnce(lines, "daily reward day 1 notices 1");
    EXPECT_EQ(E2e::CountOf(lines, "popup \"Daily Reward\""), 1u) << first.out;
    EXPECT_EQ(Stored(server, player, "HardCurrency"), hardBefore + RaceRewards(lines, "HardCurrency") + 5)
        << "day 1 of the calendar, granted once";
    const std::size_t claim = E2e::IndexOf(lines, "missions claim MIS_DailyWin ");
    ASSERT_LT(claim, lines.size()) << first.out;
    EXPECT_EQ(lines[claim], "missions claim MIS_DailyWin ok");
    EXPECT_LT(E2e::IndexOf(lines, "race result win "), claim);
    // The race's own coins, the rung's 50 and the 20 of the first-win rung the screen's tutorial
    // had the player claim on the first visit, nothing more.
    EXPECT_EQ(E2e::CountOf(lines, "tutorial block Missions1 complete"), 1u);
    EXPECT_EQ(Stored(server, player, "SoftCurrency"), softBefore + RaceRewards(lines, "SoftCurrency") + 50 + 20);
    // Each won race counted once for the achievements (by its result, not again by its finish),
    // saved with the player.
    const std::size_t wins = E2e::CountOf(lines, "race result win");
    EXPECT_GT(wins, 0u);
    EXPECT_EQ(SavedCount(server, player, "Win_PVE"), std::max(winsBefore, 0LL) + (long long)wins);
    E2e::ExpectPictured(run.pictures, {"frontEnd_daily_reward", "frontEnd_mission_main", "missions-tab-Missions",
                                       "missions-tab-Achievements", "missions-tab-RBEs"});

    const long long softAfterClaim = Stored(server, player, "SoftCurrency");
    const long long hardAfterClaim = Stored(server, player, "HardCurrency");
    const E2e::RunResult again = run.Play(server.Url(), E2e::JourneyRun::Script("missions-same-day.txt"));
    ASSERT_EQ(again.status, 0) << again.out;
    const auto sameDay = Testing::SplitLines(again.out);
    EXPECT_EQ(E2e::CountOf(sameDay, "screen push frontEnd_daily_reward"), 0u) << again.out;
    EXPECT_EQ(Stored(server, player, "SoftCurrency"), softAfterClaim);
    EXPECT_EQ(Stored(server, player, "HardCurrency"), hardAfterClaim);

    ASSERT_TRUE(E2e::AdvanceClock(server, 86400));
    const E2e::RunResult next = run.Play(server.Url(), E2e::JourneyRun::Script("missions-next-day.txt"));
    ASSERT_EQ(next.status, 0) << next.out;
    const auto nextDay = Testing::SplitLines(next.out);
    ExpectDaysNoticeSavedOnce(nextDay, "daily reward day 2 notices 1");
    EXPECT_EQ(E2e::CountOf(nextDay, "screen push frontEnd_daily_reward"), 1u) << next.out;
    EXPECT_EQ(Stored(server, player, "HardCurrency"), hardAfterClaim + 10) << "day 2 of the calendar";
    // The daily mission's record starts the new day at no points.
    const Engine::Json::Value record =
        Engine::Json::Parse(server.Store().Get("rbe/" + player + "/MIS_DailyWin").value_or("{}"));
    const Engine::Json::Value* points = record.as_object().if_contains("points");
    ASSERT_TRUE(points && points->is_object()) << server.Store().Get("rbe/" + player + "/MIS_DailyWin").value_or("");
    EXPECT_TRUE(points->as_object().empty());
}

// The calendar's video on a device whose network has it: watched once, its reward granted once by
// the server beside the day's own; the calendar opened again the same day offers no second one.
TEST(MissionsJourney, TheCalendarsVideoIsWatchedOnceADayAndItsRewardGrantedOnce) {
    NextDay day("quillfen-daily-ad");
    if (day.player.empty()) {
        return;
    }
    E2e::JourneyRun& run = day.run;
    Testing::TestDevserver& server = *day.server;
    const std::string& player = day.player;
    std::ofstream(std::filesystem::path(run.home) / "device.json")
        << R"({"ads": {"Daily": {"load": "ok", "show": "rewarded"}}})";
    const long long hardBefore = Stored(server, player, "HardCurrency");

    const E2e::RunResult played = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("daily-reward-ad.txt"));
    ASSERT_EQ(played.status, 0) << played.out;
    const auto lines = Testing::SplitLines(played.out);
    EXPECT_EQ(E2e::CountOf(lines, "ad show Daily "), 1u) << played.out;
    EXPECT_EQ(E2e::CountOf(lines, "daily reward video watched"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "ad reward Daily granted"), 1u);
    EXPECT_EQ(E2e::CountOf(lines, "screen push frontEnd_daily_reward"), 2u) << "the notice's and the home's";
    // Day 1 of the calendar and the sample's advert reward, each once.
    EXPECT_EQ(Stored(server, player, "HardCurrency"), hardBefore + 5 + 5);
    E2e::ExpectPictured(run.pictures, {"frontEnd_daily_reward", "daily-reward-video"});
}

} // namespace
