/*
 * Sends numbered events to an analytics manager and checks that its list keeps the newest ones up
 * to kRecentEventLimit while a counter tells how many were dropped. One manager serves all the
 * cases. Their totals only rise, so each case tops up what was sent before it.
 */
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "core/analytics/QFAnalyticsManager.h"

#include <string>
#include <vector>

namespace {

// A long run keeps only the latest events, oldest first, and counts the ones it let go.
TEST(AnalyticsManager, KeepsARecentWindowOfEventsAndCountsTheRest) {
    Engine::Testing::World world;
    auto* analytics = Engine::GameObject::Create("PersistentManagers")->AddComponent<QFAnalyticsManager>();
    constexpr long long limit = QFAnalyticsManager::kRecentEventLimit;
    struct Case {
        long long tracked;
        long long earlier;
    };
    // With 10 * limit + 7 events sent, the last limit of them stay and 9 * limit + 7 are counted
    // as earlier, which is also the number in the oldest kept event's name.
    const Case cases[] = {{0, 0}, {1, 0}, {limit, 0}, {limit + 1, 1}, {10 * limit + 7, 9 * limit + 7}};
    long long sent = 0;
    for (const Case& c : cases) {
        for (; sent < c.tracked; ++sent) {
            analytics->TrackEvent("event " + std::to_string(sent), {{"n", sent}});
        }
        SCOPED_TRACE(c.tracked);
        EXPECT_EQ(analytics->EarlierEventCount(), c.earlier);
        const auto& events = analytics->TrackedEvents();
        ASSERT_EQ(static_cast<long long>(events.size()), c.tracked - c.earlier);
        if (!events.empty()) {
            EXPECT_EQ(events.front().name, "event " + std::to_string(c.earlier));
            EXPECT_EQ(events.back().name, "event " + std::to_string(c.tracked - 1));
            EXPECT_EQ(events.back().parameters.at(0).second.As<long long>(), c.tracked - 1);
        }
    }
}

} // namespace
