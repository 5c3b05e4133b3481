// The server's boost events read as a schedule of buffs: an event of type "boost" names a boost
// row by its event ID and runs from its start for its duration. At one moment it answers which
// boosts are in force and the summed amount or multiplier of one buff kind (optionally for one
// key, compared without regard to case); over a window it gives the time slices, the
// time-weighted multiplier, the end of a job the boosts speed up and the amount a boosted rate
// earns. Stateless: the only thing it writes is the buff it caches on a calendar event.
#pragma once
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crew/calendar/EventCalendar.h"
#include "engine/util/DateTime.h"
#include "engine/util/LazySequence.h"
#include "gear/parts/BuffData.h"

class BoostData;

// The player's event calendar, kept by the events feature; null until the features are up.
const EventCalendar* PlayerEventCalendar();
// The same calendar for the one writer outside the feature: the job houses put the boost events
// their jobs report into it (UpdateEvent).
EventCalendar* MutablePlayerEventCalendar();

class BoostEventCalendar {
public:
    static constexpr std::string_view EVENT_TYPE_BOOST = "boost";

    struct IgnoreCaseLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const {
            for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
                const int x = std::tolower(static_cast<unsigned char>(a[i]));
                const int y = std::tolower(static_cast<unsigned char>(b[i]));
                if (x != y) {
                    return x < y;
                }
            }
            return a.size() < b.size();
        }
    };
    template <class V> using KeyedValues = std::map<std::string, V, IgnoreCaseLess>;
    using Effect = BuffData::BuffEffectType;
    using Kind = BuffData::BuffParamType;
    using Time = std::optional<Engine::DateTime>;
    using Key = std::optional<std::string>;

    // The event's buff, built from its boost row on first use and cached on the event.
    static const BuffData* GetBuffData(const EventCalendar::Event& event);
    // The three sequences below are lazy and may be kept: each walk reads the calendar, the
    // clock (when no time is given) and the boost table anew, and logs as it goes. The calendar
    // must outlive the walks.

    // The rows of the active boost events, in calendar order (a missing row is logged and skipped).
    static Engine::LazySequence<const BoostData*> GetActiveBoosts(const EventCalendar& calendar,
                                                                  Time now = std::nullopt);
    // The active buffs of the kind and reading, with the key among their second values.
    static Engine::LazySequence<const BuffData*> GetActiveBuffs(const EventCalendar& calendar, Effect effect,
                                                                Kind kind, Time now = std::nullopt,
                                                                const Key& requiredValue2 = std::nullopt);
    // Sum of the active absolute values, each truncated toward zero.
    static int GetActiveBoostAbsolute(const EventCalendar& calendar, Effect effect, Time now = std::nullopt,
                                      const Key& requiredValue2 = std::nullopt);
    static KeyedValues<int> GetActiveBoostAbsolutes(const EventCalendar& calendar, Effect effect,
                                                    Time now = std::nullopt, bool allowEmptyKey = false);
    // 1 + the active percent values.
    static float GetActiveBoostMultiplier(const EventCalendar& calendar, Effect effect,
                                          Time now = std::nullopt, const Key& requiredValue2 = std::nullopt);
    static KeyedValues<float> GetActiveBoostMultipliers(const EventCalendar& calendar, Effect effect,
                                                        Time now = std::nullopt, bool allowEmptyKey = false);
    // The calendar's slices over the window, each holding only its matching events.
    static Engine::LazySequence<EventCalendar::EventsTimeSlice>
    GetBuffSlices(const EventCalendar& calendar, Effect effect, Kind kind, Engine::DateTime start,
                  Engine::DateTime end, const Key& requiredValue2 = std::nullopt);
    // The time-weighted multiplier over the window; 1 for an empty window.
    static float GetBoostMultiplier(const EventCalendar& calendar, Effect effect, Engine::DateTime start,
                                    Engine::DateTime end, const Key& requiredValue2 = std::nullopt);
    static KeyedValues<float> GetBoostMultipliers(const EventCalendar& calendar, Effect effect,
                                                  Engine::DateTime start, Engine::DateTime end,
                                                  bool allowEmptyKey = false);
    // When a job of normal length start..end ends with the boosts, to the whole second (halves
    // to even). A slice whose speed is zero or less makes no progress: the end moves past it.
    static Engine::DateTime GetBoostedEndDT(const EventCalendar& calendar, Effect effect,
                                            Engine::DateTime start, Engine::DateTime end,
                                            const Key& requiredValue2 = std::nullopt);
    // The amount a rate per second earns over the window, at most maxAmount when that is above 0.
    static float GetBoostedAmount(const EventCalendar& calendar, Effect effect, Engine::DateTime start,
                                  Engine::DateTime end, float earnedRate, float maxAmount,
                                  const Key& requiredValue2 = std::nullopt);
};
