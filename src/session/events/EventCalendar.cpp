/*
 * Finds which scheduled events of a type run at a moment, and cuts a time window into stretches
 * where that set stays the same. The id list and the slices both go through GetActiveEvents, which
 * scans the calendar's events and tests them with IsActiveAt. The results point into the events
 * vector, so they hold only until it is resized or replaced.
 */
#include "session/events/EventCalendar.h"

#include <algorithm>

#include "core/RJUtils.h"

bool EventCalendar::Event::IsActiveAt(Engine::DateTime t) const {
    // The end is exclusive: with a duration of 60, second 59 is active and second 60 is not. The
    // product is 64-bit because ticks overflow an int.
    return start <= t && (t - start) < Engine::TimeSpan::FromTicks(std::int64_t(duration) *
                                                                   Engine::TimeSpan::TicksPerSecond);
}

std::vector<const EventCalendar::Event*>
EventCalendar::GetActiveEvents(std::string_view type, std::optional<Engine::DateTime> time) const {
    const Engine::DateTime t = time.value_or(OrvCore::RJUtils::ServerTimeUtc());
    std::vector<const Event*> out;
    for (const Event& event : events) {
        if (event.type == type && event.IsActiveAt(t)) {
            out.push_back(&event);
        }
    }
    return out;
}

std::vector<std::string> EventCalendar::GetActiveEventIDs(std::string_view type,
                                                          std::optional<Engine::DateTime> time) const {
    std::vector<std::string> ids;
    for (const Event* event : GetActiveEvents(type, time)) {
        ids.push_back(event->eventID);
    }
    return ids;
}

std::vector<EventCalendar::EventsTimeSlice>
EventCalendar::GetTimeSlices(Engine::DateTime start, Engine::DateTime end, std::string_view type) const {
    // Every point inside the window where an event of the type begins or ends.
    std::vector<Engine::DateTime> points{start};
    for (const Event& event : events) {
        if (event.type != type) {
            continue;
        }
        const Engine::DateTime stop =
            event.start +
            Engine::TimeSpan::FromTicks(std::int64_t(event.duration) * Engine::TimeSpan::TicksPerSecond);
        for (const Engine::DateTime point : {event.start, stop}) {
            if (start < point && point < end) {
                points.push_back(point);
            }
        }
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());

    std::vector<EventsTimeSlice> slices;
    for (const Engine::DateTime point : points) {
        EventsTimeSlice slice(point);
        slice.events = GetActiveEvents(type, point);
        // A slice starts only where the set of active events changes.
        if (!slices.empty() && slices.back().events == slice.events) {
            continue;
        }
        slices.push_back(std::move(slice));
    }
    // The end was kept out of the points, so its empty slice is added here. Events at 0-10 and
    // 10-20 in a window 0-30 give slices at 0, 10, 20 and 30; when start is not before end, only
    // the slice at start is returned.
    if (start < end) {
        slices.emplace_back(end);
    }
    return slices;
}
