// Time zones made from a base offset and adjustment rules (daylight saving), as a zone database
// describes them: a rule applies between two dates and moves the clock by its delta between two
// transitions, each on a fixed date ("March 10") or a floating one ("the second Sunday of
// March", week 5 meaning the last). The engine knows no zone of the machine: FindById answers
// only zones registered with Register.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/DateTime.h"

namespace Engine {

struct TransitionTime {
    bool isFixedDateRule = true;
    // Only the time of day counts.
    DateTime timeOfDay;
    int month = 1;
    // Fixed rules: the day of the month.
    int day = 1;
    // Floating rules: the week of the month (1-5, 5 the last) and the day of the week.
    int week = 1;
    Engine::DayOfWeek dayOfWeek = Engine::DayOfWeek::Sunday;

    // The moment of the transition in a year, in the zone's clock before the change.
    DateTime In(int year) const;
};

struct AdjustmentRule {
    DateTime dateStart;
    DateTime dateEnd;
    TimeSpan daylightDelta;
    // None: the rule has no transition on that side and moves nothing.
    std::optional<TransitionTime> daylightTransitionStart;
    std::optional<TransitionTime> daylightTransitionEnd;
};

class TimeZoneInfo {
public:
    TimeZoneInfo(std::string id, TimeSpan baseUtcOffset, std::string displayName, std::string standardName,
                 std::string daylightName, std::vector<AdjustmentRule> rules);

    const std::string& Id() const { return id_; }
    const std::string& DisplayName() const { return displayName_; }
    const std::string& StandardName() const { return standardName_; }
    const std::string& DaylightName() const { return daylightName_; }
    TimeSpan BaseUtcOffset() const { return baseUtcOffset_; }
    const std::vector<AdjustmentRule>& Rules() const { return rules_; }

    // Whether daylight time is in force at that wall-clock time of the zone.
    bool IsDaylightSavingTime(const DateTime& local) const;
    // The zone's offset from UTC at that wall-clock time.
    TimeSpan GetUtcOffset(const DateTime& local) const;
    // A wall-clock time of the zone as UTC.
    DateTime ConvertToUtc(const DateTime& local) const;

    // A registered zone by ID; none when nobody registered one of that ID.
    static std::shared_ptr<const TimeZoneInfo> FindById(std::string_view id);
    static void Register(std::shared_ptr<const TimeZoneInfo> zone);

private:
    std::string id_;
    TimeSpan baseUtcOffset_;
    std::string displayName_, standardName_, daylightName_;
    std::vector<AdjustmentRule> rules_;
};

} // namespace Engine
