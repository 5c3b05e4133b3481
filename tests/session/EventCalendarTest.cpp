// The event calendar: the activity window's edges, insert/replace/remove by unique id, lookups,
// the time left, the slices of a window, parsing a reply whole or not at all, and walks that see
// the calendar as it was when they started.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/RJUtils.h"
#include "engine/util/Json.h"
#include "crew/calendar/EventCalendar.h"

namespace {

using Engine::DateTime;

// The zero point of all test times. It is 1767225600 in Unix seconds, the number used by the reply
// in the parsing test.
const DateTime kZero(2026, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc);

DateTime At(double seconds) {
    return kZero + Engine::TimeSpan::FromSeconds(seconds);
}

// The unique id is made from the event id, "A" giving "A-u", so the two differ and a lookup by the
// wrong one is noticed.
EventCalendar::Event Ev(const std::string& id, double start, int duration,
                        const std::string& type = "boost") {
    return EventCalendar::Event(id, type, At(start), duration, id + "-u");
}

// Without a type the events of every type are asked for. The ids keep the calendar's order, which
// the expected lists rely on.
std::vector<std::string> ActiveIds(const EventCalendar& calendar, double t,
                                   std::optional<std::string> type = std::nullopt) {
    std::vector<std::string> out;
    for (const std::string& id : calendar.GetActiveEventIDs(std::move(type), At(t))) {
        out.push_back(id);
    }
    return out;
}

// A slice as "<seconds>:<ids>".
std::string Describe(const EventCalendar::EventsTimeSlice& slice) {
    // A slice without events leaves nothing after the colon, as in "5:". The start is cut to whole
    // seconds, so the windows in these tests use whole seconds.
    std::string ids;
    for (const auto& e : slice.events) {
        ids += (ids.empty() ? "" : ",") + e->eventID;
    }
    return std::to_string(int((slice.start - kZero).TotalSeconds())) + ":" + ids;
}

// Unlike ActiveIds, this asks for "boost" when no type is given, so the cuts come from that type.
std::vector<std::string> Window(const EventCalendar& calendar, double start, double end,
                                std::optional<std::string> type = std::string("boost")) {
    std::vector<std::string> out;
    for (const EventCalendar::EventsTimeSlice& slice :
         calendar.GetTimeSlices(At(start), At(end), std::move(type))) {
        out.push_back(Describe(slice));
    }
    return out;
}

TEST(EventCalendar, AnEventIsActiveFromItsStartUntilJustBeforeItsEnd) {
    // Start 10 and duration 5 give an end of 15: the start belongs to the event and the end does
    // not.
    const auto e = Ev("A", 10, 5);
    const struct {
        double t;
        bool active;
    } cases[] = {{9.999, false}, {10, true}, {14.999, true}, {15, false}, {100, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(e.IsActive(At(c.t)), c.active) << c.t;
    }
    // With a duration of zero or less the end is not after the start, so even the start itself is
    // outside.
    for (int duration : {0, -5}) {
        const auto never = Ev("Z", 10, duration);
        EXPECT_FALSE(never.IsActive(At(10))) << duration;
    }
    EXPECT_EQ(e.GetEndTime(), At(15));
}

TEST(EventCalendar, TheTimeLeftIsZeroBeforeTheStartAndAfterTheEnd) {
    const auto e = Ev("A", 10, 60);
    // A begun second still counts in full: at 10.9 there are 59.1 seconds left and the answer is
    // 60, at 69.5 half a second gives 1. Zero before the start means that 0 alone does not tell an
    // event to come from one that is over.
    const struct {
        double t;
        int left;
    } cases[] = {{0, 0}, {10, 60}, {10.9, 60}, {11, 59}, {69.5, 1}, {70, 0}, {500, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(e.GetRemainingTime(At(c.t)), c.left) << c.t;
    }
}

// Without a time the time left is read on the server's clock: a device clock that runs behind
// (or ahead of) the server's does not stretch (or cut) an event the server ends.
TEST(EventCalendar, TheTimeLeftWithoutATimeFollowsTheServersClockNotTheDevices) {
    // Sets both clocks for this test, and its destructor puts them back even if an assertion
    // leaves the test early. The clock source is changed before the server time in both places,
    // because the server time is given in relation to the device clock.
    struct Clocks {
        Clocks() {
            DateTime::SetUtcNowSource([] { return At(30); });
            OrvCore::RJUtils::UpdateServerTime(At(50)); // the server is 20 s ahead
        }
        ~Clocks() {
            DateTime::SetUtcNowSource({});
            OrvCore::RJUtils::UpdateServerTime(DateTime::UtcNow());
        }
    } clocks;
    const auto e = Ev("A", 10, 60);
    // The server's clock reads 50, which is 40 seconds into the event, so 20 of 60 are left. The
    // device's clock would give 40.
    EXPECT_EQ(e.GetRemainingTime(), 60 - (50 - 10)) << "not 60 - (30 - 10) on the device's clock";
    EXPECT_EQ(e.GetRemainingTime(At(30)), 40) << "a given time is taken as it is";
}

TEST(EventCalendar, EventsOrderByStartThenTheShorterFirst) {
    const struct {
        // The expected order is exactly -1, 0 or 1, as the values are compared for equality.
        EventCalendar::Event a, b;
        int order;
    } cases[] = {
        {Ev("A", 10, 60), Ev("B", 20, 5), -1},
        {Ev("A", 10, 60), Ev("B", 10, 30), 1},
        {Ev("A", 10, 60), Ev("B", 10, 60), 0}, // the ids do not order
    };
    // Each pair is compared both ways round: the swapped call must give the opposite sign, or a
    // sort could not rely on it.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.CompareTo(c.b), c.order) << c.a.eventID << " / " << c.b.eventID;
        EXPECT_EQ(c.b.CompareTo(c.a), -c.order) << c.b.eventID << " / " << c.a.eventID;
    }
}

// The cases run on one calendar and build on each other, so their order matters. An unknown id
// with duration 0 adds nothing, with duration 1 it is appended; a known id is replaced where it
// stands, or removed when the duration is 0.
TEST(EventCalendar, UpdateEventInsertsReplacesInPlaceOrRemovesByUniqueId) {
    EventCalendar calendar;
    calendar.AddEvent(Ev("A", 0, 10));
    calendar.AddEvent(Ev("B", 0, 10));
    const struct {
        const char* unique;
        int duration;
        // Tells whether the unique id was already there, not whether the calendar changed: "new-1"
        // is inserted and still gives false.
        bool found;
        std::vector<std::string> after; // event ids in order
    } cases[] = {
        {"new-0", 0, false, {"A", "B"}},    {"new-1", 1, false, {"A", "B", "C"}},
        {"A-u", 30, true, {"C", "B", "C"}}, {"B-u", 0, true, {"C", "C"}},
        {"B-u", 0, false, {"C", "C"}},
    };
    for (const auto& c : cases) {
        // Every update carries the event id "C", so the list of ids shows where it landed, while
        // the match is made on the unique id.
        EventCalendar::Event e("C", "boost", At(0), c.duration, std::string(c.unique));
        EXPECT_EQ(calendar.UpdateEvent(e), c.found) << c.unique;
        std::vector<std::string> ids;
        for (const auto& event : calendar.Events()) {
            ids.push_back(event->eventID);
        }
        EXPECT_EQ(ids, c.after) << c.unique;
    }
    EXPECT_EQ(calendar.Events().front()->duration, 30) << "replaced in place";
}

TEST(EventCalendar, FindEventMatchesTheEventIdAndTakesTheFirst) {
    EventCalendar calendar;
    // Two events may share an event id; only their unique ids tell them apart here.
    calendar.AddEvent(EventCalendar::Event("X", "boost", At(0), 5, std::string("first")));
    calendar.AddEvent(EventCalendar::Event("X", "boost", At(0), 5, std::string("second")));
    ASSERT_TRUE(calendar.FindEvent("X"));
    EXPECT_EQ(calendar.FindEvent("X")->uniqueID, "first");
    EXPECT_FALSE(calendar.FindEvent("first")) << "not the unique id";
    // The last argument is left out, so a unique id is made for the event; equal arguments must
    // still not give equal ids.
    EXPECT_NE(EventCalendar::Event("X", "boost", At(0), 5).uniqueID,
              EventCalendar::Event("X", "boost", At(0), 5).uniqueID)
        << "each new event gets its own unique id";
}

TEST(EventCalendar, ActiveEventsFilterByTypeOrTakeEveryType) {
    EventCalendar calendar;
    // At 5 both A and B run and the type decides between them; C starts at 20, so at 25 it is the
    // one active event and "Boost" must not match its "boost".
    calendar.AddEvent(Ev("A", 0, 10, "boost"));
    calendar.AddEvent(Ev("B", 0, 10, "rbe"));
    calendar.AddEvent(Ev("C", 20, 10, "boost"));
    EXPECT_EQ(ActiveIds(calendar, 5, "boost"), (std::vector<std::string>{"A"}));
    EXPECT_EQ(ActiveIds(calendar, 5), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ActiveIds(calendar, 25, "Boost"), (std::vector<std::string>{})) << "exact type match";
}

// The first slice begins at the window's start and the last one stands at its end with no events,
// so the list also tells how long the last stretch lasts.
TEST(EventCalendar, AWindowIsCutWhereTheSetOfActiveEventsChanges) {
    EventCalendar empty;
    // With no events there are still two slices, the opening one and the closing one.
    EXPECT_EQ(Window(empty, 5, 20), (std::vector<std::string>{"5:", "20:"}));

    EventCalendar one;
    one.AddEvent(Ev("A", 0, 10));
    EventCalendar two;
    two.AddEvent(Ev("A", 0, 6));
    two.AddEvent(Ev("B", 7, 2));
    EventCalendar later;
    later.AddEvent(Ev("A", 10, 5));
    // In the window 5 to 8 event A runs on until 10, yet the slice at 8 is empty, since it only
    // closes the window. For the pair of events, A ends at 6 and B starts at 7, so the gap between
    // them gets its own slice.
    const struct {
        const EventCalendar* calendar;
        double start, end;
        std::vector<std::string> slices;
    } cases[] = {
        {&one, 5, 20, {"5:A", "10:", "20:"}},
        {&one, 5, 8, {"5:A", "8:"}},
        {&one, 20, 30, {"20:", "30:"}},
        {&two, 5, 8, {"5:A", "6:", "7:B", "8:"}},
        {&two, 0, 20, {"0:A", "6:", "7:B", "9:", "20:"}},
        {&later, 0, 20, {"0:", "10:A", "15:", "20:"}},
        {&later, 12, 14, {"12:A", "14:"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Window(*c.calendar, c.start, c.end), c.slices) << c.start << ".." << c.end;
    }
}

TEST(EventCalendar, AnotherTypesEventIsListedInASliceButCutsNone) {
    EventCalendar calendar;
    calendar.AddEvent(Ev("A", 0, 10, "boost"));
    calendar.AddEvent(Ev("R", 2, 3, "rbe"));
    calendar.AddEvent(Ev("B", 4, 10, "boost"));
    // The boost events cut at 4, 10 and 14. R runs from 2 to 5 without a cut of its own, and is
    // listed at 4 because it is active when that slice starts.
    EXPECT_EQ(Window(calendar, 0, 20), (std::vector<std::string>{"0:A", "4:A,R,B", "10:B", "14:", "20:"}));

    // Cut at the rbe event's start and end only, each slice listing every type.
    std::vector<std::string> whole;
    // Without a window there is no opening or closing slice: the list starts where the rbe event
    // does, and the one at its end shows what is still active then.
    for (const auto& slice : calendar.GetTimeSlices(std::string("rbe"))) {
        whole.push_back(Describe(slice));
        // Dropping two characters removes "2:" or "5:" and leaves the ids. This works because both
        // starts have one digit.
        EXPECT_TRUE(slice.ToString().ends_with(": " + whole.back().substr(2))) << slice.ToString();
    }
    EXPECT_EQ(whole, (std::vector<std::string>{"2:A,R", "5:A,B"}));
}

TEST(EventCalendar, AReplyIsParsedWholeOrTheCalendarIsKept) {
    EventCalendar calendar;
    calendar.AddEvent(Ev("Kept", 0, 10));
    // The duration may be a text of digits or a fraction; the second event has a null unique id
    // and no start.
    const auto good = Engine::Json::Parse(
        R"([{"unique_id": "u1", "event_id": "Boost_1", "type": "boost", "start": 1767225600, "duration": "3600"},
            {"unique_id": null, "event_id": "Boost_2", "type": "boost", "duration": 59.5}])");
    std::string error;
    ASSERT_TRUE(calendar.Populate(good.as_array(), &error)) << error;
    // The two parsed events replace the old content, so "Kept" is no longer there.
    ASSERT_EQ(calendar.GetEventCount(), 2);
    const auto first = calendar.Events().at(0);
    EXPECT_EQ(first->uniqueID, "u1");
    EXPECT_EQ(first->start, kZero);
    EXPECT_EQ(first->duration, 3600);
    // A null unique id is taken as empty, while a reply without the key is refused below.
    EXPECT_EQ(calendar.Events().at(1)->uniqueID, "");
    EXPECT_EQ(calendar.Events().at(1)->duration, 60) << "rounded half up";
    // A missing start falls back to the Unix epoch.
    EXPECT_EQ(calendar.Events().at(1)->start, DateTime(1970, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc));

    // The first reply has a good event before the bad one: if events were added as they were read,
    // the count would change. The others lack a unique id, have a number as event id, lack a
    // duration, or have a duration that is no number.
    for (const char* bad : {
             R"([{"unique_id": "ok", "event_id": "E", "type": "boost", "duration": 5}, 7])",
             R"([{"event_id": "E", "type": "boost", "duration": 5}])",
             R"([{"unique_id": "u", "event_id": 5, "type": "boost", "duration": 5}])",
             R"([{"unique_id": "u", "event_id": "E", "type": "boost"}])",
             R"([{"unique_id": "u", "event_id": "E", "type": "boost", "duration": "long"}])",
         }) {
        // Cleared for each reply, so a message left by the one before cannot pass the check.
        error.clear();
        EXPECT_FALSE(calendar.Populate(Engine::Json::Parse(bad).as_array(), &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(calendar.GetEventCount(), 2) << "kept: " << bad;
    }
}

TEST(EventCalendar, AWalkSeesTheCalendarAsItWasWhenItStarted) {
    EventCalendar calendar;
    calendar.AddEvent(Ev("A", 0, 10));
    calendar.AddEvent(Ev("B", 0, 10));
    std::vector<std::string> seen;
    // The loop runs twice. The first pass removes B and appends C, the second finds no B to remove
    // and appends C again; B is still visited because the walk holds the events it started with.
    for (const auto& event : calendar.GetActiveEvents(std::nullopt, At(1))) {
        seen.push_back(event->eventID);
        // A reply handled from the loop: it changes the calendar, not this walk.
        calendar.UpdateEvent(EventCalendar::Event("B", "boost", At(0), 0, std::string("B-u")));
        calendar.AddEvent(Ev("C", 0, 10));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
    // A new query sees the changes: A and the two copies of C added by the passes.
    EXPECT_EQ(ActiveIds(calendar, 1), (std::vector<std::string>{"A", "C", "C"}));

    std::size_t slices = 0;
    // The calendar is emptied in the first pass, and the remaining slices still come. A and both C
    // end at 10, which gives the one cut inside the window.
    for (const auto& slice : calendar.GetTimeSlices(At(0), At(20))) {
        (void)slice;
        calendar.Reset();
        ++slices;
    }
    EXPECT_EQ(slices, 3u) << "0 with the events, 10 empty, 20 closing";
}

} // namespace
