// The crash reports kept in the device's data folder: each file read as a record, one that is no
// record marked unreadable, in file-name order; a deleted report is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/CrashReports.h"

namespace {

namespace fs = std::filesystem;

class CrashReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Engine::Application::persistentDataPath();
        home = fs::temp_directory_path() /
               ("quillfen-crash-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(home);
        Engine::Application::SetPersistentDataPath(home.string());
    }
    void TearDown() override {
        Engine::Application::SetPersistentDataPath(saved);
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    std::string saved;
    fs::path home;
};

TEST_F(CrashReportsTest, ReportsAreReadInOrderAndAnUnreadableOneIsMarked) {
    EXPECT_TRUE(Engine::CrashReports::Stored().empty()) << "no folder, no report";
    const fs::path folder = Engine::CrashReports::Folder();
    fs::create_directories(folder);
    std::ofstream(folder / "b.json") << R"x({"stacktrace": "at Main()", "time": "2026-12-30 21:14:05"})x";
    std::ofstream(folder / "a.json") << "{not a record";
    std::ofstream(folder / "c.json") << R"({"stacktrace": 5, "time": "2026-12-30 21:14:05"})";
    const auto reports = Engine::CrashReports::Stored();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_FALSE(reports[0].readable);
    EXPECT_TRUE(reports[1].readable);
    EXPECT_EQ(reports[1].stacktrace, "at Main()");
    EXPECT_EQ(reports[1].time, "2026-12-30 21:14:05");
    EXPECT_FALSE(reports[2].readable) << "a stack that is no text";
    for (const auto& report : reports) {
        Engine::CrashReports::Delete(report);
    }
    EXPECT_TRUE(Engine::CrashReports::Stored().empty());
}

} // namespace
