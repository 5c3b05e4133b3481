#include <gtest/gtest.h>

#include "engine/util/DateTime.h"

using namespace Engine;

namespace {
// A fixed device clock and zone for each test, restored afterwards.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        DateTime::SetUtcNowSource([this] { return now; });
        DateTime::SetLocalUtcOffset(TimeSpan());
    }
    void TearDown() override {
        DateTime::SetUtcNowSource({});
        DateTime::SetLocalUtcOffset(TimeSpan());
    }
    DateTime now{2024, 6, 12, 9, 30, 0, DateTimeKind::Utc};
};

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime(y, mo, d, h, mi, s, ms, DateTimeKind::Utc);
}
} // namespace

TEST_F(DateTimeTest, CalendarOfTicks) {
    EXPECT_EQ(DateTime().Ticks(), 0);
    EXPECT_EQ(Utc(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
    EXPECT_EQ(DateTime::MaxValue().Month(), 12);
    EXPECT_EQ(DateTime::MaxValue().Day(), 31);
    DateTime leap = Utc(2024, 2, 29, 23, 59, 59, 999);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.Hour(), 23);
    EXPECT_EQ(leap.Millisecond(), 999);
    EXPECT_EQ(leap.DayOfYear(), 60);
    EXPECT_EQ(DateTime().DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(Utc(2024, 6, 12).DayOfWeek(), DayOfWeek::Wednesday);
    EXPECT_EQ(Utc(2000, 12, 31).DayOfYear(), 366);
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
}

TEST_F(DateTimeTest, ArithmeticKeepsKindAndClampsCalendarMonths) {
    EXPECT_EQ(Utc(2023, 1, 31).AddMonths(1), Utc(2023, 2, 28));
    EXPECT_EQ(Utc(2024, 1, 31).AddMonths(1), Utc(2024, 2, 29));
    EXPECT_EQ(Utc(2024, 3, 31).AddMonths(-13), Utc(2023, 2, 28));
    EXPECT_EQ(Utc(2024, 2, 29, 10).AddYears(1), Utc(2025, 2, 28, 10));
    EXPECT_EQ(Utc(2024, 1, 1).AddMonths(1).Kind(), DateTimeKind::Utc);
    // The double forms round to the millisecond.
    EXPECT_EQ(Utc(2024, 1, 1).AddHours(1.5), Utc(2024, 1, 1, 1, 30));
    EXPECT_EQ(Utc(2024, 1, 1).AddSeconds(0.0004).Ticks(), Utc(2024, 1, 1).Ticks());
    EXPECT_EQ(Utc(2024, 1, 1).AddSeconds(0.0005).Ticks(), Utc(2024, 1, 1).Ticks() + 10'000);
    EXPECT_EQ(Utc(2024, 1, 1).AddSeconds(-0.0005).Ticks(), Utc(2024, 1, 1).Ticks() - 10'000);
    EXPECT_EQ(Utc(2024, 1, 2) - Utc(2024, 1, 1), TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(Utc(2024, 1, 1), DateTime(2024, 1, 1)) << "comparison ignores the kind";
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime().AddDays(-1), std::out_of_range);
    EXPECT_THROW(Utc(9999, 12, 1).AddMonths(1), std::out_of_range);
}

TEST_F(DateTimeTest, LocalTimeIsTheFixedOffsetNotTheMachineZone) {
    DateTime unspecified(2024, 6, 12, 12, 0, 0);
    EXPECT_EQ(unspecified.ToUniversalTime(), Utc(2024, 6, 12, 12)) << "zero offset unless set";
    DateTime::SetLocalUtcOffset(TimeSpan(2, 0, 0));
    EXPECT_EQ(unspecified.ToUniversalTime(), Utc(2024, 6, 12, 10));
    EXPECT_EQ(unspecified.ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(Utc(2024, 6, 12, 10).ToLocalTime(), DateTime(2024, 6, 12, 12, 0, 0));
    EXPECT_EQ(Utc(2024, 6, 12, 10).ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 6, 12, 11, 30, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
}

TEST_F(DateTimeTest, FormatsThePatternsInUse) {
    struct Case {
        DateTime value;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {Utc(2021, 3, 15, 14, 5, 9, 750), "MM/dd/yyyy HH:mm:ss tt", "03/15/2021 14:05:09 PM"},
        {Utc(2021, 3, 15, 0, 30, 0), "MM/dd/yyyy HH:mm:ss tt", "03/15/2021 00:30:00 AM"},
        {Utc(2021, 3, 15, 0, 30, 0), "MM\\/dd\\/yyyy hh:mm tt", "03/15/2021 12:30 AM"},
        {Utc(2021, 3, 5, 4, 5, 9, 123), "yyyy-MM-dd'T'HH:mm:ss.fffK", "2021-03-05T04:05:09.123Z"},
        {DateTime(2021, 3, 5, 4, 5, 9), "yyyy-MM-dd'T'HH:mm:ss.fffK", "2021-03-05T04:05:09.000"},
        {DateTime(2021, 3, 5, 4, 5, 9, DateTimeKind::Local), "yyyy-MM-ddTHH:mm:ssK",
         "2021-03-05T04:05:09+00:00"},
        {Utc(2021, 3, 5, 4, 5, 9, 123), "yyyy-MM-dd HH:mm:ss.ffffff", "2021-03-05 04:05:09.123000"},
        {Utc(2021, 3, 5, 4, 5, 9, 120), "HH:mm:ss.ff", "04:05:09.12"},
        {Utc(2021, 3, 5, 4, 5, 9, 100), "ss.FFF", "09.1"},
        {Utc(2021, 3, 5, 4, 5, 9), "ss.FFF", "09"},
        {Utc(2021, 3, 5, 4, 5, 9), "yyyy-MM-dd H:mm:ss", "2021-03-05 4:05:09"},
        {Utc(2021, 3, 5, 4, 5, 9), "u", "2021-03-05 04:05:09Z"},
        {Utc(1994, 11, 15, 8, 12, 31), "r", "Tue, 15 Nov 1994 08:12:31 GMT"},
        {Utc(2021, 3, 5, 4, 5, 9), "s", "2021-03-05T04:05:09"},
        {Utc(2021, 3, 5, 4, 5, 9, 1), "o", "2021-03-05T04:05:09.0010000Z"},
        {Utc(2026, 12, 18, 8, 53, 0), "G", "12/18/2026 08:53:00"},
        {Utc(2021, 3, 5), "dddd d MMMM yy, ddd MMM", "Friday 5 March 21, Fri Mar"},
        {Utc(2021, 3, 5, 13), "h t %h", "1 P 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToString(c.pattern), c.text) << c.pattern;
    }
    EXPECT_EQ(Utc(2026, 12, 18, 8, 53, 0).ToString("G", CultureInfo::EnUS()), "12/18/2026 8:53:00 AM");
    EXPECT_EQ(Utc(2026, 12, 18, 8, 53, 0).ToString(), "12/18/2026 08:53:00");
    EXPECT_THROW(DateTime().ToString("Q"), std::invalid_argument);
}

TEST_F(DateTimeTest, ExactReadOfThePatternsInUse) {
    struct Case {
        const char* text;
        const char* pattern;
        DateTimeStyles styles;
        std::optional<DateTime> expected;
    };
    const auto none = DateTimeStyles::None;
    const auto utc = DateTimeStyles::AssumeUniversal | DateTimeStyles::AdjustToUniversal;
    const Case cases[] = {
        {"03/15/2021 02:05 PM", "MM/dd/yyyy hh:mm tt", none, DateTime(2021, 3, 15, 14, 5, 0)},
        {"03/15/2021 12:05:09 am", "MM/dd/yyyy hh:mm:ss tt", none, DateTime(2021, 3, 15, 0, 5, 9)},
        {"03/15/2021, 14:05", "MM/dd/yyyy, HH:mm", none, DateTime(2021, 3, 15, 14, 5, 0)},
        {"03/15/2021 14:05", "MM/dd/yyyy HH:mm", none, DateTime(2021, 3, 15, 14, 5, 0)},
        {"3/15/2021 14:05", "MM/dd/yyyy HH:mm", none, std::nullopt},
        {"03/15/2021 14:05:09 PM", "MM/dd/yyyy HH:mm:ss tt", none, DateTime(2021, 3, 15, 14, 5, 9)},
        {"03/15/2021 00:30:00 AM", "MM/dd/yyyy HH:mm:ss tt", none, DateTime(2021, 3, 15, 0, 30, 0)},
        {"03/15/2021 13:30:00 AM", "MM/dd/yyyy HH:mm:ss tt", none, std::nullopt},
        {"03/15/2021 13:30 PM", "MM/dd/yyyy hh:mm tt", none, std::nullopt},
        {"03/15, 14:05", "MM/dd, HH:mm", none, DateTime(2024, 3, 15, 14, 5, 0)},
        {"20, 14:05", "dd, HH:mm", none, DateTime(2024, 1, 20, 14, 5, 0)},
        {"2019-05-01", "yyyy-MM-dd", utc, Utc(2019, 5, 1)},
        {"2019-13-01", "yyyy-MM-dd", utc, std::nullopt},
        {"2019-02-29", "yyyy-MM-dd", utc, std::nullopt},
        {"2021-03-15 14:05:09", "yyyy-MM-dd HH:mm:ss", utc, Utc(2021, 3, 15, 14, 5, 9)},
        {"2021-03-15 14:05:09.123456", "yyyy-MM-dd HH:mm:ss.ffffff", utc,
         Utc(2021, 3, 15, 14, 5, 9, 123).AddTicks(4560)},
        {"2021-03-15 4:05:09", "yyyy-MM-dd H:mm:ss", utc, Utc(2021, 3, 15, 4, 5, 9)},
        {"2021-03-15T14:05:09.123+02:00", "yyyy-MM-dd'T'HH:mm:ss.fffK", DateTimeStyles::AdjustToUniversal,
         Utc(2021, 3, 15, 12, 5, 9, 123)},
        {"2021-03-15 14:05:09Z", "u", DateTimeStyles::AdjustToUniversal, Utc(2021, 3, 15, 14, 5, 9)},
        {"Tue, 15 Nov 1994 08:12:31 GMT", "r", DateTimeStyles::AdjustToUniversal,
         Utc(1994, 11, 15, 8, 12, 31)},
        {"Wed, 15 Nov 1994 08:12:31 GMT", "r", DateTimeStyles::AdjustToUniversal, std::nullopt},
        {" 2019-05-01 ", "yyyy-MM-dd", DateTimeStyles::AllowWhiteSpaces, DateTime(2019, 5, 1)},
        {" 2019-05-01", "yyyy-MM-dd", none, std::nullopt},
        {"2019-05-01x", "yyyy-MM-dd", none, std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = DateTime::TryParseExact(c.text, c.pattern, CultureInfo::Invariant(), c.styles);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text << " / " << c.pattern;
        if (got) {
            EXPECT_EQ(got->Ticks(), c.expected->Ticks())
                << c.text << " / " << c.pattern << " gave " << got->ToString("o");
            EXPECT_EQ(got->Kind(), c.expected->Kind()) << c.text;
        }
    }
}

TEST_F(DateTimeTest, FormattedTextReadsBackExactly) {
    DateTime start = Utc(2021, 3, 15, 14, 5, 9, 750);
    for (const char* pattern : {"MM/dd/yyyy HH:mm:ss tt", "yyyy-MM-dd HH:mm:ss.ffffff", "u", "r", "o"}) {
        auto back =
            DateTime::TryParseExact(start.ToString(pattern), pattern, CultureInfo::Invariant(),
                                    DateTimeStyles::AssumeUniversal | DateTimeStyles::AdjustToUniversal);
        ASSERT_TRUE(back) << pattern;
        EXPECT_EQ(back->Second(), 9) << pattern;
        EXPECT_EQ(back->Kind(), DateTimeKind::Utc) << pattern;
    }
}

TEST_F(DateTimeTest, GeneralReadWithTheParseCulture) {
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    const Case cases[] = {
        {"3/15/2021", DateTime(2021, 3, 15)},
        {"03/15/2021 14:05:09 PM", DateTime(2021, 3, 15, 14, 5, 9)},
        {"3/15/2021 2:05:09 PM", DateTime(2021, 3, 15, 14, 5, 9)},
        {"3/15/2021 12:00 AM", DateTime(2021, 3, 15, 0, 0, 0)},
        {"3/15/21 3 pm", DateTime(2021, 3, 15, 15, 0, 0)},
        {"3/15/45", DateTime(1945, 3, 15)},
        {"2021-03-15", DateTime(2021, 3, 15)},
        {"2021/03/15 14:05", DateTime(2021, 3, 15, 14, 5, 0)},
        {"2021-03-15T14:05:09.1234567", DateTime(2021, 3, 15, 14, 5, 9).AddTicks(1'234'567)},
        {"2021-03-15T14:05:09Z", DateTime(2021, 3, 15, 14, 5, 9, DateTimeKind::Local)},
        {"2021-03-15T14:05:09+02:00", DateTime(2021, 3, 15, 12, 5, 9, DateTimeKind::Local)},
        {"2021-03-15 14:05:09 -0130", DateTime(2021, 3, 15, 15, 35, 9, DateTimeKind::Local)},
        {"Tue, 15 Nov 1994 08:12:31 GMT", DateTime(1994, 11, 15, 8, 12, 31, DateTimeKind::Local)},
        {"March 15, 2021", DateTime(2021, 3, 15)},
        {"15 Mar 2021 10:00", DateTime(2021, 3, 15, 10, 0, 0)},
        {"3/15", DateTime(2024, 3, 15)},
        {"10:30", DateTime(2024, 6, 12, 10, 30, 0)},
        {"  3/15/2021  ", DateTime(2021, 3, 15)},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"2021-02-30", std::nullopt},
        {"13/15/2021", std::nullopt},
        {"15.03.2021 10:00", std::nullopt},
        {"2021-03-15 25:00", std::nullopt},
        {"Mon, 15 Nov 1994", std::nullopt},
        {"3/15/2021 junk", std::nullopt},
    };
    for (const CultureInfo* culture : {&CultureInfo::Invariant(), &CultureInfo::EnUS()}) {
        for (const Case& c : cases) {
            auto got = DateTime::TryParse(c.text, *culture);
            ASSERT_EQ(got.has_value(), c.expected.has_value()) << "'" << c.text << "'";
            if (got) {
                EXPECT_EQ(got->Ticks(), c.expected->Ticks()) << c.text << " gave " << got->ToString("o");
                EXPECT_EQ(got->Kind(), c.expected->Kind()) << c.text;
            }
        }
    }
    DateTime::SetLocalUtcOffset(TimeSpan(1, 0, 0));
    EXPECT_EQ(DateTime::TryParse("2021-03-15T14:05:09Z", CultureInfo::Invariant())->Hour(), 15)
        << "a zoned text becomes device-local time";
}

TEST(CultureInfoTest, KnowsTheInvariantAndUsCultures) {
    EXPECT_EQ(CultureInfo::Find(""), &CultureInfo::Invariant());
    EXPECT_EQ(CultureInfo::Find("en-US"), &CultureInfo::EnUS());
    EXPECT_EQ(CultureInfo::Find("en-us"), &CultureInfo::EnUS());
    EXPECT_EQ(CultureInfo::Find("fr-FR"), nullptr);
    EXPECT_EQ(CultureInfo::Invariant().Name(), "");
    EXPECT_EQ(CultureInfo::EnUS().Name(), "en-US");
}

TEST(TimeSpanTest, ReadsAndWritesSpanText) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> ticks;
    };
    const std::int64_t s = TimeSpan::TicksPerSecond;
    const Case cases[] = {
        {"3", 3 * TimeSpan::TicksPerDay},
        {"01:02", 3720 * s},
        {"01:02:03", 3723 * s},
        {"1:2:3", 3723 * s},
        {"1.02:03:04", 86400 * s + 7384 * s},
        {"1.02:03:04.5", 86400 * s + 7384 * s + 5'000'000},
        {"1:02:03:04", 86400 * s + 7384 * s},
        {"-00:00:30", -30 * s},
        {" 00:10:00 ", 600 * s},
        {"00:00:00.1234567", 1'234'567},
        {"24:00:00", std::nullopt},
        {"00:60", std::nullopt},
        {"00:00:00.12345678", std::nullopt},
        {"1.", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = TimeSpan::TryParse(c.text);
        ASSERT_EQ(got.has_value(), c.ticks.has_value()) << "'" << c.text << "'";
        if (got) {
            EXPECT_EQ(got->Ticks(), *c.ticks) << c.text;
        }
    }
    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 500).ToString(), "1.02:03:04.5000000");
    EXPECT_EQ(TimeSpan(0, 0, 30).ToString(), "00:00:30");
    EXPECT_EQ((-TimeSpan(0, 0, 30)).ToString(), "-00:00:30");
    EXPECT_EQ(TimeSpan::FromHours(1.5).Ticks(), 5400 * s);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 1, 30).TotalMinutes(), 1.5);
}
