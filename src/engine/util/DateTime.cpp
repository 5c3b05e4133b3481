#include "engine/util/DateTime.h"

#include "engine/util/Text.h"

#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace Engine {

namespace {

constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr std::int64_t kMaxMillis = (DateTime::MaxTicks + 1) / TimeSpan::TicksPerMillisecond;
// Ticks of 1970-01-01, the system clock's origin.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

constexpr std::array<int, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kMonthAbbr[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr const char* kDayAbbr[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

bool Leap(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Days from 0001-01-01 to the date, or -1 when the date does not exist.
std::int64_t DaysFromCivil(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        return -1;
    }
    const auto& table = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
    if (day < 1 || day > table[month] - table[month - 1]) {
        return -1;
    }
    std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + table[month - 1] + day - 1;
}

struct Civil {
    int year;
    int month;
    int day;
    int dayOfYear; // 1-based
};

Civil CivilFromTicks(std::int64_t ticks) {
    std::int64_t n = ticks / kTicksPerDay;
    std::int64_t y400 = n / 146097;
    n -= y400 * 146097;
    std::int64_t y100 = n / 36524;
    if (y100 == 4) {
        y100 = 3;
    }
    n -= y100 * 36524;
    std::int64_t y4 = n / 1461;
    n -= y4 * 1461;
    std::int64_t y1 = n / 365;
    if (y1 == 4) {
        y1 = 3;
    }
    n -= y1 * 365;
    Civil c{};
    c.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    c.dayOfYear = static_cast<int>(n) + 1;
    const auto& table = Leap(c.year) ? kDaysToMonth366 : kDaysToMonth365;
    int m = 1;
    while (n >= table[m]) {
        ++m;
    }
    c.month = m;
    c.day = static_cast<int>(n - table[m - 1]) + 1;
    return c;
}

std::int64_t TimeTicks(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return -1;
    }
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
           second * TimeSpan::TicksPerSecond;
}

std::int64_t RoundedMillis(double value, std::int64_t scale) {
    double millis = value * static_cast<double>(scale) + (value >= 0 ? 0.5 : -0.5);
    if (!(millis > -static_cast<double>(kMaxMillis) && millis < static_cast<double>(kMaxMillis))) {
        throw std::out_of_range("date-time value out of range");
    }
    return static_cast<std::int64_t>(millis);
}

std::mutex gNowMutex;
std::function<DateTime()> gNowSource;
std::atomic<std::int64_t> gLocalOffsetTicks{0};

inline bool IEquals(std::string_view a, std::string_view b) { return EqualsIgnoreCase(a, b); }

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void Pad(std::string& out, std::int64_t value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) {
        out.push_back('-');
    }
    if (static_cast<int>(digits.size()) < width) {
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    }
    out += digits;
}

int RunLength(std::string_view p, std::size_t i) {
    std::size_t j = i;
    while (j < p.size() && p[j] == p[i]) {
        ++j;
    }
    return static_cast<int>(j - i);
}

// The custom pattern of a one-letter standard pattern, or null when the letter is unknown.
const char* StandardPattern(char c, const CultureInfo& culture) {
    static thread_local std::string combined;
    switch (c) {
    case 'd':
        return culture.ShortDatePattern();
    case 'D':
        return culture.LongDatePattern();
    case 't':
        return culture.ShortTimePattern();
    case 'T':
        return culture.LongTimePattern();
    case 'g':
        combined = std::string(culture.ShortDatePattern()) + " " + culture.ShortTimePattern();
        return combined.c_str();
    case 'G':
        combined = std::string(culture.ShortDatePattern()) + " " + culture.LongTimePattern();
        return combined.c_str();
    case 'o':
    case 'O':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r':
    case 'R':
        return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u':
        return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    default:
        return nullptr;
    }
}

void AppendOffset(std::string& out, std::int64_t offsetTicks, int width) {
    out.push_back(offsetTicks < 0 ? '-' : '+');
    std::int64_t a = offsetTicks < 0 ? -offsetTicks : offsetTicks;
    int hours = static_cast<int>(a / TimeSpan::TicksPerHour);
    int minutes = static_cast<int>((a / TimeSpan::TicksPerMinute) % 60);
    Pad(out, hours, width >= 2 ? 2 : 1);
    if (width >= 3) {
        out.push_back(':');
        Pad(out, minutes, 2);
    }
}

// ---- reading -------------------------------------------------------------------------------

struct Cursor {
    std::string_view s;
    std::size_t i = 0;
    bool End() const { return i >= s.size(); }
    char Peek() const { return i < s.size() ? s[i] : '\0'; }
    void SkipBlanks() {
        while (i < s.size() && IsBlank(s[i])) {
            ++i;
        }
    }
    // Reads between min and max digits; false (nothing consumed) when fewer than min are there.
    bool Digits(int min, int max, int& value, int* count = nullptr) {
        std::size_t j = i;
        std::int64_t v = 0;
        while (j < s.size() && IsDigit(s[j]) && static_cast<int>(j - i) < max) {
            v = v * 10 + (s[j] - '0');
            ++j;
        }
        int n = static_cast<int>(j - i);
        if (n < min) {
            return false;
        }
        value = static_cast<int>(v);
        if (count) {
            *count = n;
        }
        i = j;
        return true;
    }
    std::string_view Word() {
        std::size_t j = i;
        while (j < s.size() && IsAlpha(s[j])) {
            ++j;
        }
        std::string_view w = s.substr(i, j - i);
        i = j;
        return w;
    }
};

// Matches a month or day name (full or abbreviated, any case) at the cursor.
int MatchName(Cursor& c, const char* const* full, const char* const* abbr, int count, bool allowFull,
              bool allowAbbr) {
    std::size_t start = c.i;
    std::string_view w = c.Word();
    for (int k = 0; k < count; ++k) {
        if ((allowFull && IEquals(w, full[k])) || (allowAbbr && IEquals(w, abbr[k]))) {
            return k;
        }
    }
    c.i = start;
    return -1;
}

// Parses a fraction of a second of up to seven significant digits (more are cut off).
std::int64_t FractionTicks(std::string_view digits) {
    std::int64_t v = 0;
    int n = 0;
    for (char ch : digits) {
        if (n == 7) {
            break;
        }
        v = v * 10 + (ch - '0');
        ++n;
    }
    while (n < 7) {
        v *= 10;
        ++n;
    }
    return v;
}

// +hh, +hhmm, +hh:mm, +h (a sign already seen is at the cursor).
bool ReadOffset(Cursor& c, std::int64_t& offsetTicks) {
    char sign = c.Peek();
    if (sign != '+' && sign != '-') {
        return false;
    }
    ++c.i;
    int hours = 0;
    int minutes = 0;
    int n = 0;
    if (!c.Digits(1, 2, hours, &n)) {
        return false;
    }
    if (c.Peek() == ':') {
        ++c.i;
        if (!c.Digits(2, 2, minutes)) {
            return false;
        }
    } else if (n == 2 && IsDigit(c.Peek())) {
        if (!c.Digits(2, 2, minutes)) {
            return false;
        }
    }
    if (hours > 14 || minutes > 59) {
        return false;
    }
    offsetTicks = hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute;
    if (sign == '-') {
        offsetTicks = -offsetTicks;
    }
    return true;
}

// The AM/PM rule of the original runtime: AM takes hours 0-12 (12 is midnight), PM takes
// 0-23 and adds 12 below noon.
bool AdjustHour(int& hour, int mark) {
    if (mark == 1) {
        if (hour < 0 || hour > 12) {
            return false;
        }
        hour = hour == 12 ? 0 : hour;
    } else if (mark == 2) {
        if (hour < 0 || hour > 23) {
            return false;
        }
        if (hour < 12) {
            hour += 12;
        }
    }
    return true;
}

int ReadAmPm(Cursor& c, bool full) {
    if (c.End()) {
        return 0;
    }
    char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(c.Peek())));
    if (ch != 'A' && ch != 'P') {
        return 0;
    }
    if (full) {
        if (c.i + 1 >= c.s.size() || std::toupper(static_cast<unsigned char>(c.s[c.i + 1])) != 'M') {
            return 0;
        }
        c.i += 2;
    } else {
        c.i += 1;
    }
    return ch == 'A' ? 1 : 2;
}

