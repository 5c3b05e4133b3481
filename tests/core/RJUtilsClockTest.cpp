/*
 * Pins down how RJUtils keeps server time and how dates are converted, formatted and scheduled.
 * The fixture puts a movable fake in place of the device clock, and server time is that clock plus
 * an offset which UpdateServerTime may change. Clock source and offset are shared static state, so
 * each test starts and ends with a reset. Epoch counts are tried at the ends of the calendar,
 * where some converters throw and one logs and returns the zero date. The recurrence tests walk a
 * table of windows and then probe the iteration limit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "core/ScenicUtils.h"
#include "engine/util/Log.h"

using namespace OrvCore;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::DayOfWeek;
using Engine::TimeSpan;

namespace {
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

// The device clock stands still at `now` unless a test moves it.
class RJUtilsClock : public ::testing::Test {
protected:
    void SetUp() override {
        RJUtils::ResetForTests();
        // The lambda captures the fixture and reads now at each call, so a test moves the clock
        // just by assigning to now.
        DateTime::SetUtcNowSource([this] { return now; });
    }
    void TearDown() override {
        // The installed source points into this fixture object, which is destroyed after TearDown,
        // so it has to be dropped here or later clock reads would use a dangling pointer.
        DateTime::SetUtcNowSource({});
        RJUtils::ResetForTests();
    }
    DateTime now = Utc(2024, 6, 10, 12, 0, 0); // a Monday
};
} // namespace

TEST_F(RJUtilsClock, ServerClockFollowsTheDeviceUntilTheServerSpeaks) {
    EXPECT_EQ(RJUtils::ServerTimeUtc(), now);
    EXPECT_EQ(RJUtils::ServerTimeUtc().Kind(), DateTimeKind::Utc);
    EXPECT_TRUE(RJUtils::IsServerTimeValid());
    now = now.AddMinutes(5);
    EXPECT_EQ(RJUtils::ServerTimeUtc(), now);
}

// The offset moves only when the new one differs by more than one second.
TEST_F(RJUtilsClock, UpdateServerTimeAdoptsOnlyBeyondOneSecond) {
    Engine::LogCapture capture;
    RJUtils::UpdateServerTime(now.AddSeconds(1));
    EXPECT_EQ(RJUtils::serverTimeDiff(), TimeSpan());
    EXPECT_TRUE(capture.lines.empty());

    RJUtils::UpdateServerTime(now.AddMilliseconds(1001));
    EXPECT_EQ(RJUtils::serverTimeDiff(), TimeSpan::FromMilliseconds(1001));
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].type, Engine::LogType::Log);
    EXPECT_EQ(capture.lines[0].message, "Server time set: 06/10/2024 12:00:01 difference: 1.001");
    EXPECT_EQ(RJUtils::ServerTimeUtc(), now.AddMilliseconds(1001));

    capture.Clear();
    RJUtils::UpdateServerTime(now.AddMilliseconds(2001)); // exactly 1 s from the current offset
    EXPECT_EQ(RJUtils::serverTimeDiff(), TimeSpan::FromMilliseconds(1001));
    EXPECT_TRUE(capture.lines.empty());

    // The size of the change counts, not its sign: from +1.001 s to -1 h is a step of 3601.001 s,
    // so a server behind the device is adopted too.
    RJUtils::UpdateServerTime(now.AddHours(-1));
    EXPECT_EQ(RJUtils::serverTimeDiff(), TimeSpan(-1, 0, 0));
}

TEST_F(RJUtilsClock, UpdateServerTimeTakesUnspecifiedAsLocal) {
    Engine::LogCapture capture;
    Engine::DateTime::SetLocalUtcOffset(TimeSpan(2, 0, 0));
    RJUtils::UpdateServerTime(DateTime(2024, 6, 10, 14, 0, 30)); // local 14:00:30 = UTC 12:00:30
    // The local offset is static state, so it is put back to zero here and cannot leak into other
    // tests.
    Engine::DateTime::SetLocalUtcOffset(TimeSpan());
    // 12:00:30 UTC less the device's 12:00:00 leaves 30 s; without the local conversion the offset
    // would be 2 h 30 s.
    EXPECT_EQ(RJUtils::serverTimeDiff(), TimeSpan(0, 0, 30));
}

TEST_F(RJUtilsClock, EpochConversions) {
    EXPECT_EQ(RJUtils::EPOCH, Utc(1970, 1, 1));
    EXPECT_EQ(RJUtils::EPOCH.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(RJUtils::EpochTime(RJUtils::EPOCH.AddMilliseconds(1900)), 1);
    EXPECT_EQ(RJUtils::EpochTime(RJUtils::EPOCH.AddMilliseconds(-1900)), -1) << "truncated toward zero";
    // A tick is 100 ns, so 15,000 ticks are 1.5 ms, and -1.5 ms is cut to -1.
    EXPECT_EQ(RJUtils::UTCToEpochTimeMillis(RJUtils::EPOCH.AddTicks(-15'000)), -1);
    EXPECT_EQ(RJUtils::EpochTime(DateTime(1970, 1, 2)), 86400) << "the kind is ignored";
    EXPECT_EQ(RJUtils::EpochTime(), RJUtils::EpochTime(now));
    EXPECT_EQ(RJUtils::EpochTimeMillis(), RJUtils::UTCToEpochTimeMillis(now));
    // Seconds count on past 2038-01-19 03:14:07 instead of wrapping negative.
    EXPECT_EQ(RJUtils::EpochTime(Utc(2038, 1, 19, 3, 14, 8)), 2147483648LL);
    EXPECT_EQ(RJUtils::EpochTime(Utc(2040, 1, 1)), 2208988800LL);
    EXPECT_EQ(RJUtils::EpochToDateTime(2208988800LL), Utc(2040, 1, 1));
    EXPECT_EQ(RJUtils::EpochToDateTime(-86400), Utc(1969, 12, 31));
    EXPECT_EQ(RJUtils::EpochTimeMillisToUTC(1'700'000'000'123),
              RJUtils::EPOCH.AddTicks(17'000'000'001'230'000));
    EXPECT_EQ(RJUtils::ServerTimestamp(1'700'000'000'123), RJUtils::EPOCH.AddTicks(17'000'000'001'230'000));
    EXPECT_EQ(RJUtils::ServerTimestamp(-1), RJUtils::EPOCH.AddMilliseconds(-1));
}

// A count outside the calendar is the readers' overflow error: never a wrapped date, and never
// an error from outside the readers' family.
TEST_F(RJUtilsClock, EpochCountsOutsideTheCalendarAreOverflowErrors) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        std::function<DateTime()> convert;
    };
    // 253,402,300,800 s is 10000-01-01 00:00:00, one second too late, and -62,135,596,801 s is one
    // second before year 1. The row that wraps the ticks has 9,223,372,036,850 s; times 10,000,000
    // that exceeds 64 bits and would wrap to -47,758,080 ticks, a believable date about 4.8 s
    // before 1970. A range check made after the multiplication would miss it.
    const std::vector<Case> cases = {
        {"seconds past 9999", [] { return RJUtils::EpochToDateTime(253'402'300'800LL); }},
        {"seconds before year 1", [] { return RJUtils::EpochToDateTime(-62'135'596'801LL); }},
        {"largest seconds", [=] { return RJUtils::EpochToDateTime(kMax); }},
        {"smallest seconds", [=] { return RJUtils::EpochToDateTime(kMin); }},
        {"millis past 9999", [] { return RJUtils::ServerTimestamp(253'402'300'800'000LL); }},
        {"largest millis", [=] { return RJUtils::ServerTimestamp(kMax); }},
        {"smallest millis", [=] { return RJUtils::ServerTimestamp(kMin); }},
        {"unix seconds past 9999",
         [] { return ScenicUtils::UnixTimeStampToDateTime(253'402'300'800LL, false); }},
        {"unix seconds that wrap the ticks",
         [] { return ScenicUtils::UnixTimeStampToDateTime(922'337'203'685LL * 10, false); }},
        {"smallest unix seconds", [=] { return ScenicUtils::UnixTimeStampToDateTime(kMin, false); }},
        {"largest unix seconds", [=] { return ScenicUtils::UnixTimeStampToDateTime(kMax, true); }},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(c.convert(), OrvCore::OverflowException) << c.name;
    }
    // The ends of the calendar still convert.
    EXPECT_EQ(RJUtils::EpochToDateTime(253'402'300'799LL), Utc(9999, 12, 31, 23, 59, 59));
    EXPECT_EQ(ScenicUtils::UnixTimeStampToDateTime(-62'135'596'800LL, false), Utc(1, 1, 1));
}

// Unlike ServerTimestamp, EpochTimeMillisToUTC does not throw on a count outside the calendar: it
// logs an error naming the count and returns the default DateTime, which a caller has to compare
// against to notice the failure.
TEST_F(RJUtilsClock, MillisOutsideTheCalendarGiveTheZeroDate) {
    Engine::LogCapture capture;
    EXPECT_EQ(RJUtils::EpochTimeMillisToUTC(253'402'300'800'000), DateTime()); // 10000-01-01
    EXPECT_EQ(RJUtils::EpochTimeMillisToUTC(std::numeric_limits<std::int64_t>::max()), DateTime());
    EXPECT_EQ(RJUtils::EpochTimeMillisToUTC(-62'135'596'800'001), DateTime());
    ASSERT_EQ(capture.lines.size(), 3u);
    EXPECT_EQ(capture.lines[0].type, Engine::LogType::Error);
    EXPECT_EQ(capture.lines[0].message,
              "253402300800000 is out of range for EpochTimeMillisToUTC conversion");
    capture.Clear();
    EXPECT_EQ(RJUtils::EpochTimeMillisToUTC(253'402'300'799'999).Year(), 9999);
    // The lowest valid count is 0001-01-01, which equals the zero date returned on failure. The
    // empty log below is what tells this success from an error.
    EXPECT_EQ(RJUtils::EpochTimeMillisToUTC(-62'135'596'800'000), DateTime());
    EXPECT_TRUE(capture.lines.empty());
}

// The weekday is looked up strictly after today's date: on Monday at 12:00, Monday 18:00 means the
// 17th and not the same evening, although that hour is still ahead.
TEST_F(RJUtilsClock, NextWeekday) {
    // now is Monday 2024-06-10 12:00.
    EXPECT_EQ(RJUtils::ServerTimeNextDate(DayOfWeek::Monday, 18, 0), Utc(2024, 6, 17, 18, 0));
    EXPECT_EQ(RJUtils::ServerTimeNextDate(DayOfWeek::Tuesday, 9, 30), Utc(2024, 6, 11, 9, 30));
    EXPECT_EQ(RJUtils::ServerTimeNextDate(DayOfWeek::Sunday, 0, 0), Utc(2024, 6, 16));
    EXPECT_EQ(RJUtils::ServerTimeNextDate(DayOfWeek::Monday, 18, 0).Kind(), DateTimeKind::Utc);
    now = Utc(2024, 6, 15, 23, 59); // Saturday
    // Days are counted by calendar date, not in blocks of 24 hours: from Saturday 23:59, Sunday
    // 10:00 is the next day.
    EXPECT_EQ(RJUtils::ServerTimeNextDate(DayOfWeek::Sunday, 10, 0), Utc(2024, 6, 16, 10, 0));
    now = Utc(2024, 12, 31, 8); // Tuesday, across the year
    EXPECT_EQ(RJUtils::ServerTimeNextDate(DayOfWeek::Monday, 8, 0), Utc(2025, 1, 6, 8, 0));
    EXPECT_THROW(RJUtils::ServerTimeNextDate(DayOfWeek::Monday, 24, 0), std::out_of_range);
    EXPECT_THROW(RJUtils::ServerTimeNextDate(DayOfWeek::Monday, 0, 60), std::out_of_range);
}

TEST_F(RJUtilsClock, DurationText) {
    // At most the two largest units are shown and the rest is cut off: 90061 s is 1 d 1 h 1 m 1 s
    // and reads "1d 1h". A zero second unit is left out, so 3600 s reads "1h". Negative counts
    // stay in plain seconds.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0s"},          {59, "59s"},       {-5, "-5s"},      {-3600, "-3600s"}, {60, "1m"},
        {61, "1m 1s"},      {3599, "59m 59s"}, {3600, "1h"},     {3661, "1h 1m"},   {7199, "1h 59m"},
        {86399, "23h 59m"}, {86400, "1d"},     {90000, "1d 1h"}, {90061, "1d 1h"},  {864000, "10d"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(RJUtils::DurationToString(seconds), text) << seconds;
    }
}

TEST_F(RJUtilsClock, RecurringWindows) {
    using R = RJUtils::Recurrence;
    using W = RJUtils::RJRecurrentTimeUtils;
    struct Case {
        const char* name;
        DateTime test;
        DateTime start;
        // The length of each occurrence. Rows without a recurrence do not depend on it: the
        // open-ended one is still inside years after its 2 hours.
        float hours;
        std::optional<R> recur;
        // Ends the series, not an occurrence already running; empty means the series has no end.
        std::optional<DateTime> end;
        bool inside;
        std::optional<DateTime> windowStart;
        std::optional<DateTime> windowEnd;
    };
    const DateTime day1 = Utc(2024, 1, 1, 10);
    // A daily series from 1 January 10:00 with 2 hours has its third window on 3 January from
    // 10:00 to 12:00, and 12:00 itself still belongs. A monthly series from 31 January falls on 29
    // February in 2024. An hourly window of 0.25 hours runs from 15:00 to 15:15.
    const Case cases[] = {
        {"daily, day 3 inside",
         Utc(2024, 1, 3, 11),
         day1,
         2,
         R::daily,
         {},
         true,
         Utc(2024, 1, 3, 10),
         Utc(2024, 1, 3, 12)},
        {"daily, both ends belong",
         Utc(2024, 1, 3, 12),
         day1,
         2,
         R::daily,
         {},
         true,
         Utc(2024, 1, 3, 10),
         Utc(2024, 1, 3, 12)},
        {"daily, between windows", Utc(2024, 1, 3, 13), day1, 2, R::daily, {}, false, {}, {}},
        {"daily, before the first", Utc(2023, 12, 31), day1, 2, R::daily, {}, false, {}, {}},
        {"weekly",
         Utc(2024, 1, 15, 10, 30),
         day1,
         1,
         R::weekly,
         {},
         true,
         Utc(2024, 1, 15, 10),
         Utc(2024, 1, 15, 11)},
        {"monthly clamps to short months",
         Utc(2024, 2, 29, 10),
         Utc(2024, 1, 31, 9),
         2,
         R::monthly,
         {},
         true,
         Utc(2024, 2, 29, 9),
         Utc(2024, 2, 29, 11)},
        {"hourly with end inside", Utc(2024, 1, 1, 15, 10), day1, 0.25f, R::hourly, Utc(2024, 1, 2), true,
         Utc(2024, 1, 1, 15), Utc(2024, 1, 1, 15, 15)},
        {"series ended", Utc(2024, 1, 5, 11), day1, 2, R::daily, Utc(2024, 1, 4), false, {}, {}},
        // The first occurrence runs past the series' end; it still runs its whole length.
        {"inside an occurrence but after the end",
         Utc(2024, 1, 1, 11),
         day1,
         2,
         R::daily,
         Utc(2024, 1, 1, 10, 30),
         true,
         day1,
         Utc(2024, 1, 1, 12)},
        {"after the end and outside the last occurrence", Utc(2024, 1, 1, 12, 30), day1, 2, R::daily,
         Utc(2024, 1, 1, 10, 30), false, {}, {}},
        {"once, open-ended", Utc(2030, 1, 1), day1, 2, std::nullopt, {}, true, day1, std::nullopt},
        {"once, before its end", Utc(2024, 1, 2), day1, 2, std::nullopt, Utc(2024, 1, 3), true, day1,
         Utc(2024, 1, 3)},
        {"once, after its end", Utc(2024, 1, 4), day1, 2, std::nullopt, Utc(2024, 1, 3), false, {}, {}},
        {"once, before its start", Utc(2023, 1, 4), day1, 2, std::nullopt, {}, false, {}, {}},
    };
    for (const Case& c : cases) {
        // Both outputs start with a date that no row expects, so an output the call leaves
        // untouched shows up as a mismatch.
        std::optional<DateTime> s = Utc(1999, 1, 1);
        std::optional<DateTime> e = Utc(1999, 1, 1);
        EXPECT_EQ(W::InRecurrentTimeWindow(c.test, c.start, c.hours, c.recur, s, e, c.end), c.inside)
            << c.name;
        EXPECT_EQ(s, c.windowStart) << c.name;
        EXPECT_EQ(e, c.windowEnd) << c.name;
    }
    // Beyond the iteration limit nothing is found.
    std::optional<DateTime> s, e;
    // A secondly series has an occurrence at every second, so second 20000 would match, but the
    // search stops at its limit of 10000 steps and answers false. A length of 0 hours still
    // matches its own start, because both ends belong to the window.
    EXPECT_FALSE(
        W::InRecurrentTimeWindow(Utc(2024, 1, 1, 10, 0, 0).AddSeconds(20000), day1, 0.0f, R::secondly, s, e));
    EXPECT_TRUE(
        W::InRecurrentTimeWindow(Utc(2024, 1, 1, 10, 0, 0).AddSeconds(9999), day1, 0.0f, R::secondly, s, e));
}

TEST_F(RJUtilsClock, NextRecurringWindow) {
    using R = RJUtils::Recurrence;
    using W = RJUtils::RJRecurrentTimeUtils;
    const DateTime day1 = Utc(2024, 1, 1, 10);
    std::optional<DateTime> s, e;
    W::GetNextRecurrentTimeWindow(Utc(2024, 1, 3, 11), day1, 2, R::daily, s, e);
    EXPECT_EQ(s, Utc(2024, 1, 4, 10)) << "inside window k gives window k + 1";
    EXPECT_EQ(e, Utc(2024, 1, 4, 12));
    // At 13:00 on 3 January the coming window is that of the 4th, and the call answers with the
    // 5th; callers have to reckon with that extra step.
    W::GetNextRecurrentTimeWindow(Utc(2024, 1, 3, 13), day1, 2, R::daily, s, e);
    EXPECT_EQ(s, Utc(2024, 1, 5, 10)) << "between windows: one after the coming one";
    W::GetNextRecurrentTimeWindow(Utc(2024, 1, 9, 13), day1, 2, R::daily, s, e, Utc(2024, 1, 5));
    EXPECT_EQ(s, std::nullopt) << "the series has ended";
    EXPECT_EQ(e, std::nullopt);
    // Without a recurrence the single window is returned while its start lies ahead, and it closes
    // at the series' end, not 2 hours after the start.
    W::GetNextRecurrentTimeWindow(Utc(2023, 1, 1), day1, 2, std::nullopt, s, e, Utc(2024, 2, 1));
    EXPECT_EQ(s, day1);
    EXPECT_EQ(e, Utc(2024, 2, 1));
    W::GetNextRecurrentTimeWindow(Utc(2025, 1, 1), day1, 2, std::nullopt, s, e);
    EXPECT_EQ(s, std::nullopt);
}

// A recurrence is read by its exact lower-case name. Unknown names, empty text, null and a missing
// key give no recurrence, which the window functions treat as a one-time event; a value that is
// not text raises.
TEST_F(RJUtilsClock, RecurrenceNames) {
    auto record =
        Engine::Json::Parse(R"({"a":"daily","b":"Daily","c":"","d":"3","e":null,"f":4})").as_object();
    using W = RJUtils::RJRecurrentTimeUtils;
    EXPECT_EQ(W::LoadRecurrence(record, "a"), RJUtils::Recurrence::daily);
    EXPECT_EQ(W::LoadRecurrence(record, "b"), std::nullopt) << "exact case";
    EXPECT_EQ(W::LoadRecurrence(record, "c"), std::nullopt);
    EXPECT_EQ(W::LoadRecurrence(record, "d"), std::nullopt) << "a name, not a number";
    EXPECT_EQ(W::LoadRecurrence(record, "e"), std::nullopt);
    EXPECT_EQ(W::LoadRecurrence(record, "missing"), std::nullopt);
    EXPECT_THROW(W::LoadRecurrence(record, "f"), InvalidCastException);
    // The window test is built around this limit with its 9999 and 20000 seconds, so both have to
    // change together.
    EXPECT_EQ(W::MAX_ITERATIONS, 10000);
}

TEST_F(RJUtilsClock, SmallUtilities) {
    // Bands follow the number of digits, but 10, 100, 1000, 10000 and 100000 fall into band 0, as
    // do zero and negative amounts: 9 gives 1, 10 gives 0 and 11 gives 2.
    const std::pair<int, int> bands[] = {{-5, 0},   {0, 0},     {1, 1},     {9, 1},      {10, 0},
                                         {11, 2},   {99, 2},    {100, 0},   {101, 3},    {1000, 0},
                                         {1001, 4}, {10000, 0}, {10001, 5}, {100000, 0}, {100001, 6}};
    for (const auto& [amount, band] : bands) {
        EXPECT_EQ(RJUtils::KontagentCurrencyLevelIndex(amount), band) << amount;
    }
    EXPECT_TRUE(RJUtils::IsASCII("plain ~ text"));
    EXPECT_TRUE(RJUtils::IsASCII(""));
    EXPECT_FALSE(RJUtils::IsASCII("caf\xc3\xa9"));
    EXPECT_TRUE(RJUtils::IsLetterOrDigit("abc123"));
    EXPECT_TRUE(RJUtils::IsLetterOrDigit("caf\xc3\xa9\xd9\xa3")); // e acute, Arabic-Indic three
    EXPECT_TRUE(RJUtils::IsLetterOrDigit(""));
    EXPECT_FALSE(RJUtils::IsLetterOrDigit("a b"));
    EXPECT_FALSE(RJUtils::IsLetterOrDigit("a_b"));
    // 0xFF cannot occur in UTF-8, so undecodable text is answered with false and not with an
    // error.
    EXPECT_FALSE(RJUtils::IsLetterOrDigit("\xff"));
    EXPECT_EQ(RJUtils::BoolToInt(true), 1);
    EXPECT_EQ(RJUtils::GetiOSDeviceTypeString(), "Unknown");
}
