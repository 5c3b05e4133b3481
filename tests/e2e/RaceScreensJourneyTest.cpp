// The first run's finish screen puts the unlocked racer's real kart on its turntable and takes it
// off again, and its start-up load report fills the progress column; then, on that home
// (scripts/journeys/race-screens.txt), a low-memory report frees memory and the pre-race screen
// of the first campaign race titles itself Roster.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "support/TestDevserver.h"

namespace {

using E2e::IndexOf;

// The progress column of a load table: the values of its "progressBar" column, one per record.
std::vector<float> ProgressColumn(const std::string& table) {
    std::istringstream in(table);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    {
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) {
            header.push_back(cell);
        }
    }
    std::size_t column = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == "progressBar") {
            column = i;
        }
    }
    std::vector<float> values;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::size_t i = 0;
        for (std::string cell; std::getline(cells, cell, '\t'); ++i) {
            if (i == column) {
                values.push_back(std::stof(cell));
            }
        }
    }
    return values;
}

TEST(RaceScreensJourney, TheTurntableShowsTheUnlockedKartAndThePreRaceScreenIsTheRosters) {
    E2e::JourneyRun journey("quillfen-race-screens", 400);
    ASSERT_FALSE(journey.scratch.path().empty());
    Testing::TestDevserver server(journey.options);
    const E2e::RunResult first = journey.Play(server.Url(), E2e::JourneyRun::Script("first-run.txt"));
    ASSERT_EQ(first.status, 0) << first.out;
    const std::vector<std::string> firstLines = Testing::SplitLines(first.out);
    const std::size_t unlock = IndexOf(firstLines, "finish unlock Character_2");
    ASSERT_LT(unlock, firstLines.size());
    const std::size_t placed = IndexOf(firstLines, "finish turntable Character_2 parts=", unlock);
    ASSERT_LT(placed, firstLines.size()) << first.out;
    EXPECT_LT(IndexOf(firstLines, "finish turntable off", placed), firstLines.size());

    const std::string player = E2e::PlayerOf(firstLines);
    ASSERT_FALSE(player.empty());
    const std::vector<float> progress =
        ProgressColumn(server.Store().Get("loadtime_table/" + player).value_or(""));
    ASSERT_FALSE(progress.empty()) << "the first run's load table is stored";
    bool someAbove = false;
    for (float value : progress) {
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
        someAbove = someAbove || value > 0;
    }
    EXPECT_TRUE(someAbove) << "the download screen's progress is recorded";

    const E2e::RunResult run = journey.Play(server.Url(), E2e::JourneyRun::Script("race-screens.txt"));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> lines = Testing::SplitLines(run.out);
    const std::size_t warning = IndexOf(lines, "memory warning");
    const std::size_t unload = IndexOf(lines, "memory unload OrvMemoryManager", warning);
    ASSERT_LT(unload, lines.size()) << run.out;
    const std::size_t prerace = IndexOf(lines, "prerace quest=Q_B1_CH1_N1 mode=pve racers=2 cost=ok", unload);
    ASSERT_LT(prerace, lines.size()) << run.out;
    EXPECT_LT(IndexOf(lines, "title \"ROSTER\"", prerace), lines.size());
    EXPECT_LT(IndexOf(lines, "race result win ", prerace), lines.size());
}

} // namespace
