// The player's calendar of server-scheduled events: which events are active at a time, how long an
// event has left, and the time slices of a window in each of which the set of active events stays
// the same. Sequences are lazy and walk a snapshot of the calendar taken when the walk starts, so
// a change made during a walk (a reply handled from a loop body) takes effect for the next walk.
#pragma once
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/DateTime.h"
#include "engine/util/Generator.h"
#include "engine/util/JsonFwd.h"

class EventCalendar {
public:
    class Event {
    public:
        // An empty event, filled by Populate.
        Event() = default;
        // Without a unique id the event gets a new GUID's text.
        Event(std::string eventID, std::string type, Engine::DateTime start, int duration,
              std::optional<std::string> uniqueID = std::nullopt);

        std::string uniqueID;
        std::string eventID;
        // A free slot a user of the calendar may fill (the boost calendar caches its buff here).
        mutable std::any eventData;
        std::string type;
        Engine::DateTime start;
        // Seconds.
        int duration = 0;

        // Reads one reply object: "unique_id", "event_id", "type" (texts or null) and "duration"
        // are required, "start" (Unix seconds) defaults to 0. False, with the reason in `error`,
        // when a key is missing or holds a value of the wrong kind; the event is then unchanged.
        bool Populate(const Engine::Json::Object& data, std::string* error = nullptr);

        // start <= t and t - start < duration seconds.
        bool IsActive(Engine::DateTime t) const;
        bool IsActiveAt(Engine::DateTime t) const { return IsActive(t); }
        Engine::DateTime GetEndTime() const;
        // Whole seconds left at `now` (the server clock when none): 0 before the start and after
        // the end.
        int GetRemainingTime(std::optional<Engine::DateTime> now = std::nullopt) const;
        // By start, then duration (shorter first); events alike in both compare equal.
        int CompareTo(const Event& other) const;
    };
    using EventPtr = std::shared_ptr<const Event>;

    // The events active from `start` until the next slice's start.
    class EventsTimeSlice {
    public:
        EventsTimeSlice() = default;
        explicit EventsTimeSlice(Engine::DateTime sliceStart) : start(sliceStart) {}
        Engine::DateTime start;
        std::vector<EventPtr> events;

        // Same start, a copy of the list; the events themselves are shared.
        EventsTimeSlice clone() const { return *this; }
        // "<start>: <eventID>,<eventID>".
        std::string ToString() const;
    };

    // Removes every event.
    void Reset();
    // Replaces the events by those parsed from the list, in list order. A list holding an element
    // that does not parse (or is no object) leaves the calendar as it was and answers false, with
    // the reason in `error`.
    bool Populate(const Engine::Json::Array& dataList, std::string* error = nullptr);
    // Appends without any check.
    void AddEvent(Event ev);
    // Replaces the event of the same unique id in place (removes it when the new duration is
    // under 1 s) and answers true; otherwise appends it when its duration is at least 1 s and
    // answers false.
    bool UpdateEvent(Event ev);
    int GetEventCount() const { return int(events_.size()); }
    // The first event, in calendar order, of that event id; none.
    EventPtr FindEvent(const std::string& id) const;
    // The calendar's events in order (a snapshot: later changes do not reach it).
    std::vector<EventPtr> Events() const { return events_; }

    // The events of the type (every type when none) active at `now` (the server clock when none,
    // read when the walk starts), in calendar order.
    Engine::Generator<EventPtr> GetActiveEvents(std::optional<std::string> type = std::nullopt,
                                                std::optional<Engine::DateTime> now = std::nullopt) const;
    Engine::Generator<std::string>
    GetActiveEventIDs(std::optional<std::string> type = std::nullopt,
                      std::optional<Engine::DateTime> now = std::nullopt) const;
    // One slice at each start or end of an event of the type (every type when none), ascending;
    // a slice holds every event, of any type, active at its start.
    Engine::Generator<EventsTimeSlice> GetTimeSlices(std::optional<std::string> type = std::nullopt) const;
    // Slices covering start..end in time order; the last is an empty slice at end closing the
    // window, and runs of empty slices collapse into one.
    Engine::Generator<EventsTimeSlice> GetTimeSlices(Engine::DateTime start, Engine::DateTime end,
                                                     std::optional<std::string> type = std::nullopt) const;

private:
    static Engine::Generator<EventsTimeSlice> SlicesOf(std::vector<EventPtr> snapshot,
                                                       std::optional<std::string> type);

    std::vector<EventPtr> events_;
};
