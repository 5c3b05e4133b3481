// The player's calendar of server-scheduled events: which events of a type are active at a time,
// and the time slices over a window in which the set of active events stays the same.
#pragma once
#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/DateTime.h"

class EventCalendar {
public:
    class Event {
    public:
        std::string uniqueID;
        std::string eventID;
        // A free slot a user of the calendar may fill (the boost calendar caches its buff here).
        mutable std::any eventData;
        std::string type;
        Engine::DateTime start;
        // Seconds.
        int duration = 0;

        // start <= t and t - start < duration seconds.
        bool IsActiveAt(Engine::DateTime t) const;
    };

    // The events active from `start` until the next slice's start.
    class EventsTimeSlice {
    public:
        explicit EventsTimeSlice(Engine::DateTime sliceStart) : start(sliceStart) {}
        Engine::DateTime start;
        std::vector<const Event*> events;
    };

    std::vector<Event> events;

    // The events of the type active at the time (the server clock when none), in calendar order.
    std::vector<const Event*> GetActiveEvents(std::string_view type,
                                              std::optional<Engine::DateTime> time = std::nullopt) const;
    std::vector<std::string> GetActiveEventIDs(std::string_view type,
                                               std::optional<Engine::DateTime> time = std::nullopt) const;
    // Slices covering start..end in time order: the first starts at start, a slice starts where
    // the set of active events changes, and the last starts at end and holds no events.
    std::vector<EventsTimeSlice> GetTimeSlices(Engine::DateTime start, Engine::DateTime end,
                                               std::string_view type) const;
};
