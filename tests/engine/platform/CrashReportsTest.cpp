// The crash reports kept in the device's data folder: each file read as a record, one that is no
// record marked unreadable, in file-name order; a deleted report is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/CrashReports.h"
#include "engine/util/DateTime.h"

namespace {

namespace fs = std::filesystem;

// Points the application's data path, which is shared by the whole process, at a fresh temporary
// folder for each test, so reports of one test are not seen by the next.
class CrashReportsTest : public ::testing::Test {
protected:
    // The old path has to be read before it is replaced, or TearDown would have nothing to
    // restore. The clock's tick count in the name keeps the folders of successive tests apart.
    void SetUp() override {
        saved = Engine::Application::persistentDataPath();
        home = fs::temp_directory_path() /
               ("quillfen-crash-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(home);
        Engine::Application::SetPersistentDataPath(home.string());
    }
    void TearDown() override {
        Engine::Application::SetPersistentDataPath(saved);
        // With an error code given, a folder that cannot be removed does not throw out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    std::string saved;
    fs::path home;
};

TEST_F(CrashReportsTest, ReportsAreReadInOrderAndAnUnreadableOneIsMarked) {
    EXPECT_TRUE(Engine::CrashReports::Stored().empty()) << "no folder, no report";
    // Asking for the folder does not amount to having it, so the test makes it before writing
    // files there by hand.
    const fs::path folder = Engine::CrashReports::Folder();
    fs::create_directories(folder);
    // The files are written as b, a, c and expected back as a, b, c, so reports[0] is the broken
    // a.json. The x delimiter is needed because the text contains a parenthesis followed by a
    // quote, which would end a plain raw string early.
    std::ofstream(folder / "b.json") << R"x({"stacktrace": "at Main()", "time": "2026-12-30 21:14:05"})x";
    std::ofstream(folder / "a.json") << "{not a record";
    // This one is valid JSON with a good time; the number in place of the stack text is enough to
    // make it unreadable.
    std::ofstream(folder / "c.json") << R"({"stacktrace": 5, "time": "2026-12-30 21:14:05"})";
    const auto reports = Engine::CrashReports::Stored();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_FALSE(reports[0].readable);
    EXPECT_TRUE(reports[1].readable);
    EXPECT_EQ(reports[1].stacktrace, "at Main()");
    EXPECT_EQ(reports[1].time, "2026-12-30 21:14:05");
    EXPECT_TRUE(reports[1].metadata.empty()) << "a report of an older build has no metadata";
    EXPECT_FALSE(reports[2].readable) << "a stack that is no text";
    for (const auto& report : reports) {
        // Unreadable reports must be deletable too, as two of these three are.
        Engine::CrashReports::Delete(report);
    }
    EXPECT_TRUE(Engine::CrashReports::Stored().empty());
}

// A stored report carries the metadata given before it, in the order given (a key given again
// keeps its place), and is read back like the reports of older builds.
TEST_F(CrashReportsTest, AStoredReportCarriesTheUserMetadata) {
    // A fixed clock gives both reports the same second, so the time alone cannot tell their files
    // apart.
    Engine::DateTime::SetUtcNowSource([] { return Engine::DateTime(2027, 1, 2, 3, 4, 5); });
    Engine::CrashReports::SetUserMetadata("player_id", "P0");
    Engine::CrashReports::SetUserMetadata("server_env", "dev");
    Engine::CrashReports::SetUserMetadata("player_id", "P7");
    const std::string first = Engine::CrashReports::Store("at Race::Tick()");
    const std::string second = Engine::CrashReports::Store("at Menu::Open()");
    // The source is taken away before the first ASSERT, because a failed ASSERT leaves the test at
    // once and the fixed time would stay for later tests.
    Engine::DateTime::SetUtcNowSource(nullptr);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second) << "two reports in one instant keep both";
    const auto reports = Engine::CrashReports::Stored();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].stacktrace, "at Race::Tick()") << "file-name order is the order they were kept in";
    EXPECT_EQ(reports[1].stacktrace, "at Menu::Open()");
    for (const auto& report : reports) {
        EXPECT_TRUE(report.readable);
        EXPECT_EQ(report.time, "2027-01-02 03:04:05");
        // Comparing lists of pairs checks the order as well: player_id was given again last, yet
        // stays first with its new value P7 in place of P0.
        EXPECT_EQ(report.metadata, (std::vector<std::pair<std::string, std::string>>{{"player_id", "P7"},
                                                                                     {"server_env", "dev"}}));
    }
}

} // namespace
