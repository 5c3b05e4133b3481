// A returning player against a devserver whose clock starts at a chosen time: the calendar's load
// step ends before the session is ready, with the three sample events, and the home's refresh
// files the started rules-based events, whose details open from the list. A won campaign race
// scores in the running event, its details fly the points to the score, the first milestone is
// claimed once with its reward stored by the server; once the server's clock has passed the
// event's end, the next start tells the player so, once.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using namespace std::chrono;

long long StoredSoft(Testing::TestDevserver& server, const std::string& player) {
    const Engine::Json::Value holdings =
        Engine::Json::Parse(server.Store().Get("holdings:" + player).value_or("{}"));
    const Engine::Json::Value* currency = holdings.as_object().if_contains("currency");
    const Engine::Json::Value* soft =
        currency && currency->is_object() ? currency->as_object().if_contains("SoftCurrency") : nullptr;
    return soft ? soft->to_number<long long>() : 0;
}

long long SoftRewards(const std::vector<std::string>& lines) {
    long long sum = 0;
    for (std::size_t at : E2e::IndicesOf(lines, "finish reward SoftCurrency ")) {
        sum += std::stoll(E2e::Words(lines[at]).at(3));
    }
    return sum;
}

TEST(LiveEventsJourney, AWonRaceScoresInTheRunningEventWhoseMilestoneIsClaimedOnceAndWhoseEndIsTold) {
    E2e::JourneyRun run("quillfen-live-events", 400);
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 29) + 10h);
    Testing::TestDevserver server(run.options);
    const std::string player = run.FirstRun(server.Url());
    if (player.empty()) {
        return;
    }
    const long long softBefore = StoredSoft(server, player);
    const E2e::RunResult returning = run.PlayPictured(server.Url(), E2e::JourneyRun::Script("live-events.txt"));
    ASSERT_EQ(returning.status, 0) << returning.out;
    const auto lines = Testing::SplitLines(returning.out);
    const std::size_t calendar = E2e::IndexOf(lines, "calendar loaded ");
    const std::size_t ready = E2e::IndexOf(lines, "session READY");
    ASSERT_LT(calendar, lines.size()) << returning.out;
    EXPECT_EQ(lines[calendar], "calendar loaded 3");
    EXPECT_LT(calendar, ready);
    EXPECT_EQ(E2e::CountOf(lines, "calendar loaded "), 1u);
    // The running event and the one that ended before the clock's start, with the daily mission
    // and the two achievements.
    ASSERT_LT(E2e::IndexOf(lines, "rbe loaded "), lines.size());
    EXPECT_EQ(lines[E2e::IndexOf(lines, "rbe loaded ")], "rbe loaded 5");
    // The events button lists them both, the ended one included.
    ASSERT_LT(E2e::IndexOf(lines, "rbe list "), lines.size()) << returning.out;
    EXPECT_EQ(lines[E2e::IndexOf(lines, "rbe list ")], "rbe list 2");
    // The running event's details open on the score last seen there: the first run's own race
    // (a won campaign race too) has scored in it already.
    const std::size_t details = E2e::IndexOf(lines, "rbe details RBE_Rally ");
    ASSERT_LT(details, lines.size()) << returning.out;
    const std::vector<std::string> opened = E2e::Words(lines[details]);
    ASSERT_EQ(opened.size(), 7u) << lines[details];
    const int firstScore = std::stoi(opened[4]);
    EXPECT_EQ(firstScore % 50, 0) << lines[details];

    // After the win, one flight brings the win method's 50 points, and the header ends on them.
    const std::size_t win = E2e::IndexOf(lines, "race result win ");
    ASSERT_LT(win, lines.size());
    const std::vector<std::size_t> flights = E2e::IndicesOf(lines, "rbe score RBE_Rally ");
    ASSERT_EQ(flights.size(), 1u) << returning.out;
    EXPECT_EQ(lines[flights[0]], "rbe score RBE_Rally +50");
    EXPECT_GT(flights[0], win);
    const std::size_t scored =
        E2e::IndexOf(lines, "rbe details RBE_Rally score " + std::to_string(firstScore + 50) + " ", flights[0]);
    ASSERT_LT(scored, lines.size()) << returning.out;
    // The claim of the first milestone: granted, and the server stored its 100 coins beside the
    // race's own rewards.
    const std::size_t claim = E2e::IndexOf(lines, "rbe claim RBE_Rally ", scored);
    ASSERT_LT(claim, lines.size()) << returning.out;
    EXPECT_EQ(lines[claim], "rbe claim RBE_Rally ok");
    EXPECT_EQ(StoredSoft(server, player), softBefore + SoftRewards(lines) + 100);
    EXPECT_EQ(E2e::CountOf(lines, "rbe toast "), 0u);
    E2e::ExpectPictured(run.pictures, {"frontEnd_rbe_event_list", "frontEnd_rbe_event_details"});

    // The server's clock past the event's end (two days on from the start): the next start tells
    // the player once.
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(10, 0);
    const auto moved = client.Post("/dev/clock", "advance=" + std::to_string(3 * 86400),
                                   "application/x-www-form-urlencoded");
    ASSERT_TRUE(moved && moved->status == 200);
    const E2e::RunResult ended =
        run.PlayPictured(server.Url(), E2e::JourneyRun::Script("live-events-ended.txt"));
    ASSERT_EQ(ended.status, 0) << ended.out;
    const auto after = Testing::SplitLines(ended.out);
    EXPECT_EQ(E2e::CountOf(after, "rbe toast "), 1u) << ended.out;
    EXPECT_EQ(E2e::CountOf(after, "rbe toast RBE_Rally ended"), 1u) << ended.out;
    // Nothing more is granted by the ended run: the stored coins stay where the claim left them.
    EXPECT_EQ(StoredSoft(server, player), softBefore + SoftRewards(lines) + 100);
}

} // namespace
