/*
 * Every reading is a base time plus `offset_`: the base is the machine's clock, or the fixed
 * `start_` when the clock is stopped. Set and Advance change only the offset, under the mutex that
 * Now also takes, while the start and the two flags are fixed at construction and so are read
 * without it. The text functions at the end turn UTC times into time points and back.
 */
#include "devserver/Clock.h"

#include <charconv>
#include <ctime>

namespace Devserver {

Clock::Clock() : start_(std::chrono::system_clock::now()) {}

// `offset_` is declared before `start_` and so is initialised first; it has to be computed from
// the parameter. A start of 10:00 on a machine reading 09:00 gives +1 h, so at machine time 09:05
// the clock reads 10:05.
Clock::Clock(TimePoint start) : offset_(start - std::chrono::system_clock::now()), start_(start), movable_(true) {}

Clock::Clock(TimePoint start, Stopped) : start_(start), movable_(true), stopped_(true) {}

std::int64_t Clock::StartUnixSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(start_.time_since_epoch()).count();
}

Clock::TimePoint Clock::Now() const {
    std::lock_guard lock(mutex_);
    return stopped_ ? start_ + offset_ : std::chrono::system_clock::now() + offset_;
}

std::int64_t Clock::NowUnixSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

bool Clock::Set(TimePoint when) {
    if (!movable_) {
        return false;
    }
    std::lock_guard lock(mutex_);
    // The base subtracted here must be the one Now adds back, or the clock would not read `when`.
    // Earlier moves are discarded, whereas Advance adds to them.
    offset_ = when - (stopped_ ? start_ : std::chrono::system_clock::now());
    return true;
}

bool Clock::Advance(std::chrono::seconds by) {
    if (!movable_) {
        return false;
    }
    std::lock_guard lock(mutex_);
    offset_ += by;
    return true;
}

namespace {

// Checking each character first keeps out the minus sign that from_chars would accept.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t digits, int& out) {
    if (at + digits > text.size()) {
        return false;
    }
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    std::from_chars(text.data() + at, text.data() + at + digits, out);
    return true;
}

} // namespace

std::optional<Clock::TimePoint> ParseUtcTime(std::string_view text) {
    if (!text.empty() && (text.back() == 'Z' || text.back() == 'z')) {
        text.remove_suffix(1);
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length test comes before the first indexing of `text`, since the separators up to
    // position 13 are read directly.
    if (!ReadNumber(text, 0, 4, year) || text.size() < 16 || text[4] != '-' || !ReadNumber(text, 5, 2, month) ||
        text[7] != '-' || !ReadNumber(text, 8, 2, day) || (text[10] != 'T' && text[10] != 't' && text[10] != ' ') ||
        !ReadNumber(text, 11, 2, hour) || text[13] != ':' || !ReadNumber(text, 14, 2, minute)) {
        return std::nullopt;
    }
    if (text.size() == 19) {
        if (text[16] != ':' || !ReadNumber(text, 17, 2, second)) {
            return std::nullopt;
        }
    } else if (text.size() != 16) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    // The calendar check refuses days such as 2026-02-30; a leap second written as :60 is refused
    // too.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           std::chrono::seconds(second);
}

std::string FormatUtcTime(Clock::TimePoint when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace Devserver