struct Parsed {
    int year = -1;
    int month = -1;
    int day = -1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fraction = 0;
    int ampm = 0;
    int dayOfWeek = -1;
    bool hasZone = false;
    std::int64_t offsetTicks = 0;
    bool twoDigitYear = false;
};

int WindowYear(int yy) {
    return yy <= 29 ? 2000 + yy : 1900 + yy;
}

std::optional<DateTime> Build(Parsed p, DateTimeStyles styles) {
    if (p.twoDigitYear) {
        p.year = WindowYear(p.year);
    }
    if (p.year < 0 && p.month < 0 && p.day < 0) {
        DateTime today = DateTime::Now();
        p.year = today.Year();
        p.month = today.Month();
        p.day = today.Day();
    } else {
        if (p.year < 0) {
            p.year = DateTime::Now().Year();
        }
        if (p.month < 0) {
            p.month = 1;
        }
        if (p.day < 0) {
            p.day = 1;
        }
    }
    if (!AdjustHour(p.hour, p.ampm)) {
        return std::nullopt;
    }
    std::int64_t days = DaysFromCivil(p.year, p.month, p.day);
    std::int64_t time = TimeTicks(p.hour, p.minute, p.second);
    if (days < 0 || time < 0) {
        return std::nullopt;
    }
    std::int64_t ticks = days * kTicksPerDay + time + p.fraction;
    if (p.dayOfWeek >= 0 && (ticks / kTicksPerDay + 1) % 7 != p.dayOfWeek) {
        return std::nullopt;
    }
    std::int64_t local = DateTime::LocalUtcOffset().Ticks();
    DateTimeKind kind = DateTimeKind::Unspecified;
    bool adjust = HasStyle(styles, DateTimeStyles::AdjustToUniversal);
    if (p.hasZone || HasStyle(styles, DateTimeStyles::AssumeUniversal)) {
        ticks -= p.offsetTicks; // now UTC
        if (adjust) {
            kind = DateTimeKind::Utc;
        } else {
            ticks += local;
            kind = DateTimeKind::Local;
        }
    } else if (HasStyle(styles, DateTimeStyles::AssumeLocal)) {
        if (adjust) {
            ticks -= local;
            kind = DateTimeKind::Utc;
        } else {
            kind = DateTimeKind::Local;
        }
    }
    if (ticks < 0 || ticks > DateTime::MaxTicks) {
        return std::nullopt;
    }
    return DateTime(ticks, kind);
}

} // namespace

