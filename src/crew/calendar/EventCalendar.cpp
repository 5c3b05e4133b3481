/*
 * Keeps a list of timed events and answers which are active at a moment and how a stretch of time
 * divides into slices with the same active events. The list is filled whole by Populate or changed
 * one event at a time by AddEvent and UpdateEvent. Events sit behind shared pointers, and an
 * update swaps the pointer, so whoever holds an event keeps the state it was given. The walks are
 * generators over a copy of the list, and the windowed slices are cut from the ones SlicesOf
 * builds.
 */
#include "crew/calendar/EventCalendar.h"

#include <algorithm>

#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "engine/util/Json.h"
#include "engine/util/Uuid.h"

namespace {

// Widened to 64 bits before multiplying, so a long duration does not overflow int on its way to
// ticks.
Engine::TimeSpan Seconds(int seconds) {
    return Engine::TimeSpan::FromTicks(std::int64_t(seconds) * Engine::TimeSpan::TicksPerSecond);
}

bool Matches(const EventCalendar::Event& event, const std::optional<std::string>& type) {
    return !type || event.type == *type;
}

} // namespace

// Without a uniqueID a fresh one is made, so UpdateEvent will treat such an event as new.
EventCalendar::Event::Event(std::string eventID, std::string type, Engine::DateTime start, int duration,
                            std::optional<std::string> uniqueID)
    : uniqueID(uniqueID ? std::move(*uniqueID) : Engine::Uuid::NewText()), eventID(std::move(eventID)),
      type(std::move(type)), start(start), duration(duration) {}

bool EventCalendar::Event::Populate(const Engine::Json::Object& data, std::string* error) {
    using OrvCore::RJUtils;
    // Filled separately and moved over at the end: a failure halfway leaves this event as it was.
    Event parsed;
    try {
        for (auto [key, field] : {std::pair{"unique_id", &parsed.uniqueID},
                                  std::pair{"event_id", &parsed.eventID}, std::pair{"type", &parsed.type}}) {
            std::optional<std::string> text;
            if (!RJUtils::TryLoadString(data, key, text)) {
                throw OrvCore::KeyNotFoundException(std::string("no \"") + key + "\"");
            }
            *field = text.value_or("");
        }
        if (!data.contains("duration")) {
            throw OrvCore::KeyNotFoundException("no \"duration\"");
        }
        parsed.duration = RJUtils::LoadInt(data, "duration");
        // Unlike the other fields, a missing start is no error: it falls back to epoch second 0.
        parsed.start = RJUtils::EpochToDateTime(RJUtils::LoadInt(data, "start", 0));
    } catch (const OrvCore::RJException& e) {
        if (error) {
            *error = e.what();
        }
        return false;
    }
    *this = std::move(parsed);
    return true;
}

// The start is included and the end is not: 60 seconds from 10:00:00 stop counting at exactly
// 10:01:00, and a duration of 0 is never active. The first test is needed because a time before
// the start gives a negative span, which would pass the second.
bool EventCalendar::Event::IsActive(Engine::DateTime t) const {
    return start <= t && (t - start) < Seconds(duration);
}

Engine::DateTime EventCalendar::Event::GetEndTime() const {
    return start + Seconds(duration);
}

int EventCalendar::Event::GetRemainingTime(std::optional<Engine::DateTime> now) const {
    // The server's clock, not the device's: the event ends when the server says it does.
    const Engine::DateTime t = now.value_or(OrvCore::RJUtils::ServerTimeUtc());
    if (t < start) {
        return 0;
    }
    // Elapsed time is cut to whole seconds, so a started second still counts as remaining: 59.5
    // seconds into a 60 second event leaves 1. The subtraction stays in 64 bits, and an event long
    // over is held at 0.
    const std::int64_t elapsed = (t - start).Ticks() / Engine::TimeSpan::TicksPerSecond;
    return int(std::max<std::int64_t>(0, std::int64_t(duration) - elapsed));
}

// Earlier start first, then the shorter event. A result of 0 means equal timing, not the same
// event, since no ID is compared.
int EventCalendar::Event::CompareTo(const Event& other) const {
    if (start != other.start) {
        return start < other.start ? -1 : 1;
    }
    if (duration != other.duration) {
        return duration < other.duration ? -1 : 1;
    }
    return 0;
}

std::string EventCalendar::EventsTimeSlice::ToString() const {
    std::string ids;
    for (const EventPtr& event : events) {
        ids += (ids.empty() ? "" : ",") + event->eventID;
    }
    return start.ToString() + ": " + ids;
}

void EventCalendar::Reset() {
    events_.clear();
}

bool EventCalendar::Populate(const Engine::Json::Array& dataList, std::string* error) {
    // Parsed into a new list first: a bad element leaves the calendar the player had.
    std::vector<EventPtr> parsed;
    parsed.reserve(dataList.size());
    for (std::size_t i = 0; i < dataList.size(); ++i) {
        auto event = std::make_shared<Event>();
        std::string why = "not an object";
        // The index in the error counts from 0, and the preset reason stands when the element is
        // not an object.
        if (!dataList[i].is_object() || !event->Populate(dataList[i].as_object(), &why)) {
            if (error) {
                *error = "event " + std::to_string(i) + ": " + why;
            }
            return false;
        }
        parsed.push_back(std::move(event));
    }
    events_ = std::move(parsed);
    return true;
}

