// Boosts scheduled as calendar events: what is in force at a moment (by kind and key, keys
// without regard to case), and over a window the weighted multiplier, the boosted end of a job
// and the amount a boosted rate earns, with a slice that stops all progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RJUtils.h"
#include "crew/boosts/BoostEventCalendar.h"
#include "crew/calendar/EventCalendar.h"
#include "engine/testing/World.h"
#include "engine/util/DateTime.h"
#include "engine/util/Log.h"
#include "gear/boosts/BoostDataManager.h"
#include "support/TableRows.h"

namespace {

using Effect = BuffData::BuffEffectType;
using Engine::DateTime;
using Engine::TimeSpan;

// Every offset in these tests counts from this fixed moment, so the results do not depend on the
// day they run: After(-10) is 09:59:50 and After(100) is 10:01:40.
const DateTime kStart(2026, 12, 28, 10, 0, 0, Engine::DateTimeKind::Utc);

// Goes through ticks so that a fraction of a second survives. The cast drops only what is smaller
// than one tick, and negative seconds give a moment before kStart.
DateTime After(double seconds) {
    return kStart + TimeSpan::FromTicks(static_cast<std::int64_t>(seconds * TimeSpan::TicksPerSecond));
}

// Ties calendar events to boost rows: Add puts an event in the calendar whose eventID names a row
// loaded by SetUp, and the queries join the two. Since the calendar is a member, each test starts
// with an empty one, while the boost table is a shared instance and is therefore read again before
// each test.
class Calendar : public ::testing::Test {
protected:
    // Percent values are written as whole numbers and read as fractions, so "25" acts as 0.25.
    // Farm50 spells its first key in lower case and adds a second after a comma and a space, which
    // makes the key tests cover both splitting and case.
    void SetUp() override {
        TableRows::Reload(BoostDataManager::Instance(), R"([
            {"ID": "Farm25", "Type": "Automatic", "BuffType": "Produce_Perc", "BoostResultValue1": "25",
             "BoostResultValue2": "Farm"},
            {"ID": "Farm50", "Type": "Automatic", "BuffType": "Produce_Perc", "BoostResultValue1": "50",
             "BoostResultValue2": "farm, Mill"},
            {"ID": "Coins", "Type": "Automatic", "BuffType": "CurrencyOwned_Abs", "BoostResultValue1": "2.9"},
            {"ID": "Tax", "Type": "Automatic", "BuffType": "CurrencyOwned_Abs", "BoostResultValue1": "-1.9"},
            {"ID": "Fast", "Type": "Automatic", "BuffType": "Build_Perc", "BoostResultValue1": "100"},
            {"ID": "Half", "Type": "Automatic", "BuffType": "Build_Perc", "BoostResultValue1": "50"},
            {"ID": "Stop", "Type": "Automatic", "BuffType": "Build_Perc", "BoostResultValue1": "-100"},
            {"ID": "Worse", "Type": "Automatic", "BuffType": "Build_Perc", "BoostResultValue1": "-150"}])");
    }
    // The running event count serves as the unique ID, so the same boost can be added twice and
    // still be two events. The event covers the given number of seconds from start.
    void Add(const char* id, DateTime start, int seconds) {
        EventCalendar::Event event;
        event.uniqueID = std::to_string(calendar.GetEventCount());
        event.eventID = id;
        event.type = "boost";
        event.start = start;
        event.duration = seconds;
        calendar.AddEvent(std::move(event));
    }

    // Declared before the calendar, so it is built first and destroyed last.
    Engine::Testing::World world;
    EventCalendar calendar;
};

} // namespace

TEST_F(Calendar, NothingActiveGivesTheNeutralValues) {
    EXPECT_EQ(BoostEventCalendar::GetActiveBoostAbsolute(calendar, Effect::CurrencyOwned, kStart), 0);
    EXPECT_FLOAT_EQ(BoostEventCalendar::GetActiveBoostMultiplier(calendar, Effect::ProduceJob, kStart), 1.0f);
    EXPECT_TRUE(BoostEventCalendar::GetActiveBoostMultipliers(calendar, Effect::ProduceJob, kStart).empty());
    EXPECT_TRUE(BoostEventCalendar::GetActiveBoostAbsolutes(calendar, Effect::CurrencyOwned, kStart).empty());
    // A window of no length has nothing to weigh by, and must still answer 1.
    EXPECT_FLOAT_EQ(BoostEventCalendar::GetBoostMultiplier(calendar, Effect::BuildJob, kStart, kStart), 1.0f);
}

