// A faction member waits on the home while the running feud ends (scripts/journeys/feud-ends.txt):
// the feud's state goes from Active to Inactive and the end is toasted once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "JourneyRun.h"
#include "devserver/Clock.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

TEST(FeudEndsJourney, TheEndOfARunningFeudIsToldOnce) {
    E2e::JourneyRun run("quillfen-feud-ends", 300);
    // An empty scratch path would make the data folder below a relative path, so the copy would
    // land in the working directory.
    ASSERT_FALSE(run.scratch.path().empty());
    const fs::path data = run.scratch.path() / "data";
    fs::copy(Testing::TestDevserver::DataDir(), data, fs::copy_options::recursive);
    // Only the scratch copy is overwritten, so the shared data folder keeps its own unlock table.
    std::ofstream(data / "blueprints" / "db_PlayerRankRewards.json", std::ios::trunc)
        << R"([{"Level": "1", "Unlocks": "Alliance"}, {"Level": "2", "Unlocks": "PVPHub"}])";
    // With no rewards listed, the daily calendar does not open over the home, where the run waits
    // for the feud.
    std::ofstream(data / "blueprints" / "db_DailyReward.json", std::ios::trunc) << "[]";
    run.options.dataDir = data;
    // Within the sample feud's weekly window, which ends on 30 December 2026 at midnight.
    run.options.clock = std::make_shared<Devserver::Clock>(sys_days(2026y / December / 29) + 12h);
    Testing::TestDevserver server(run.options);
    if (run.FirstRun(server.Url()).empty()) {
        return;
    }
    ASSERT_EQ(run.Play(server.Url(), E2e::JourneyRun::Script("dev-faction-create.txt"), "--developer").status, 0);
    const long long end = duration_cast<seconds>(sys_days(2026y / December / 30).time_since_epoch()).count();
    // Leaves 20 seconds of feud for the next run to see as Active. Subtracting the clock's present
    // reading absorbs time already spent: from exactly noon on the 29th the step is 43200 - 20 =
    // 43180 seconds.
    ASSERT_TRUE(E2e::AdvanceClock(server, end - 20 - run.options.clock->NowUnixSeconds()));
    const E2e::RunResult result = run.Play(server.Url(), E2e::JourneyRun::Script("feud-ends.txt"));
    ASSERT_EQ(result.status, 0) << result.out;
    const auto lines = Testing::SplitLines(result.out);
    const std::size_t active = E2e::IndexOf(lines, "feud state Active");
    ASSERT_LT(active, lines.size()) << result.out;
    // The search starts at the Active line, so an Inactive logged earlier cannot pass for the end.
    const std::size_t inactive = E2e::IndexOf(lines, "feud state Inactive", active);
    ASSERT_LT(inactive, lines.size()) << result.out;
    EXPECT_LT(E2e::IndexOf(lines, "toast The feud has ended. See how your faction did!", inactive), lines.size());
    // Counted over the whole output, so a repeat anywhere fails, even one before the state change.
    EXPECT_EQ(E2e::CountOf(lines, "toast The feud has ended."), 1u);
}

} // namespace