// ---- TimeSpan ------------------------------------------------------------------------------

TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
             milliseconds * TicksPerMillisecond) {}

TimeSpan TimeSpan::FromDays(double days) {
    return TimeSpan(RoundedMillis(days, 86'400'000) * TicksPerMillisecond);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return TimeSpan(RoundedMillis(hours, 3'600'000) * TicksPerMillisecond);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return TimeSpan(RoundedMillis(minutes, 60'000) * TicksPerMillisecond);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return TimeSpan(RoundedMillis(seconds, 1000) * TicksPerMillisecond);
}
TimeSpan TimeSpan::FromMilliseconds(double ms) {
    return TimeSpan(RoundedMillis(ms, 1) * TicksPerMillisecond);
}

std::string TimeSpan::ToString() const {
    std::string out;
    // The most negative span has no positive counterpart; work on the unsigned magnitude.
    std::uint64_t a =
        ticks_ < 0 ? 0 - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
    if (ticks_ < 0) {
        out.push_back('-');
    }
    std::uint64_t days = a / TicksPerDay;
    if (days > 0) {
        out += std::to_string(days);
        out.push_back('.');
    }
    Pad(out, static_cast<std::int64_t>((a / TicksPerHour) % 24), 2);
    out.push_back(':');
    Pad(out, static_cast<std::int64_t>((a / TicksPerMinute) % 60), 2);
    out.push_back(':');
    Pad(out, static_cast<std::int64_t>((a / TicksPerSecond) % 60), 2);
    std::uint64_t frac = a % TicksPerSecond;
    if (frac > 0) {
        out.push_back('.');
        Pad(out, static_cast<std::int64_t>(frac), 7);
    }
    return out;
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    Cursor c{text};
    c.SkipBlanks();
    bool negative = false;
    if (c.Peek() == '-') {
        negative = true;
        ++c.i;
    }
    auto number = [&](int maxDigits, std::int64_t& v) {
        std::size_t j = c.i;
        v = 0;
        while (j < text.size() && IsDigit(text[j])) {
            if (static_cast<int>(j - c.i) >= maxDigits) {
                return false;
            }
            v = v * 10 + (text[j] - '0');
            ++j;
        }
        if (j == c.i) {
            return false;
        }
        c.i = j;
        return true;
    };
    std::int64_t n1 = 0;
    if (!number(8, n1)) {
        return std::nullopt;
    }
    std::int64_t days = 0;
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    std::int64_t fraction = 0;
    auto readFraction = [&]() {
        if (c.Peek() != '.') {
            return true;
        }
        ++c.i;
        std::size_t j = c.i;
        while (j < text.size() && IsDigit(text[j])) {
            ++j;
        }
        if (j == c.i || j - c.i > 7) {
            return false;
        }
        fraction = FractionTicks(text.substr(c.i, j - c.i));
        c.i = j;
        return true;
    };
    std::vector<std::int64_t> parts{n1};
    if (c.Peek() == '.' && c.i + 1 < text.size() && IsDigit(text[c.i + 1])) {
        // d.h:m[:s[.f]]
        ++c.i;
        days = n1;
        parts.clear();
        std::int64_t h = 0;
        if (!number(2, h)) {
            return std::nullopt;
        }
        parts.push_back(h);
        if (c.Peek() != ':') {
            return std::nullopt;
        }
        while (c.Peek() == ':' && parts.size() < 3) {
            ++c.i;
            std::int64_t v = 0;
            if (!number(2, v)) {
                return std::nullopt;
            }
            parts.push_back(v);
        }
        hours = parts[0];
        minutes = parts[1];
        seconds = parts.size() > 2 ? parts[2] : 0;
        if (!readFraction()) {
            return std::nullopt;
        }
    } else if (c.Peek() == ':') {
        while (c.Peek() == ':' && parts.size() < 4) {
            ++c.i;
            std::int64_t v = 0;
            if (!number(2, v)) {
                return std::nullopt;
            }
            parts.push_back(v);
        }
        if (parts.size() == 4) {
            days = parts[0];
            hours = parts[1];
            minutes = parts[2];
            seconds = parts[3];
        } else {
            hours = parts[0];
            minutes = parts[1];
            seconds = parts.size() > 2 ? parts[2] : 0;
        }
        if (parts.size() >= 3 && !readFraction()) {
            return std::nullopt;
        }
    } else {
        days = n1;
    }
    c.SkipBlanks();
    if (!c.End()) {
        return std::nullopt;
    }
    if (hours > 23 || minutes > 59 || seconds > 59 || days > 10'675'199) {
        return std::nullopt;
    }
    // The largest day count with a time of day past 02:48:05.4775807 leaves the tick range.
    std::int64_t ticks = 0;
    if (__builtin_mul_overflow(days, TicksPerDay, &ticks) ||
        __builtin_add_overflow(
            ticks, hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond + fraction,
            &ticks)) {
        return std::nullopt;
    }
    return TimeSpan(negative ? -ticks : ticks);
}

// ---- CultureInfo ---------------------------------------------------------------------------

const CultureInfo& CultureInfo::Invariant() {
    static const CultureInfo culture("");
    return culture;
}

const CultureInfo& CultureInfo::EnUS() {
    static const CultureInfo culture("en-US");
    return culture;
}

const CultureInfo* CultureInfo::Find(std::string_view name) {
    if (name.empty()) {
        return &Invariant();
    }
    if (IEquals(name, "en-US")) {
        return &EnUS();
    }
    return nullptr;
}

const char* CultureInfo::ShortDatePattern() const {
    return name_.empty() ? "MM/dd/yyyy" : "M/d/yyyy";
}
const char* CultureInfo::LongDatePattern() const {
    return name_.empty() ? "dddd, dd MMMM yyyy" : "dddd, MMMM d, yyyy";
}
const char* CultureInfo::ShortTimePattern() const {
    return name_.empty() ? "HH:mm" : "h:mm tt";
}
const char* CultureInfo::LongTimePattern() const {
    return name_.empty() ? "HH:mm:ss" : "h:mm:ss tt";
}

// ---- DateTime ------------------------------------------------------------------------------

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    std::int64_t days = DaysFromCivil(year, month, day);
    std::int64_t time = TimeTicks(hour, minute, second);
    if (days < 0 || time < 0 || millisecond < 0 || millisecond > 999) {
        throw std::out_of_range("date-time component out of range");
    }
    ticks_ = days * kTicksPerDay + time + millisecond * TimeSpan::TicksPerMillisecond;
}

bool DateTime::IsLeapYear(int year) {
    return Leap(year);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) {
        throw std::out_of_range("month out of range");
    }
    const auto& table = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
    return table[month] - table[month - 1];
}

