// A returning player against a devserver whose clock starts at a chosen time: the calendar's load
// step ends before the session is ready, with the three sample events, and the home's refresh
// files the started rules-based events, whose details open from the list.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "support/TestDevserver.h"

namespace {

using namespace std::chrono;

TEST(LiveEventsJourney, TheCalendarLoadsBeforeTheSessionIsReadyAndTheStartedEventsFollow) {
    E2e::JourneyRun run("quillfen-live-events", 300);
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 29) + 10h);
    Testing::TestDevserver server(run.options);
    if (run.FirstRun(server.Url()).empty()) {
        return;
    }
    const E2e::RunResult returning = run.Play(server.Url(), E2e::JourneyRun::Script("live-events.txt"));
    ASSERT_EQ(returning.status, 0) << returning.out;
    const auto lines = Testing::SplitLines(returning.out);
    const std::size_t calendar = E2e::IndexOf(lines, "calendar loaded ");
    const std::size_t ready = E2e::IndexOf(lines, "session READY");
    ASSERT_LT(calendar, lines.size()) << returning.out;
    EXPECT_EQ(lines[calendar], "calendar loaded 3");
    EXPECT_LT(calendar, ready);
    EXPECT_EQ(E2e::CountOf(lines, "calendar loaded "), 1u);
    // The running event and the one that ended before the clock's start.
    ASSERT_LT(E2e::IndexOf(lines, "rbe loaded "), lines.size());
    EXPECT_EQ(lines[E2e::IndexOf(lines, "rbe loaded ")], "rbe loaded 2");
    // The events button lists them both, the ended one included.
    ASSERT_LT(E2e::IndexOf(lines, "rbe list "), lines.size()) << returning.out;
    EXPECT_EQ(lines[E2e::IndexOf(lines, "rbe list ")], "rbe list 2");
    // The running event's tile opens its details.
    ASSERT_LT(E2e::IndexOf(lines, "rbe details RBE_Rally score "), lines.size()) << returning.out;
}

} // namespace
