// The server's clock: started at a chosen time it runs on, POST /dev/clock sets or advances it,
// and the time reply, the Date header and the session token time all read it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "DevserverTestUtil.h"
#include "devserver/Clock.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

using namespace std::chrono;
using Devserver::ParseUtcTime;

// Each row pairs a text with the time it must give, or nullopt where it must be refused. The
// accepted rows vary the separator, the seconds and the closing Z. The day is checked against the
// calendar: 29 February passes in 2024, a leap year, and fails in 2026.
TEST(DevserverClock, ReadsUtcTimesAndRefusesWhatIsNoTime) {
    const sys_seconds tenAm = sys_days(2026y / December / 29) + 10h;
    const struct {
        const char* text;
        std::optional<system_clock::time_point> expected;
    } cases[] = {
        {"2026-12-29T10:00:00Z", tenAm},
        {"2026-12-29T10:00:00", tenAm},
        {"2026-12-29 10:00", tenAm},
        {"2026-12-29T10:00:07Z", tenAm + 7s},
        {"2024-02-29T00:00:00Z", sys_days(2024y / February / 29)},
        {"2026-02-29T00:00:00Z", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-12-29T24:00:00Z", std::nullopt},
        {"2026-12-29T10:00:0", std::nullopt},
        {"2026-12-29", std::nullopt},
        {"1798761600", std::nullopt},
        {"", std::nullopt},
        {"2026-12-29T1a:00:00Z", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseUtcTime(c.text), c.expected);
    }
    // The formatter writes the full form with T, seconds and Z, which is the text that the fourth
    // row above parses to the same time.
    EXPECT_EQ(Devserver::FormatUtcTime(tenAm + 7s), "2026-12-29T10:00:07Z");
}

TEST(DevserverClock, AStartedClockRunsOnAndMovesOnlyWhenStarted) {
    const sys_seconds start = sys_days(2026y / December / 29) + 10h;
    Devserver::Clock clock(start);
    EXPECT_TRUE(clock.Movable());
    // This clock runs while the test does, so its readings are checked against bounds instead of
    // exact values.
    EXPECT_GE(clock.Now(), start);
    EXPECT_LT(clock.Now(), start + 60s);
    ASSERT_TRUE(clock.Advance(3600s));
    EXPECT_GE(clock.NowUnixSeconds(), duration_cast<seconds>((start + 3600s).time_since_epoch()).count());
    // Set may also go backwards. It replaces the reading, so the hour advanced above does not
    // carry over and the clock reads a day before its start.
    ASSERT_TRUE(clock.Set(start - 24h));
    EXPECT_LT(clock.Now(), start);
    EXPECT_EQ(clock.StartUnixSeconds(), duration_cast<seconds>(start.time_since_epoch()).count())
        << "the anchor stays where the clock started";

    // A clock built without a start follows the machine's time. Set and Advance report false and
    // leave the reading where it was, as the last check shows.
    Devserver::Clock machine;
    EXPECT_FALSE(machine.Movable());
    EXPECT_FALSE(machine.Advance(3600s));
    EXPECT_FALSE(machine.Set(start));
    EXPECT_LT(abs(machine.Now() - system_clock::now()), 60s);
}

TEST(DevserverClock, AStoppedClockReadsExactlyWhereItWasSetOrMoved) {
    const sys_seconds start = sys_days(2030y / March / 6) + 12h;
    // The Stopped tag picks the constructor of a clock that does not run on, which is what allows
    // the exact comparisons below.
    Devserver::Clock clock(start, Devserver::Clock::Stopped{});
    EXPECT_TRUE(clock.Movable());
    EXPECT_EQ(clock.Now(), start);
    ASSERT_TRUE(clock.Advance(599s));
    EXPECT_EQ(clock.Now(), start + 599s);
    // The 599 seconds from the advance are gone after this: Set counts from the time given, not
    // from the present reading.
    ASSERT_TRUE(clock.Set(start - 24h));
    EXPECT_EQ(clock.Now(), start - 24h);
    EXPECT_EQ(clock.StartUnixSeconds(), duration_cast<seconds>(start.time_since_epoch()).count());
}

class ClockRoutes : public ::testing::Test {
protected:
    // Must run before Move or ServerTime, which read the port of the server made here. Without a
    // start the clock in the options stays as DefaultOptions left it.
    void Serve(std::optional<sys_seconds> start) {
        Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
        options.logRequests = false;
        if (start) {
            options.clock = std::make_shared<Devserver::Clock>(*start);
        }
        server.emplace(options);
    }
    // The form goes out as given, so callers escape it themselves, such as %3A for the colons of a
    // time.
    httplib::Result Move(const std::string& form) {
        return DevserverTest::Client(server->Port())
            .Post("/dev/clock", form, "application/x-www-form-urlencoded");
    }
    // An empty text stands for a missing reply, so that a starts_with check fails with a message
    // instead of reading through a null result.
    std::string ServerTime() {
        auto res = DevserverTest::Client(server->Port()).Get("/time/");
        return res ? std::string(Engine::Json::Parse(res->body).at("data").at("server_time").as_string()) : "";
    }
    std::optional<Testing::TestDevserver> server;
};

TEST_F(ClockRoutes, SetAndAdvanceMoveEveryTimeTheServerTells) {
    Serve(sys_days(2026y / December / 29) + 10h);
    EXPECT_TRUE(ServerTime().starts_with("2026-12-29T10:0")) << ServerTime();

    auto set = Move("set=2027-01-05T08%3A30%3A00Z");
    ASSERT_TRUE(set && set->status == 200);
    EXPECT_TRUE(std::string(Engine::Json::Parse(set->body).at("server_time").as_string()).starts_with("2027-01-05T08:30"));
    // The prefix stops after the tens of the minutes because the clock runs on: readings from
    // 08:30 to 08:39 pass.
    EXPECT_TRUE(ServerTime().starts_with("2027-01-05T08:3")) << ServerTime();
    EXPECT_TRUE(set->get_header_value("Date").find("05 Jan 2027 08:3") != std::string::npos)
        << set->get_header_value("Date");

    // 86400 seconds are one day, so the date goes from 5 to 6 January and the time of day stays.
    auto advance = Move("advance=86400");
    ASSERT_TRUE(advance && advance->status == 200);
    EXPECT_TRUE(ServerTime().starts_with("2027-01-06T08:3")) << ServerTime();
}

TEST_F(ClockRoutes, RefusesMalformedMovesAndLeavesTheClock) {
    Serve(sys_days(2026y / December / 29) + 10h);
    // Besides signs, exponents and words, this covers an empty form, set and advance sent
    // together, and a number made of digits alone that is too large to accept.
    for (const char* form : {"", "advance=-5", "advance=1e3", "advance=ten", "set=tomorrow",
                             "set=2027-01-05T08%3A30%3A00Z&advance=5", "advance=99999999999999"}) {
        SCOPED_TRACE(form);
        auto res = Move(form);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
    }
    EXPECT_TRUE(ServerTime().starts_with("2026-12-29T10:0")) << ServerTime();
}

TEST_F(ClockRoutes, WithoutAStartTheRouteIsAbsent) {
    Serve(std::nullopt);
    // The form is well formed, so the 404 comes from the missing route and not from a refused
    // value, which would be a 400.
    auto res = Move("advance=60");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

} // namespace