DateTime DateTime::UtcNow() {
    {
        std::lock_guard lock(gNowMutex);
        if (gNowSource) {
            return SpecifyKind(gNowSource(), DateTimeKind::Utc);
        }
    }
    auto since = std::chrono::system_clock::now().time_since_epoch();
    std::int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return DateTime(kUnixEpochTicks + ticks, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

void DateTime::SetUtcNowSource(std::function<DateTime()> source) {
    std::lock_guard lock(gNowMutex);
    gNowSource = std::move(source);
}

TimeSpan DateTime::LocalUtcOffset() {
    return TimeSpan(gLocalOffsetTicks.load());
}
void DateTime::SetLocalUtcOffset(TimeSpan offset) {
    gLocalOffsetTicks = offset.Ticks();
}

int DateTime::Year() const {
    return CivilFromTicks(ticks_).year;
}
int DateTime::Month() const {
    return CivilFromTicks(ticks_).month;
}
int DateTime::Day() const {
    return CivilFromTicks(ticks_).day;
}
int DateTime::DayOfYear() const {
    return CivilFromTicks(ticks_).dayOfYear;
}

DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Engine::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    if (ticks > MaxTicks - ticks_ || ticks < -ticks_) {
        throw std::out_of_range("date-time arithmetic out of range");
    }
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddMilliseconds(double value) const {
    return AddTicks(RoundedMillis(value, 1) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddSeconds(double value) const {
    return AddTicks(RoundedMillis(value, 1000) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddMinutes(double value) const {
    return AddTicks(RoundedMillis(value, 60'000) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddHours(double value) const {
    return AddTicks(RoundedMillis(value, 3'600'000) * TimeSpan::TicksPerMillisecond);
}
DateTime DateTime::AddDays(double value) const {
    return AddTicks(RoundedMillis(value, 86'400'000) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMonths(int months) const {
    if (months < -120'000 || months > 120'000) {
        throw std::out_of_range("months out of range");
    }
    Civil c = CivilFromTicks(ticks_);
    int index = c.month - 1 + months;
    int year = c.year;
    int month = 0;
    if (index >= 0) {
        month = index % 12 + 1;
        year += index / 12;
    } else {
        month = 12 + (index + 1) % 12;
        year += (index - 11) / 12;
    }
    if (year < 1 || year > 9999) {
        throw std::out_of_range("date-time arithmetic out of range");
    }
    int day = std::min(c.day, DaysInMonth(year, month));
    return DateTime(DaysFromCivil(year, month, day) * kTicksPerDay + ticks_ % kTicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10'000 || years > 10'000) {
        throw std::out_of_range("years out of range");
    }
    return AddMonths(years * 12);
}

DateTime DateTime::SpecifyKind(const DateTime& value, DateTimeKind kind) {
    return DateTime(value.ticks_, kind);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) {
        return *this;
    }
    std::int64_t t = ticks_ - gLocalOffsetTicks.load();
    t = std::clamp<std::int64_t>(t, 0, MaxTicks);
    return DateTime(t, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) {
        return *this;
    }
    std::int64_t t = ticks_ + gLocalOffsetTicks.load();
    t = std::clamp<std::int64_t>(t, 0, MaxTicks);
    return DateTime(t, DateTimeKind::Local);
}

std::string DateTime::ToString() const {
    return ToString("G", CultureInfo::Invariant());
}

std::string DateTime::ToString(std::string_view pattern, const CultureInfo& culture) const {
    DateTime value = *this;
    if (pattern.empty()) {
        return ToString();
    }
    if (pattern.size() == 1) {
        const char* custom = StandardPattern(pattern[0], culture);
        if (!custom) {
            throw std::invalid_argument("unknown date-time format: " + std::string(pattern));
        }
        return value.ToString(std::string(custom), culture);
    }
    Civil c = CivilFromTicks(value.ticks_);
    int hour = value.Hour();
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char ch = pattern[i];
        int n = RunLength(pattern, i);
        switch (ch) {
        case 'y':
            if (n <= 2) {
                Pad(out, c.year % 100, n);
            } else {
                Pad(out, c.year, n);
            }
            i += n;
            break;
        case 'M':
            if (n <= 2) {
                Pad(out, c.month, n);
            } else {
                out += n == 3 ? kMonthAbbr[c.month - 1] : kMonthNames[c.month - 1];
            }
            i += n;
            break;
        case 'd':
            if (n <= 2) {
                Pad(out, c.day, n);
            } else {
                int dow = static_cast<int>(value.DayOfWeek());
                out += n == 3 ? kDayAbbr[dow] : kDayNames[dow];
            }
            i += n;
            break;
        case 'h':
            Pad(out, hour % 12 == 0 ? 12 : hour % 12, std::min(n, 2));
            i += n;
            break;
        case 'H':
            Pad(out, hour, std::min(n, 2));
            i += n;
            break;
        case 'm':
            Pad(out, value.Minute(), std::min(n, 2));
            i += n;
            break;
        case 's':
            Pad(out, value.Second(), std::min(n, 2));
            i += n;
            break;
        case 'f':
        case 'F': {
            if (n > 7) {
                throw std::invalid_argument("too many fraction digits in date-time format");
            }
            std::int64_t frac = value.ticks_ % TimeSpan::TicksPerSecond;
            for (int k = n; k < 7; ++k) {
                frac /= 10;
            }
            std::string digits;
            Pad(digits, frac, n);
            if (ch == 'F') {
                while (!digits.empty() && digits.back() == '0') {
                    digits.pop_back();
                }
                if (digits.empty() && !out.empty() && out.back() == '.') {
                    out.pop_back();
                }
            }
            out += digits;
            i += n;
            break;
        }
        case 't': {
            const char* mark = hour < 12 ? "AM" : "PM";
            out += n == 1 ? std::string(1, mark[0]) : std::string(mark);
            i += n;
            break;
        }
        case 'K':
            if (value.kind_ == DateTimeKind::Utc) {
                out.push_back('Z');
            } else if (value.kind_ == DateTimeKind::Local) {
                AppendOffset(out, gLocalOffsetTicks.load(), 3);
            }
            i += 1;
            break;
        case 'z':
            AppendOffset(out, gLocalOffsetTicks.load(), std::min(n, 3));
            i += n;
            break;
        case 'g':
            out += "A.D.";
            i += n;
            break;
        case ':':
            out.push_back(':');
            ++i;
            break;
        case '/':
            out.push_back('/');
            ++i;
            break;
        case '\'':
        case '"': {
            std::size_t j = i + 1;
            while (j < pattern.size() && pattern[j] != ch) {
                if (pattern[j] == '\\' && j + 1 < pattern.size()) {
                    ++j;
                }
                out.push_back(pattern[j]);
                ++j;
            }
            if (j >= pattern.size()) {
                throw std::invalid_argument("unterminated quote in date-time format");
            }
            i = j + 1;
            break;
        }
        case '\\':
            if (i + 1 >= pattern.size()) {
                throw std::invalid_argument("date-time format ends in an escape");
            }
            out.push_back(pattern[i + 1]);
            i += 2;
            break;
        case '%':
            // "%d" is the one-letter custom specifier d; the rest of the pattern goes on as usual.
            if (i + 1 >= pattern.size() || pattern[i + 1] == '%') {
                throw std::invalid_argument("invalid % in date-time format");
            }
            ++i;
            {
                std::string single(1, pattern[i]);
                std::string piece = value.ToString(single + " ", culture);
                piece.pop_back();
                out += piece;
            }
            ++i;
            break;
        default:
            out.push_back(ch);
            ++i;
            break;
        }
    }
    return out;
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view pattern,
                                                const CultureInfo& culture, DateTimeStyles styles) {
    std::string expanded;
    if (pattern.size() == 1) {
        char letter = pattern[0];
        const char* custom = StandardPattern(letter, culture);
        if (!custom) {
            return std::nullopt;
        }
        expanded = custom;
        pattern = expanded;
        if (letter == 'u' || letter == 'r' || letter == 'R') {
            // These texts are UTC by definition.
            styles = styles | DateTimeStyles::AssumeUniversal;
        }
    }
    const bool blanks = HasStyle(styles, DateTimeStyles::AllowWhiteSpaces);
    Cursor c{text};
    Parsed p;
    auto literal = [&](char want) {
        if (blanks && IsBlank(want)) {
            c.SkipBlanks();
            return true;
        }
        if (c.Peek() != want) {
            return false;
        }
        ++c.i;
        return true;
    };
    if (blanks) {
        c.SkipBlanks();
    }
    std::size_t i = 0;
    while (i < pattern.size()) {
        char ch = pattern[i];
        int n = RunLength(pattern, i);
        switch (ch) {
        case 'y': {
            int v = 0;
            if (n <= 2) {
                if (!c.Digits(n == 1 ? 1 : 2, 2, v)) {
                    return std::nullopt;
                }
                p.twoDigitYear = true;
            } else if (!c.Digits(n, std::max(n, 4), v)) {
                return std::nullopt;
            }
            p.year = v;
            i += n;
            break;
        }
        case 'M':
            if (n <= 2) {
                if (!c.Digits(n, 2, p.month)) {
                    return std::nullopt;
                }
            } else {
                int k = MatchName(c, kMonthNames, kMonthAbbr, 12, n >= 4, n == 3);
                if (k < 0) {
                    return std::nullopt;
                }
                p.month = k + 1;
            }
            i += n;
            break;
        case 'd':
            if (n <= 2) {
                if (!c.Digits(n, 2, p.day)) {
                    return std::nullopt;
                }
            } else {
                int k = MatchName(c, kDayNames, kDayAbbr, 7, n >= 4, n == 3);
                if (k < 0) {
                    return std::nullopt;
                }
                p.dayOfWeek = k;
            }
            i += n;
            break;
        case 'h':
        case 'H':
            if (!c.Digits(std::min(n, 2), 2, p.hour)) {
                return std::nullopt;
            }
            if (ch == 'h' && p.hour > 12) {
                return std::nullopt;
            }
            i += n;
            break;
        case 'm':
            if (!c.Digits(std::min(n, 2), 2, p.minute)) {
                return std::nullopt;
            }
            i += n;
            break;
        case 's':
            if (!c.Digits(std::min(n, 2), 2, p.second)) {
                return std::nullopt;
            }
            i += n;
            break;
        case 'f':
        case 'F': {
            if (n > 7) {
                return std::nullopt;
            }
            std::size_t j = c.i;
            while (j < text.size() && IsDigit(text[j]) && static_cast<int>(j - c.i) < n) {
                ++j;
            }
            if (ch == 'f' && static_cast<int>(j - c.i) != n) {
                return std::nullopt;
            }
            p.fraction = FractionTicks(text.substr(c.i, j - c.i));
            c.i = j;
            i += n;
            break;
        }
        case 't': {
            int mark = ReadAmPm(c, n >= 2);
            if (mark == 0) {
                return std::nullopt;
            }
            p.ampm = mark;
            i += n;
            break;
        }
        case 'K':
        case 'z':
            if (c.Peek() == 'Z' || c.Peek() == 'z') {
                if (ch == 'z') {
                    return std::nullopt;
                }
                ++c.i;
                p.hasZone = true;
                p.offsetTicks = 0;
            } else if (ReadOffset(c, p.offsetTicks)) {
                p.hasZone = true;
            } else if (ch == 'z') {
                return std::nullopt;
            }
            i += ch == 'K' ? 1 : n;
            break;
        case '\'':
        case '"': {
            std::size_t j = i + 1;
            while (j < pattern.size() && pattern[j] != ch) {
                if (pattern[j] == '\\' && j + 1 < pattern.size()) {
                    ++j;
                }
                if (!literal(pattern[j])) {
                    return std::nullopt;
                }
                ++j;
            }
            if (j >= pattern.size()) {
                return std::nullopt;
            }
            i = j + 1;
            break;
        }
        case '\\':
            if (i + 1 >= pattern.size() || !literal(pattern[i + 1])) {
                return std::nullopt;
            }
            i += 2;
            break;
        case '%':
            ++i;
            break;
        default:
            if (!literal(ch)) {
                return std::nullopt;
            }
            ++i;
            break;
        }
    }
    if (blanks) {
        c.SkipBlanks();
    }
    if (!c.End()) {
        return std::nullopt;
    }
    return Build(p, styles);
}

std::optional<DateTime> DateTime::TryParse(std::string_view text, const CultureInfo& culture) {
    (void)culture; // the known cultures read dates the same way: month/day/year, English names
    Cursor c{text};
    Parsed p;
    c.SkipBlanks();
    // An optional weekday name, checked against the date when one follows.
    {
        int k = MatchName(c, kDayNames, kDayAbbr, 7, true, true);
        if (k >= 0) {
            p.dayOfWeek = k;
            if (c.Peek() == ',') {
                ++c.i;
            }
            c.SkipBlanks();
        }
    }
    bool haveDate = false;
    std::size_t start = c.i;
    int a = 0;
    int aDigits = 0;
    if (c.Digits(1, 4, a, &aDigits)) {
        char sep = c.Peek();
        if (aDigits == 4 && (sep == '-' || sep == '/' || sep == '.')) {
            // year-month-day
            ++c.i;
            int m = 0;
            int d = 0;
            if (!c.Digits(1, 2, m) || c.Peek() != sep) {
                return std::nullopt;
            }
            ++c.i;
            if (!c.Digits(1, 2, d)) {
                return std::nullopt;
            }
            p.year = a;
            p.month = m;
            p.day = d;
            haveDate = true;
        } else if (aDigits <= 2 && (sep == '/' || sep == '-' || sep == '.')) {
            // month/day[/year]
            ++c.i;
            int d = 0;
            if (!c.Digits(1, 2, d)) {
                return std::nullopt;
            }
            p.month = a;
            p.day = d;
            if (c.Peek() == sep) {
                ++c.i;
                int y = 0;
                int yDigits = 0;
                if (!c.Digits(1, 4, y, &yDigits) || yDigits == 3) {
                    return std::nullopt;
                }
                p.year = y;
                p.twoDigitYear = yDigits <= 2;
            }
            haveDate = true;
        } else if (aDigits <= 2 && IsBlank(sep)) {
            // day month-name year ("15 Mar 2021")
            std::size_t back = c.i;
            c.SkipBlanks();
            int k = MatchName(c, kMonthNames, kMonthAbbr, 12, true, true);
            if (k >= 0) {
                c.SkipBlanks();
                int y = 0;
                if (!c.Digits(4, 4, y)) {
                    return std::nullopt;
                }
                p.day = a;
                p.month = k + 1;
                p.year = y;
                haveDate = true;
            } else {
                c.i = back;
            }
        }
        if (!haveDate) {
            c.i = start;
        }
    } else {
        // month-name day[,] year ("March 15, 2021")
        int k = MatchName(c, kMonthNames, kMonthAbbr, 12, true, true);
        if (k >= 0) {
            c.SkipBlanks();
            int d = 0;
            if (!c.Digits(1, 2, d)) {
                return std::nullopt;
            }
            if (c.Peek() == ',') {
                ++c.i;
            }
            c.SkipBlanks();
            int y = 0;
            if (!c.Digits(4, 4, y)) {
                return std::nullopt;
            }
            p.month = k + 1;
            p.day = d;
            p.year = y;
            haveDate = true;
        }
    }
    if (haveDate) {
        if (c.Peek() == 'T' || c.Peek() == 't') {
            ++c.i;
        } else {
            if (c.Peek() == ',') {
                ++c.i;
            }
            c.SkipBlanks();
        }
    }
    bool haveTime = false;
    std::size_t timeStart = c.i;
    int h = 0;
    if (c.Digits(1, 2, h)) {
        if (c.Peek() == ':') {
            ++c.i;
            int m = 0;
            if (!c.Digits(1, 2, m)) {
                return std::nullopt;
            }
            p.hour = h;
            p.minute = m;
            if (c.Peek() == ':') {
                ++c.i;
                int s = 0;
                if (!c.Digits(1, 2, s)) {
                    return std::nullopt;
                }
                p.second = s;
                if (c.Peek() == '.' && c.i + 1 < text.size() && IsDigit(text[c.i + 1])) {
                    ++c.i;
                    std::size_t j = c.i;
                    while (j < text.size() && IsDigit(text[j])) {
                        ++j;
                    }
                    p.fraction = FractionTicks(text.substr(c.i, j - c.i));
                    c.i = j;
                }
            }
            haveTime = true;
        } else {
            // "3 PM"
            c.SkipBlanks();
            int mark = ReadAmPm(c, true);
            if (mark != 0) {
                p.hour = h;
                p.ampm = mark;
                haveTime = true;
            } else {
                c.i = timeStart;
            }
        }
    }
    if (haveTime && p.ampm == 0) {
        std::size_t back = c.i;
        c.SkipBlanks();
        p.ampm = ReadAmPm(c, true);
        if (p.ampm == 0) {
            c.i = back;
        }
    }
    if (!haveDate && !haveTime) {
        return std::nullopt;
    }
    // Zone.
    c.SkipBlanks();
    if (!c.End()) {
        std::size_t back = c.i;
        std::string_view w = c.Word();
        if (IEquals(w, "Z") || IEquals(w, "GMT") || IEquals(w, "UTC")) {
            p.hasZone = true;
            p.offsetTicks = 0;
            if (c.Peek() == '+' || c.Peek() == '-') {
                if (!ReadOffset(c, p.offsetTicks)) {
                    return std::nullopt;
                }
            }
        } else if (w.empty() && ReadOffset(c, p.offsetTicks)) {
            p.hasZone = true;
        } else {
            c.i = back;
        }
    }
    c.SkipBlanks();
    if (!c.End()) {
        return std::nullopt;
    }
    return Build(p, DateTimeStyles::None);
}

} // namespace Engine
