/*
 * Words the age of a time by the server's clock, using the largest unit that has reached one.
 */
#include "factions/FactionRosterClock.h"

#include "core/RJUtilsClock.h"
#include "core/data/OrvLocalization.h"

namespace FactionRosterClock {

Engine::TimeSpan GetDeltaTime(Engine::DateTime time) {
    return OrvCore::RJClockUtils::ServerTimeUtc() - time;
}

std::string GetTimeAgo(Engine::DateTime time) {
    using OrvCore::OrvLocalization;
    if (time.Ticks() == Engine::DateTime::MinValue().Ticks()) {
        return "X Seconds Ago";
    }
    const Engine::TimeSpan span = GetDeltaTime(time);
    // The remainder is dropped: 26 hours has Days 1 and Hours 2, and reads as one day.
    if (span.Days() >= 1) {
        return std::to_string(span.Days()) + " " + OrvLocalization::Get(span.Days() == 1 ? "!!DAY_AGO" : "!!DAYS_AGO");
    }
    if (span.Hours() >= 1) {
        return std::to_string(span.Hours()) + " " + OrvLocalization::Get(span.Hours() == 1 ? "!!HR_AGO" : "!!HRS_AGO");
    }
    if (span.Minutes() >= 1) {
        return std::to_string(span.Minutes()) + " " + OrvLocalization::Get("!!MIN_AGO");
    }
    // A future time has no positive unit, so it passes the tests above and is caught here before
    // negative seconds can be printed.
    if (span.TotalSeconds() < 0) {
        return "X Seconds Ago";
    }
    return std::to_string(span.Seconds()) + " " + OrvLocalization::Get("!!SEC_AGO");
}

} // namespace FactionRosterClock
