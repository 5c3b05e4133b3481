// Crash reports an earlier run left on the device are sent once each at the next start, then
// deleted; one that cannot be read is deleted unsent; the start after that sends nothing more.
#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

// The stored "client_crash" events' stack texts.
std::vector<std::string> StoredCrashes(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    auto res = client.Get("/dev/analytics");
    std::vector<std::string> out;
    // A failed request leaves res empty, so it is tested before its status is read. ADD_FAILURE
    // does not end the test; the empty list returned here then fails the caller's count as well.
    if (!res || res->status != 200) {
        ADD_FAILURE() << "GET /dev/analytics failed";
        return out;
    }
    const Engine::Json::Value doc = Engine::Json::Parse(res->body);
    for (const auto& e : doc.at("events").as_array()) {
        const auto& o = e.as_object();
        if (o.at("name").as_string() != "client_crash") {
            continue;
        }
        const auto* attributes = o.if_contains("attributes");
        const auto* stack = attributes && attributes->is_object() ? attributes->as_object().if_contains("stacktrace")
                                                                   : nullptr;
        // A crash event with no stack text still adds an empty string, so the size of the result
        // is the number of client_crash events, whatever their attributes hold.
        out.push_back(stack && stack->is_string() ? std::string(stack->as_string()) : std::string());
    }
    return out;
}

TEST(CrashReportJourney, EachStoredReportIsSentOnceAndDeleted) {
    E2e::JourneyRun journey("quillfen-crash-reports", 300);
    ASSERT_FALSE(journey.scratch.path().empty());
    Testing::TestDevserver server(journey.options);
    ASSERT_FALSE(journey.FirstRun(server.Url()).empty());

    // The reports are laid down after FirstRun, so the first start to find them is the Play below.
    const fs::path folder = fs::path(journey.home) / "CrashReports";
    fs::create_directories(folder);
    fs::copy_file(fs::path(QUILLFEN_SOURCE_DIR) / "tests" / "fixtures" / "crash_reports" / "report-1.json",
                  folder / "report-1.json");
    // The temporary stream closes at the end of the statement, so the broken JSON is on disk
    // before the client starts.
    std::ofstream(folder / "report-2.json") << "{not a record";
    const fs::path script = journey.scratch.path() / "start.txt";
    std::ofstream(script) << "until \"session READY\" 90\nuntil \"home ready\" 60\nwait 2\n";

    const E2e::RunResult first = journey.Play(server.Url(), script);
    ASSERT_EQ(first.status, 0) << first.out;
    const std::vector<std::string> sent = StoredCrashes(server.Port());
    // Two files were left but only report-1 can be parsed, hence one event and not two. The
    // assertion also guards front() below against an empty list.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent.front().find("SIGSEGV in RaceHud::Update()"), std::string::npos) << sent.front();
    EXPECT_FALSE(fs::exists(folder / "report-1.json"));
    EXPECT_FALSE(fs::exists(folder / "report-2.json")) << "an unreadable report is deleted too";

    const E2e::RunResult again = journey.Play(server.Url(), script);
    ASSERT_EQ(again.status, 0) << again.out;
    // The same server has lived through both starts, so this count is a running total: a report
    // sent again would make it 2.
    EXPECT_EQ(StoredCrashes(server.Port()).size(), 1u) << "nothing more on the next start";
}

} // namespace
