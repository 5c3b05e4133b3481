// Dates and time spans: 100-nanosecond ticks from 0001-01-01 00:00:00 (proleptic Gregorian), a
// date carrying a kind (UTC, local or unspecified). Arithmetic and comparison use the ticks and
// ignore the kind; only the conversions between UTC and local time look at it.
//
// The device-local zone is a fixed offset from UTC, zero unless set with SetLocalUtcOffset. It is
// never read from the machine's zone database or the TZ variable, so runs and tests give the
// same dates on every machine.
//
// Texts are read and written with the pattern letters of the original runtime ("MM/dd/yyyy
// HH:mm:ss tt", "yyyy-MM-dd'T'HH:mm:ss.fffK", "u", ...) and a culture that is chosen explicitly,
// never the machine's locale. The invariant culture and "en-US" are known; both use English month
// and day names, "/" and ":" as separators and AM/PM.
#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // Whole units; the double forms round to the nearest millisecond, as the original runtime.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr std::int64_t Ticks() const { return ticks_; }
    int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }
    TimeSpan Duration() const { return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_); }

    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr bool operator==(const TimeSpan&) const = default;
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;
    // "[ws][-]{ d | [d.]h:m[:s[.f]] | d:h:m:s[.f] }[ws]" with hours 0-23, minutes and seconds
    // 0-59 and up to seven fraction digits; none for anything else.
    static std::optional<TimeSpan> TryParse(std::string_view text);

private:
    std::int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek {
    Sunday = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6
};

// The cultures texts are read and written with. Pass one explicitly; nothing here follows the
// machine's locale.
class CultureInfo {
public:
    // The culture's name: "" for the invariant culture.
    const std::string& Name() const { return name_; }
    static const CultureInfo& Invariant();
    static const CultureInfo& EnUS();
    // The culture of that name (exact, case-insensitive as culture names are); none when unknown.
    static const CultureInfo* Find(std::string_view name);

    // Standard patterns of the culture.
    const char* ShortDatePattern() const;
    const char* LongDatePattern() const;
    const char* ShortTimePattern() const;
    const char* LongTimePattern() const;
    bool operator==(const CultureInfo& o) const { return this == &o; }

private:
    explicit CultureInfo(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

// Read styles of exact parsing (flags).
enum class DateTimeStyles : unsigned {
    None = 0,
    AllowWhiteSpaces = 1, // blanks before, after and inside the text are skipped
    AdjustToUniversal = 16,
    AssumeLocal = 32,     // a text without a zone is local time
    AssumeUniversal = 64, // a text without a zone is UTC
};
constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(DateTimeStyles set, DateTimeStyles flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    // Tick 0 (0001-01-01 00:00:00), unspecified: the zero date.
    constexpr DateTime() = default;
    // Throws std::out_of_range for ticks outside 0..MaxTicks.
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks), kind_(kind) {
        if (ticks < 0 || ticks > MaxTicks) {
            throw std::out_of_range("date-time ticks out of range");
        }
    }
    // Throw std::out_of_range for a date or time that does not exist.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // The device clock: UTC now, and local now (UTC plus the local offset).
    static DateTime UtcNow();
    static DateTime Now();
    // Tests replace the device clock; an empty function restores the system clock.
    static void SetUtcNowSource(std::function<DateTime()> source);
    // The device-local zone's offset from UTC.
    static TimeSpan LocalUtcOffset();
    static void SetLocalUtcOffset(TimeSpan offset);

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    int DayOfYear() const;
    Engine::DayOfWeek DayOfWeek() const;
    // Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // The arithmetic throws std::out_of_range when the result leaves years 1 to 9999. The double
    // forms round to the nearest whole millisecond first, as the original runtime did.
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime Subtract(TimeSpan span) const { return AddTicks(-span.Ticks()); }
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // Calendar months and years; the day is clamped to the length of the month reached.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Subtract(span); }
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

    // The same ticks with another kind.
    static DateTime SpecifyKind(const DateTime& value, DateTimeKind kind);
    // UTC stays; local and unspecified are taken as local time.
    DateTime ToUniversalTime() const;
    // Local stays; UTC and unspecified are taken as UTC.
    DateTime ToLocalTime() const;

    // The general pattern of the invariant culture, "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    // A custom pattern or a one-letter standard pattern (d D t T g G o O r R s u). Throws
    // std::invalid_argument for an unknown standard pattern.
    std::string ToString(std::string_view pattern,
                         const CultureInfo& culture = CultureInfo::Invariant()) const;

    // The lenient general read: a numeric date month/day/year (two-digit years 30-99 in the
    // 1900s, else the 2000s), year-month-day with "-" or "/", English month names ("15 Mar 2021",
    // "March 15, 2021"), an optional weekday name, a time h[:mm[:ss[.fffffff]]] with AM/PM, "T"
    // between date and time, and a zone "Z", "GMT", "UTC" or +hh[:mm]. A text with a zone is
    // converted to local time (kind local); without one the kind is unspecified. A text without a
    // date takes today's local date; a date without a time is midnight.
    static std::optional<DateTime> TryParse(std::string_view text, const CultureInfo& culture);
    // Exact read against one custom or standard pattern. A text without any date part takes
    // today's date; a date without a year the current year, without a month January, without a
    // day the first. With a zone in the text the result is local (or UTC with
    // AdjustToUniversal); without one the Assume... styles decide, else unspecified.
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view pattern,
                                                 const CultureInfo& culture,
                                                 DateTimeStyles styles = DateTimeStyles::None);

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

} // namespace Engine