TEST_F(Calendar, KeysIgnoreCaseAndAmountsTruncate) {
    Add("Farm25", After(-10), 60);
    Add("Farm50", After(-10), 60);
    Add("Coins", After(-10), 60);
    Add("Tax", After(-10), 60);
    // If this later event were counted too, the farm multiplier would be 2.
    Add("Farm25", After(100), 60); // not yet
    const auto multipliers =
        BoostEventCalendar::GetActiveBoostMultipliers(calendar, Effect::ProduceJob, kStart);
    ASSERT_EQ(multipliers.size(), 2u);
    EXPECT_FLOAT_EQ(multipliers.at("FARM"), 1.75f);
    EXPECT_FLOAT_EQ(multipliers.at("mill"), 1.5f);
    EXPECT_FLOAT_EQ(BoostEventCalendar::GetActiveBoostMultiplier(calendar, Effect::ProduceJob, kStart,
                                                                 std::string("FARM")),
                    1.75f);
    EXPECT_EQ(BoostEventCalendar::GetActiveBoostAbsolute(calendar, Effect::CurrencyOwned, kStart), 1);

    Engine::LogCapture log;
    // The rows for this effect hold percentages, so a question for an absolute amount passes over
    // them, logs it and answers 0.
    EXPECT_EQ(BoostEventCalendar::GetActiveBoostAbsolute(calendar, Effect::ProduceJob, kStart), 0);
    EXPECT_TRUE(log.Contains("skipping Percent buff because Absolute buff is required"));
    Add("Nope", After(-10), 60);
    int active = 0;
    for (const BoostData* row : BoostEventCalendar::GetActiveBoosts(calendar, kStart)) {
        active += row != nullptr;
    }
    // Farm25, Farm50, Coins and Tax are in force. The second Farm25 has not begun, and Nope has no
    // row to give.
    EXPECT_EQ(active, 4);
    EXPECT_TRUE(log.Contains("missing boost data for ID: Nope"));
}

// The job is 100 seconds long at normal speed. Fast for 25 seconds weighs 1 + 1.0 * 25 / 100 =
// 1.25. It does 50 seconds of work in its slice, so the remaining 50 end the job at 75, and at a
// rate of 1 the full window earns 25 * 2 + 75 = 125.
TEST_F(Calendar, AWindowWeighsItsSlices) {
    const struct {
        const char* boost;
        double from;
        int seconds;
        float multiplier;
        double endsAfter;
        float amount;
    } cases[] = {
        {"Fast", 0, 25, 1.25f, 75, 125},
        {"Fast", -50, 75, 1.25f, 75, 125}, // active before the window: counted from its start
        {"Fast", 0, 50, 1.5f, 50, 150},
        // No progress at all while the speed is zero or less: the job waits the slice out.
        {"Stop", 0, 25, 0.75f, 125, 75},
        {"Worse", 0, 25, 0.625f, 125, 62.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.boost) + " from " + std::to_string(c.from));
        // Without this the boosts of earlier cases would add to the present one.
        calendar.Reset();
        Add(c.boost, After(c.from), c.seconds);
        const DateTime end = After(100);
        EXPECT_FLOAT_EQ(BoostEventCalendar::GetBoostMultiplier(calendar, Effect::BuildJob, kStart, end),
                        c.multiplier);
        EXPECT_EQ(BoostEventCalendar::GetBoostedEndDT(calendar, Effect::BuildJob, kStart, end),
                  After(c.endsAfter));
        // The last argument is a ceiling on the amount, and 0 means none, since a case above
        // reaches 150. With 120 the same boost that earns 125 is held to 120 below.
        EXPECT_FLOAT_EQ(BoostEventCalendar::GetBoostedAmount(calendar, Effect::BuildJob, kStart, end, 1, 0),
                        c.amount);
    }
    calendar.Reset();
    Add("Fast", kStart, 25);
    EXPECT_FLOAT_EQ(
        BoostEventCalendar::GetBoostedAmount(calendar, Effect::BuildJob, kStart, After(100), 1, 120), 120);
}

