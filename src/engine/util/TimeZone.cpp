/*
 * Finds a zone's UTC offset at a wall-clock time and keeps the registered zones by ID.
 * ConvertToUtc subtracts what GetUtcOffset returns; that relies on IsDaylightSavingTime, which
 * places a rule's transitions in the given year through TransitionTime::In. The registry is
 * shared, so lookups and registrations take its lock.
 */
#include "engine/util/TimeZone.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace Engine {

namespace {

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

// The transparent comparison lets FindById search by string_view without building a string.
std::map<std::string, std::shared_ptr<const TimeZoneInfo>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<const TimeZoneInfo>, std::less<>> zones;
    return zones;
}

} // namespace

DateTime TransitionTime::In(int year) const {
    int dayOfMonth = day;
    if (!isFixedDateRule) {
        const int first = static_cast<int>(DateTime(year, month, 1).DayOfWeek());
        // Second Sunday of March 2024: the 1st is a Friday, so the first Sunday is two days later,
        // the 3rd, and week 2 gives the 10th. Adding 7 keeps the remainder from going negative.
        dayOfMonth = 1 + (static_cast<int>(dayOfWeek) - first + 7) % 7 + (week - 1) * 7;
        const int length = DateTime::DaysInMonth(year, month);
        // Week 5 can run past the month: in February 2024 the fifth Sunday would be the 32nd, so
        // it falls back to the 25th.
        while (dayOfMonth > length) {
            dayOfMonth -= 7;
        }
    }
    // A fixed February 29 becomes the 28th in a common year.
    dayOfMonth = std::min(dayOfMonth, DateTime::DaysInMonth(year, month));
    return DateTime(year, month, dayOfMonth) + timeOfDay.TimeOfDay();
}

TimeZoneInfo::TimeZoneInfo(std::string id, TimeSpan baseUtcOffset, std::string displayName,
                           std::string standardName, std::string daylightName,
                           std::vector<AdjustmentRule> rules)
    : id_(std::move(id)), baseUtcOffset_(baseUtcOffset), displayName_(std::move(displayName)),
      standardName_(std::move(standardName)), daylightName_(std::move(daylightName)),
      rules_(std::move(rules)) {}

bool TimeZoneInfo::IsDaylightSavingTime(const DateTime& local) const {
    const DateTime day = local.Date();
    for (const AdjustmentRule& rule : rules_) {
        if (day < rule.dateStart.Date() || day > rule.dateEnd.Date() || !rule.daylightTransitionStart ||
            !rule.daylightTransitionEnd || rule.daylightDelta == TimeSpan::Zero()) {
            continue;
        }
        const DateTime start = rule.daylightTransitionStart->In(local.Year());
        // The end is written in daylight time: the clock reads it with the delta still applied.
        const DateTime end = rule.daylightTransitionEnd->In(local.Year()) - rule.daylightDelta;
        const DateTime at(local.Ticks());
        // With an end of 02:00 and a delta of one hour, end is 01:00, so the repeated readings
        // from 01:00 up to 02:00 count as standard time.
        if (start <= end) {
            return at >= start && at < end;
        }
        // A southern rule: daylight time spans the turn of the year.
        return at >= start || at < end;
    }
    return false;
}

TimeSpan TimeZoneInfo::GetUtcOffset(const DateTime& local) const {
    for (const AdjustmentRule& rule : rules_) {
        const DateTime day = local.Date();
        if (day >= rule.dateStart.Date() && day <= rule.dateEnd.Date() && IsDaylightSavingTime(local)) {
            return baseUtcOffset_ + rule.daylightDelta;
        }
    }
    return baseUtcOffset_;
}

DateTime TimeZoneInfo::ConvertToUtc(const DateTime& local) const {
    // With a base of -5 h and a delta of 1 h, noon in daylight time becomes 16:00 UTC.
    return DateTime::SpecifyKind(DateTime(local.Ticks()) - GetUtcOffset(local), DateTimeKind::Utc);
}

std::shared_ptr<const TimeZoneInfo> TimeZoneInfo::FindById(std::string_view id) {
    std::lock_guard lock(RegistryLock());
    const auto it = Registry().find(id);
    // The caller shares ownership, so its zone outlives a later replacement in the registry.
    return it == Registry().end() ? nullptr : it->second;
}

// A null zone is ignored; an ID already present gets the new zone.
void TimeZoneInfo::Register(std::shared_ptr<const TimeZoneInfo> zone) {
    if (!zone) {
        return;
    }
    std::lock_guard lock(RegistryLock());
    Registry()[zone->Id()] = std::move(zone);
}

} // namespace Engine
