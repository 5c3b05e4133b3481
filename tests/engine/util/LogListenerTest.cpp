// The log's listeners: told of each message of the default logger with its type, never of their
// own lines, and gone exactly when removed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/LogListeners.h"

namespace {

struct Heard {
    std::string condition;
    std::string stackTrace;
    Engine::LogType type;
};

TEST(LogListeners, EachMessageReachesTheListenersUntilRemoved) {
    Engine::LogCapture capture; // keeps the lines off stderr
    std::vector<Heard> first;
    std::vector<Heard> second;
    const std::uint64_t a = Engine::Debug::AddLogMessageListener(
        [&](const std::string& c, const std::string& s, Engine::LogType t) {
            first.push_back({c, s, t});
            Engine::Debug::Log("a listener's own line"); // written, but not heard again
        });
    const std::uint64_t b = Engine::Debug::AddLogMessageListener(
        [&](const std::string& c, const std::string& s, Engine::LogType t) {
            second.push_back({c, s, t});
        });
    Engine::Debug::LogWarning("low fuel");
    Engine::Debug::LogError("engine failure");
    Engine::Debug::RemoveLogMessageListener(a);
    Engine::Debug::Log("after removal");
    Engine::Debug::RemoveLogMessageListener(b);

    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].condition, "low fuel");
    EXPECT_EQ(first[0].type, Engine::LogType::Warning);
    EXPECT_TRUE(first[0].stackTrace.empty());
    EXPECT_EQ(first[1].type, Engine::LogType::Error);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[2].condition, "after removal");
    EXPECT_TRUE(capture.Contains("a listener's own line"));
}

} // namespace
