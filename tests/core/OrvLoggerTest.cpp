/*
 * Exercises the logger that takes over the engine's general log, its configuration file and the
 * critical message channel. Captured lines show what gets through: plain general messages stop
 * once the logger's instance exists, while the logger's own lines and general warnings, errors and
 * exceptions still arrive. The logger is shared state, so the fixture resets it around each of its
 * tests. The configuration tests work on files in the world's persistent folder, and the last test
 * subscribes to critical messages and unsubscribes by token.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/OrvLogger.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/testing/World.h"

using namespace Engine;

namespace {
// The sink is a member, so it is installed before SetUp runs and still exists during TearDown;
// both resets therefore happen while the capture is in place.
class OrvLoggerTest : public ::testing::Test {
protected:
    void SetUp() override { OrvLogger::ResetForTests(); }
    void TearDown() override { OrvLogger::ResetForTests(); }
    LogCapture sink; // the handler the default logger has when the logger takes over
};
} // namespace

TEST_F(OrvLoggerTest, TakesOverTheGeneralLog) {
    Debug::Log("before");
    // The first call to Instance() is what makes the takeover happen; the message logged before it
    // passes straight to the sink.
    OrvLogger::Instance();
    Debug::Log("general info");
    OrvLogger::Log("net", "x");
    OrvLogger::Log("", "y");
    OrvLogger::LogWarning("any", "w");
    // Five messages were sent and four arrive: "general info" is the one dropped, being a plain
    // general message after the takeover.
    ASSERT_EQ(sink.lines.size(), 4u);
    EXPECT_EQ(sink.lines[0].message, "before");
    EXPECT_EQ(sink.lines[1].message, "x");
    EXPECT_EQ(sink.lines[1].type, LogType::Log);
    EXPECT_EQ(sink.lines[2].message, "y");
    EXPECT_EQ(sink.lines[3].type, LogType::Warning);
    EXPECT_FALSE(OrvLogger::Instance().IsChannelNameFiltered("net"));
}

TEST_F(OrvLoggerTest, FormattedLinesGoThroughTheEngineFormatter) {
    Engine::Testing::World world;
    OrvLogger::Instance();
    Engine::GameObject* context = Engine::GameObject::Create("ctx");
    struct Case {
        // The call is stored and run later, so that the sink can be cleared just before it and
        // hold that case's line alone.
        std::function<void()> call;
        LogType type;
        std::string text;
    };
    const std::vector<Case> cases = {
        {[] { OrvLogger::LogFormat("net", "{0} of {1:N0}", 3, 12345); }, LogType::Log, "3 of 12,345"},
        {[&] { OrvLogger::LogFormat("net", context, "{0:F2}", 1.5); }, LogType::Log, "1.50"},
        {[] { OrvLogger::LogWarningFormat("", "slow {0}", "load"); }, LogType::Warning, "slow load"},
        {[&] { OrvLogger::LogWarningFormat("x", context, "{0:D3}", 7); }, LogType::Warning, "007"},
        {[] { OrvLogger::LogFormat("net", "no arguments"); }, LogType::Log, "no arguments"},
    };
    for (const Case& c : cases) {
        sink.Clear();
        c.call();
        ASSERT_EQ(sink.lines.size(), 1u) << c.text;
        EXPECT_EQ(sink.lines[0].type, c.type) << c.text;
        EXPECT_EQ(sink.lines[0].message, c.text);
    }
}

TEST_F(OrvLoggerTest, FailuresOfTheGeneralLogStillReachTheSink) {
    OrvLogger::Instance();
    Debug::LogWarning("table row skipped");
    Debug::LogError("DATA ERROR");
    Debug::LogException(std::runtime_error("parse failed"));
    ASSERT_EQ(sink.lines.size(), 3u);
    EXPECT_EQ(sink.lines[1].message, "DATA ERROR");
    EXPECT_EQ(sink.lines[2].type, LogType::Exception);
}

TEST_F(OrvLoggerTest, ReloadWithoutAConfigFileFails) {
    EXPECT_THROW(OrvLogger::Instance().ReloadConfigFile(), std::runtime_error);
}

TEST(OrvLoggerConfigFile, ChannelListAndWrites) {
    Testing::World world;
    std::string path = world.persistentPath() + "/logger_config.json";
    {
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the file is read.
        std::ofstream(path) << R"({"channelFilter": " a, b ,a,, c ", "other": 1})";
    }
    OrvLoggerConfigFile file(path);
    ASSERT_TRUE(file.channelFilters());
    // The names are trimmed and a repeat is dropped: the second "a" disappears, while the gap
    // between two commas stays as one empty name.
    EXPECT_EQ(*file.channelFilters(), (std::vector<std::string>{"a", "b", "", "c"}));

    auto written = std::filesystem::last_write_time(path);
    // Moving the file time back an hour makes a rewrite visible even on a file system with coarse
    // time stamps. The time is read back afterwards, since it may have been rounded when stored.
    std::filesystem::last_write_time(path, written - std::chrono::hours(1));
    written = std::filesystem::last_write_time(path);
    file.SetChannelFilterStr(file.channelFilterStr());
    EXPECT_EQ(std::filesystem::last_write_time(path), written) << "an equal text writes nothing";
    file.SetChannelFilterStr(std::string("net"));
    // A second object reads the file again, which proves that the new text reached the disk and
    // not just the first object's memory.
    OrvLoggerConfigFile reread(path);
    EXPECT_EQ(*reread.channelFilters(), (std::vector<std::string>{"net"}));

    file.SetChannelFilter(std::string("raw"));
    EXPECT_EQ(*file.channelFilters(), (std::vector<std::string>{"net"})) << "the raw setter parses nothing";
}

TEST(OrvLoggerConfigFile, MissingOrMalformedFileGivesEmptyConfigurationSilently) {
    Testing::World world;
    LogCapture capture;
    OrvLoggerConfigFile missing(world.persistentPath() + "/none.json");
    EXPECT_FALSE(missing.channelFilters());
    std::string bad = world.persistentPath() + "/bad.json";
    std::ofstream(bad) << "{oops";
    OrvLoggerConfigFile malformed(bad);
    EXPECT_FALSE(malformed.channelFilters());
    EXPECT_TRUE(capture.lines.empty());
}

TEST(OrvDebug, CriticalMessagesReachSubscribersWithStackAndType) {
    // With no subscriber the call must simply return.
    OrvDebug::LogCriticalError("nobody listens");
    std::vector<std::tuple<std::string, std::string, OrvDebug::CriticalLogType>> got;
    auto token = OrvDebug::AddCriticalMessageRecieved(
        [&](const std::string& c, const std::string& s, OrvDebug::CriticalLogType t) { got.emplace_back(c, s, t); });
    OrvDebug::LogCriticalError("server reply failed");
    OrvDebug::LogCriticalException(std::invalid_argument("bad value"));
    OrvDebug::RemoveCriticalMessageRecieved(token);
    OrvDebug::LogCritical("after removal");
    // The message sent after the removal is missing, so two of the three sent since subscribing
    // remain.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(std::get<0>(got[0]), "server reply failed");
    EXPECT_FALSE(std::get<1>(got[0]).empty());
    EXPECT_EQ(int(std::get<2>(got[0])), 2);
    // An exception's text is its type name, with a dot for the scope operator, followed by its
    // message.
    EXPECT_EQ(std::get<0>(got[1]), "std.invalid_argument: bad value");
    EXPECT_EQ(std::get<2>(got[1]), OrvDebug::CriticalLogType::CriticalException);
}
