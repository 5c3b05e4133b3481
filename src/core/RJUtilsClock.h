// The server clock (its offset from the device's), epoch times and durations, and recurring time
// windows. Part of RJUtils (RJUtils.h).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/RecordRef.h"
#include "engine/util/DateTime.h"
#include "engine/util/Enum.h"

namespace OrvCore {

class RJClockUtils {
public:
    // ---- server clock and epoch time ------------------------------------------------------------
    // 1970-01-01 00:00:00 UTC.
    static constexpr Engine::DateTime EPOCH{621'355'968'000'000'000, Engine::DateTimeKind::Utc};
    // Server UTC minus device UTC.
    static Engine::TimeSpan serverTimeDiff();
    // Device UTC now plus serverTimeDiff.
    static Engine::DateTime ServerTimeUtc();
    // Adopts serverTime (local and unspecified taken as local time) as the server clock when it
    // differs from the current offset by more than 1 s, and logs "Server time set: ...".
    static void UpdateServerTime(Engine::DateTime serverTime);
    static bool IsServerTimeValid() { return true; }
    // Whole seconds since EPOCH, truncated toward zero, kind ignored. 64-bit, so dates after
    // 2038-01-19 keep counting.
    static std::int64_t EpochTime();
    static std::int64_t EpochTime(Engine::DateTime dt);
    static std::int64_t EpochTimeMillis();
    static std::int64_t UTCToEpochTimeMillis(Engine::DateTime timeUTC);
    // EPOCH plus milliSecs; outside years 1 to 9999 an error line and the zero date.
    static Engine::DateTime EpochTimeMillisToUTC(std::int64_t milliSecs);
    // EPOCH plus seconds; outside years 1 to 9999 an OverflowException.
    static Engine::DateTime EpochToDateTime(std::int64_t seconds);
    // EPOCH plus timestamp x 0.001 seconds, to the whole millisecond; outside years 1 to 9999 an
    // OverflowException.
    static Engine::DateTime ServerTimestamp(std::int64_t timestamp);
    // The next given weekday (1 to 7 days after today's server date) at hour:minute:00 UTC. Hour
    // or minute out of range raise std::out_of_range.
    static Engine::DateTime ServerTimeNextDate(Engine::DayOfWeek day, int hour, int minute);
    // "59s", "1m 1s", "1h 1m", "1d 1h": the two largest units, smaller ones dropped.
    static std::string DurationToString(std::int64_t duration);

    // ---- recurring time windows ----------------------------------------------------------------
    enum class Recurrence {
        secondly = 0,
        minutely = 1,
        hourly = 2,
        daily = 3,
        weekly = 4,
        monthly = 5,
        yearly = 6
    };

    class RJRecurrentTimeUtils {
    public:
        static inline int MAX_ITERATIONS = 10000;

        // The text at key (empty by default) as an exact member name; none otherwise.
        static std::optional<Recurrence> LoadRecurrence(RecordRef dict, std::string_view key);
        // Whether testTime falls in one of the windows [start + k recurrences, + duration]. A
        // time after endTime is never inside.
        static bool InRecurrentTimeWindow(Engine::DateTime testTime, Engine::DateTime startTime,
                                          float durationInHours, std::optional<Recurrence> recur,
                                          std::optional<Engine::DateTime>& startFoundWindow,
                                          std::optional<Engine::DateTime>& endFoundWindow,
                                          std::optional<Engine::DateTime> endTime = std::nullopt);
        // The window one recurrence after the first window that holds testTime or lies after it.
        static void GetNextRecurrentTimeWindow(Engine::DateTime testTime, Engine::DateTime startTime,
                                               float durationInHours, std::optional<Recurrence> recur,
                                               std::optional<Engine::DateTime>& startNextFoundWindow,
                                               std::optional<Engine::DateTime>& endNextFoundWindow,
                                               std::optional<Engine::DateTime> endTime = std::nullopt);

    private:
        static bool _InOneTimeWindow(Engine::DateTime testTime, Engine::DateTime startTime,
                                     float durationInHours, std::optional<Engine::DateTime> endTime,
                                     bool& afterEnd);
        static Engine::DateTime _AddRecurrentTime(Engine::DateTime time, std::optional<Recurrence> recur);
    };

protected:
    static void ResetClockForTests();
};

} // namespace OrvCore

template <> struct Engine::EnumTraits<OrvCore::RJClockUtils::Recurrence> {
    using R = OrvCore::RJClockUtils::Recurrence;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<R> members[] = {
        {"secondly", R::secondly}, {"minutely", R::minutely}, {"hourly", R::hourly}, {"daily", R::daily},
        {"weekly", R::weekly},     {"monthly", R::monthly},   {"yearly", R::yearly},
    };
};
