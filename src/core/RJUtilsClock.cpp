/*
 * Keeps the server clock as a single shared tick offset from the device's UTC clock and derives
 * the current server time from it on demand. UpdateServerTime is what moves that offset; the epoch
 * and next-weekday methods read it through ServerTimeUtc. The epoch conversions work on raw ticks
 * relative to EPOCH, and those that can leave the date range either return the zero date with a
 * log line or raise OverflowException. The recurring windows use no shared clock: callers pass the
 * time to test, and the search steps forward from the series' start one recurrence at a time.
 */
#include "core/RJUtils.h"

#include <atomic>
#include <stdexcept>

namespace OrvCore {

using Engine::DateTime;
using Engine::TimeSpan;

namespace {
// Held as a plain tick count so it fits an atomic: a reader on another thread sees either the old
// or the new offset, not a mix. Zero means server time equals device time.
std::atomic<std::int64_t> gServerTimeDiffTicks{0};
} // namespace

// ---- server clock and epoch time ---------------------------------------------------------------------

TimeSpan RJClockUtils::serverTimeDiff() {
    return TimeSpan(gServerTimeDiffTicks.load());
}

DateTime RJClockUtils::ServerTimeUtc() {
    return DateTime::UtcNow() + serverTimeDiff();
}

void RJClockUtils::UpdateServerTime(DateTime serverTime) {
    // Both sides are brought to UTC before subtracting, otherwise the device's time zone would end
    // up in the offset.
    TimeSpan candidate = serverTime.ToUniversalTime() - DateTime::UtcNow();
    double difference = std::fabs((candidate - serverTimeDiff()).TotalSeconds());
    // Compares against the offset in use, not against zero, so small jitter between replies
    // doesn't move the clock. With an offset of 5 s, a reply that gives 5.4 s is ignored, while
    // one that gives 7 s replaces it and logs a difference of 2.
    if (difference > 1.0) {
        gServerTimeDiffTicks = candidate.Ticks();
        Engine::Debug::Log("Server time set: " + ServerTimeUtc().ToString() +
                           " difference: " + Engine::Json::DoubleText(difference));
    }
}

std::int64_t RJClockUtils::EpochTime() {
    return EpochTime(ServerTimeUtc());
}

std::int64_t RJClockUtils::EpochTime(DateTime dt) {
    // Integer division of ticks: 1970-01-02 00:00 gives 86400, and half a second before EPOCH
    // gives 0, not -1.
    return (dt.Ticks() - EPOCH.Ticks()) / TimeSpan::TicksPerSecond;
}

std::int64_t RJClockUtils::EpochTimeMillis() {
    return UTCToEpochTimeMillis(ServerTimeUtc());
}

std::int64_t RJClockUtils::UTCToEpochTimeMillis(DateTime timeUTC) {
    return (timeUTC.Ticks() - EPOCH.Ticks()) / TimeSpan::TicksPerMillisecond;
}

DateTime RJClockUtils::EpochTimeMillisToUTC(std::int64_t milliSecs) {
    constexpr std::int64_t kEpochMillis = 62'135'596'800'000; // 0001-01-01 to 1970-01-01
    // The last whole millisecond of the date range, counted from 1970 instead of from year 1.
    constexpr std::int64_t kMaxMillis = DateTime::MaxTicks / TimeSpan::TicksPerMillisecond - kEpochMillis;
    // Must come before the multiplication below, which could overflow 64 bits for a large input.
    // Both limits are themselves accepted: -kEpochMillis gives the first instant of year 1.
    if (milliSecs < -kEpochMillis || milliSecs > kMaxMillis) {
        Engine::Debug::LogError(std::to_string(milliSecs) +
                                " is out of range for EpochTimeMillisToUTC conversion");
        return DateTime();
    }
    return EPOCH.AddTicks(milliSecs * TimeSpan::TicksPerMillisecond);
}

namespace {
// Date arithmetic beyond years 1 to 9999 is the readers' overflow error, not the date library's.
template <class F> DateTime FromEpoch(F&& add) {
    // Only std::out_of_range is translated; anything else thrown by the callable passes through
    // unchanged.
    try {
        return add();
    } catch (const std::out_of_range&) {
        throw OverflowException("Value was either too large or too small for a DateTime.");
    }
}
} // namespace

DateTime RJClockUtils::EpochToDateTime(std::int64_t seconds) {
    return FromEpoch([&] { return EPOCH.AddSeconds(static_cast<double>(seconds)); });
}

DateTime RJClockUtils::ServerTimestamp(std::int64_t timestamp) {
    // The timestamp is in milliseconds and is scaled to seconds first, so 1500 becomes 1.5 s after
    // EPOCH.
    return FromEpoch([&] { return EPOCH.AddSeconds(static_cast<double>(timestamp) * RJUtils::inv1000); });
}

DateTime RJClockUtils::ServerTimeNextDate(Engine::DayOfWeek day, int hour, int minute) {
    DateTime now = ServerTimeUtc();
    int offset = static_cast<int>(day) - static_cast<int>(now.DayOfWeek());
    // Zero also wraps, so asking for today's weekday gives the date a week ahead, even if the hour
    // is still to come. From a Friday (5), Wednesday (3) gives -2, then 5 days.
    if (offset <= 0) {
        offset += 7;
    }
    // Built from the server's date, not the device's, which can differ around midnight. The days
    // are added afterwards so that month and year ends carry over.
    DateTime at(now.Year(), now.Month(), now.Day(), hour, minute, 0, Engine::DateTimeKind::Utc);
    return at.AddDays(offset);
}

std::string RJClockUtils::DurationToString(std::int64_t duration) {
    // Negative durations also end here and print as plain seconds, such as "-5s".
    if (duration < 60) {
        return Engine::Format("{0}s", duration);
    }
    if (duration < 3600) {
        std::int64_t m = duration / 60;
        std::int64_t s = duration % 60;
        return s == 0 ? Engine::Format("{0}m", m) : Engine::Format("{0}m {1}s", m, s);
    }
    // A zero second unit is left out: 7200 gives "2h", 7260 gives "2h 1m", and 7259 gives "2h"
    // because the 59 seconds are dropped.
    if (duration < 86400) {
        std::int64_t h = duration / 3600;
        std::int64_t m = (duration / 60) % 60;
        return m == 0 ? Engine::Format("{0}h", h) : Engine::Format("{0}h {1}m", h, m);
    }
    std::int64_t d = duration / 86400;
    std::int64_t h = (duration / 3600) % 24;
    return h == 0 ? Engine::Format("{0}d", d) : Engine::Format("{0}d {1}h", d, h);
}

// ---- recurring time windows -------------------------------------------------------------------------------

using Recurrence = RJClockUtils::Recurrence;
using RJRecurrentTimeUtils = RJClockUtils::RJRecurrentTimeUtils;

std::optional<Recurrence> RJRecurrentTimeUtils::LoadRecurrence(RecordRef dict, std::string_view key) {
    std::string text = RJUtils::LoadString(dict, key, "");
    for (const auto& member : Engine::EnumTraits<Recurrence>::members) {
        // The comparison is case-sensitive, so "Daily" gives none. The window searches below treat
        // none as a series that doesn't repeat.
        if (member.name == text) {
            return member.value;
        }
    }
    return std::nullopt;
}

bool RJRecurrentTimeUtils::_InOneTimeWindow(DateTime testTime, DateTime startTime, float durationInHours,
                                            std::optional<DateTime> endTime, bool& afterEnd) {
    afterEnd = endTime && testTime > *endTime;
    // Both ends are inclusive. In an hourly series of 1 h windows from 10:00, the instant 11:00
    // fits two windows, and the callers report the 10:00 one because they test it first.
    return startTime <= testTime && testTime <= startTime.AddHours(durationInHours);
}

DateTime RJRecurrentTimeUtils::_AddRecurrentTime(DateTime time, std::optional<Recurrence> recur) {
    if (!recur) {
        return time;
    }
    switch (*recur) {
    case Recurrence::secondly:
        return time.AddSeconds(1);
    case Recurrence::minutely:
        return time.AddMinutes(1);
    case Recurrence::hourly:
        return time.AddHours(1);
    case Recurrence::daily:
        return time.AddDays(1);
    case Recurrence::weekly:
        return time.AddDays(7);
    case Recurrence::monthly:
        // Months and years go through the calendar because their length in days varies; the other
        // steps are fixed spans.
        return time.AddMonths(1);
    case Recurrence::yearly:
        return time.AddYears(1);
    }
    return time;
}

bool RJRecurrentTimeUtils::InRecurrentTimeWindow(DateTime testTime, DateTime startTime, float durationInHours,
                                                 std::optional<Recurrence> recur,
                                                 std::optional<DateTime>& startFoundWindow,
                                                 std::optional<DateTime>& endFoundWindow,
                                                 std::optional<DateTime> endTime) {
    startFoundWindow.reset();
    endFoundWindow.reset();
    if (!recur) {
        // Without a recurrence the duration plays no part: the window runs from startTime to
        // endTime, and with no endTime it stays open and endFoundWindow is left empty.
        if (testTime >= startTime && (!endTime || testTime <= *endTime)) {
            startFoundWindow = startTime;
            endFoundWindow = endTime;
            return true;
        }
        return false;
    }
    DateTime window = startTime;
    try {
        // Bounds the walk, which costs one step for each recurrence since startTime. When the
        // limit is reached without a match, the result is false with both outputs empty.
        for (int k = 0; k < MAX_ITERATIONS; ++k) {
            bool afterEnd = false;
            // An occurrence that began before the series' end runs its whole length.
            if (_InOneTimeWindow(testTime, window, durationInHours, endTime, afterEnd)) {
                // The earliest matching window wins when windows overlap, as with a daily series
                // whose windows last 30 hours.
                startFoundWindow = window;
                endFoundWindow = window.AddHours(durationInHours);
                return true;
            }
            if (afterEnd || testTime < window) {
                return false; // the series is over, or windows only move later
            }
            window = _AddRecurrentTime(window, recur);
        }
    } catch (const std::out_of_range&) {
        // The series ran past the last representable date.
    }
    return false;
}

void RJRecurrentTimeUtils::GetNextRecurrentTimeWindow(DateTime testTime, DateTime startTime,
                                                      float durationInHours, std::optional<Recurrence> recur,
                                                      std::optional<DateTime>& startNextFoundWindow,
                                                      std::optional<DateTime>& endNextFoundWindow,
                                                      std::optional<DateTime> endTime) {
    startNextFoundWindow.reset();
    endNextFoundWindow.reset();
    if (!recur) {
        // A window that doesn't repeat is "next" only while it lies ahead; once startTime is
        // reached both outputs stay empty.
        if (testTime < startTime) {
            startNextFoundWindow = startTime;
            endNextFoundWindow = endTime;
        }
        return;
    }
    DateTime window = startTime;
    try {
        for (int k = 0; k < MAX_ITERATIONS; ++k) {
            bool afterEnd = false;
            bool inside = _InOneTimeWindow(testTime, window, durationInHours, endTime, afterEnd);
            if (inside || testTime < window) {
                // For daily windows from 10:00 to 12:00 and a test time of 11:00 on the 1st, this
                // gives 10:00 to 12:00 on the 2nd.
                DateTime next = _AddRecurrentTime(window, recur);
                startNextFoundWindow = next;
                endNextFoundWindow = next.AddHours(durationInHours);
                return;
            }
            if (afterEnd) {
                return;
            }
            window = _AddRecurrentTime(window, recur);
        }
    } catch (const std::out_of_range&) {
        // AddHours can throw after the start has been stored, so both are cleared and callers
        // don't see a start without its end.
        startNextFoundWindow.reset();
        endNextFoundWindow.reset();
    }
}

void RJClockUtils::ResetClockForTests() {
    gServerTimeDiffTicks = 0;
}

} // namespace OrvCore