void EventCalendar::AddEvent(Event ev) {
    events_.push_back(std::make_shared<Event>(std::move(ev)));
}

// Matches by uniqueID, and a duration below 1 means removal. Returns true only if the event was
// already there; a new one is added yet still gives false, and an unknown one with no duration is
// dropped.
bool EventCalendar::UpdateEvent(Event ev) {
    const auto found = std::find_if(events_.begin(), events_.end(),
                                    [&](const EventPtr& e) { return e->uniqueID == ev.uniqueID; });
    if (found == events_.end()) {
        if (ev.duration >= 1) {
            AddEvent(std::move(ev));
        }
        return false;
    }
    if (ev.duration < 1) {
        events_.erase(found);
    } else {
        *found = std::make_shared<Event>(std::move(ev));
    }
    return true;
}

// Looks up the eventID, not the uniqueID; if several events share it, the first in the list wins,
// active or not.
EventCalendar::EventPtr EventCalendar::FindEvent(const std::string& id) const {
    for (const EventPtr& event : events_) {
        if (event->eventID == id) {
            return event;
        }
    }
    return nullptr;
}

Engine::Generator<EventCalendar::EventPtr>
EventCalendar::GetActiveEvents(std::optional<std::string> type, std::optional<Engine::DateTime> now) const {
    // Copied because the calendar may change between two yields, which would invalidate a loop
    // over events_.
    const std::vector<EventPtr> snapshot = events_;
    // Read once, so the whole walk judges events against the same moment.
    const Engine::DateTime t = now.value_or(OrvCore::RJUtils::ServerTimeUtc());
    for (const EventPtr& event : snapshot) {
        if (Matches(*event, type) && event->IsActive(t)) {
            co_yield event;
        }
    }
}

Engine::Generator<std::string> EventCalendar::GetActiveEventIDs(std::optional<std::string> type,
                                                                std::optional<Engine::DateTime> now) const {
    for (const EventPtr& event : GetActiveEvents(std::move(type), now)) {
        co_yield event->eventID;
    }
}

Engine::Generator<EventCalendar::EventsTimeSlice>
EventCalendar::GetTimeSlices(std::optional<std::string> type) const {
    // The list is copied at this call, so the returned sequence does not follow later changes.
    return SlicesOf(events_, std::move(type));
}

Engine::Generator<EventCalendar::EventsTimeSlice> EventCalendar::SlicesOf(std::vector<EventPtr> snapshot,
                                                                          std::optional<std::string> type) {
    std::vector<Engine::DateTime> boundaries;
    for (const EventPtr& event : snapshot) {
        if (!Matches(*event, type)) {
            continue;
        }
        for (const Engine::DateTime t : {event->start, event->GetEndTime()}) {
            // Shared boundaries are kept once: events at 10:00-11:00 and 11:00-12:00 give three
            // slices, not four.
            if (std::find(boundaries.begin(), boundaries.end(), t) == boundaries.end()) {
                boundaries.push_back(t);
            }
        }
    }
    std::sort(boundaries.begin(), boundaries.end());
    for (const Engine::DateTime t : boundaries) {
        // With only A at 10:00-11:00 and B at 10:30-11:30, the slices are 10:00 A, 10:30 A and B,
        // 11:00 B, 11:30 empty.
        EventsTimeSlice slice(t);
        for (const EventPtr& event : snapshot) {
            if (event->IsActive(t)) {
                slice.events.push_back(event);
            }
        }
        co_yield std::move(slice);
    }
}

// Each slice lasts until the next one's start, so one is held back in previous until its successor
// is seen. For a single event at 10:00-11:00 and a window of 10:30-12:00 the result is 10:30 with
// the event, 11:00 empty, 12:00 empty.
Engine::Generator<EventCalendar::EventsTimeSlice>
EventCalendar::GetTimeSlices(Engine::DateTime start, Engine::DateTime end,
                             std::optional<std::string> type) const {
    std::optional<EventsTimeSlice> previous;
    bool returned = false;
    bool returnEventful = false;
    for (const EventsTimeSlice& s : SlicesOf(events_, std::move(type))) {
        if (previous && s.start > start) {
            if (previous->start <= start) {
                // It covers the window's beginning.
                previous->start = start;
            } else if (!returned) {
                // The window begins with no active events.
                returned = true;
                co_yield EventsTimeSlice(start);
            }
            // An empty slice is passed on only right after an eventful one, whose end it marks;
            // further empty ones add nothing.
            if (!previous->events.empty() || returnEventful) {
                returnEventful = !previous->events.empty();
                returned = true;
                co_yield previous->clone();
            }
        }
        // Tested after the yield above, so the slice running into the window's end is not lost.
        // The reset keeps it from being yielded again after the loop.
        if (s.start >= end) {
            previous.reset();
            break;
        }
        previous = s;
    }
    if (previous && previous->start >= start) {
        returnEventful = !previous->events.empty();
        returned = true;
        co_yield previous->clone();
    }
    // Nothing fell inside the window, yet the caller still gets a slice at its start.
    if (!returned) {
        co_yield EventsTimeSlice(start);
    }
    // The closing slice is an end mark: it gives the last real slice its length.
    co_yield EventsTimeSlice(end);
}