// One second at 1.5 times the speed leaves 8.5 seconds of work, so the exact end is 9.5 seconds
// after the start. The tie goes to the even number of whole seconds in the date's own tick count,
// not in the window. At 10:00:00 that count is even, so nine seconds later it is odd and the end
// becomes After(10).
TEST_F(Calendar, ABoostedEndHalfwayBetweenSecondsGoesToTheEvenCount) {
    Add("Half", kStart, 1); // saves half a second
    const DateTime end = BoostEventCalendar::GetBoostedEndDT(calendar, Effect::BuildJob, kStart, After(10));
    const std::int64_t lower = After(9).Ticks() / TimeSpan::TicksPerSecond;
    EXPECT_EQ(end, lower % 2 == 0 ? After(9) : After(10));
}

// A kept sequence is worked out when it is walked, every time: a walk reads the server clock and
// the calendar as they are then, and logs then.
TEST_F(Calendar, AKeptSequenceReadsTheClockAndTheCalendarAtEachWalk) {
    DateTime clock = kStart;
    Engine::DateTime::SetUtcNowSource([&clock] { return clock; });
    // Declared after clock, so it is destroyed before it. The clock source holds a reference to
    // clock and must be gone by then, even when an assertion leaves the test early.
    struct RestoreClock {
        ~RestoreClock() { Engine::DateTime::SetUtcNowSource(nullptr); }
    } restore;
    const DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    // Keeps its own copy of now, so these offsets stay put when the clock is moved on below.
    auto at = [now](int seconds) { return now + TimeSpan::FromTicks(seconds * TimeSpan::TicksPerSecond); };
    Add("Farm25", at(-10), 60);
    Add("Nope", at(-10), 60);

    Engine::LogCapture log;
    // The three sequences are made once here and walked again and again below. The first two
    // follow the clock, while the slices keep the fixed window from at(0) to at(100).
    const auto boosts = BoostEventCalendar::GetActiveBoosts(calendar);
    const auto buffs =
        BoostEventCalendar::GetActiveBuffs(calendar, Effect::ProduceJob, BuffData::BuffParamType::Percent);
    const auto slices = BoostEventCalendar::GetBuffSlices(calendar, Effect::ProduceJob,
                                                          BuffData::BuffParamType::Percent, at(0), at(100));
    EXPECT_FALSE(log.Contains("missing boost data for ID: Nope")) << "nothing is read before the walk";
    auto ids = [&boosts] {
        std::vector<std::string> out;
        // Rows are used without a null check, so an event with no boost row has to be left out of
        // the sequence.
        for (const BoostData* row : boosts) {
            out.push_back(row->ID());
        }
        return out;
    };
    auto values = [&buffs] {
        std::vector<float> out;
        for (const BuffData* buff : buffs) {
            out.push_back(buff->Value);
        }
        return out;
    };
    // Returns from inside the first pass, so it looks at the first slice only. The 99 marks a
    // sequence without slices, which no expected count equals.
    auto firstSliceEvents = [&slices] {
        for (const EventCalendar::EventsTimeSlice& slice : slices) {
            return slice.events.size();
        }
        return std::size_t(99);
    };
    EXPECT_EQ(ids(), std::vector<std::string>{"Farm25"});
    EXPECT_TRUE(log.Contains("missing boost data for ID: Nope"));
    EXPECT_EQ(values(), std::vector<float>{0.25f});
    EXPECT_EQ(firstSliceEvents(), 1u);

    // A minute later the first boosts are over and a new one has come.
    clock = clock + TimeSpan::FromTicks(60 * TimeSpan::TicksPerSecond);
    // At second 60 Farm25, which ran from -10 to 50, is over, and this event runs from 55 to 115.
    // The one added next ended at 30, so it is missing from the boosts in force but shares the
    // first slice of the window with Farm25.
    Add("Farm50", at(55), 60);
    Add("Farm50", at(0), 30);
    EXPECT_EQ(ids(), std::vector<std::string>{"Farm50"});
    EXPECT_EQ(values(), std::vector<float>{0.5f});
    EXPECT_EQ(firstSliceEvents(), 2u) << "the window's own slices see the new event";
    // Each walk runs to its end on its own.
    EXPECT_EQ(ids(), std::vector<std::string>{"Farm50"});
}
