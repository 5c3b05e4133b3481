// The developer tools against the devserver (scripts/journeys/dev-tools.txt): a fresh device's
// developer first run records its load phases and uploads them (with the download screen's
// progress in each row), the returning run records none; the settings' power options open; the
// developer menu closes on the back key; the track viewer and the sample table open over the
// front end and close; and the older per-player endpoints answer from the devserver.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "devserver/SavedStateRoutes.h"
#include "support/TestDevserver.h"

namespace {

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

TEST(DevToolsJourney, LoadPhasesOnAFirstRunAndTheViewersAndOlderCallsOnADevelopersRun) {
    E2e::JourneyRun run("quillfen-dev-tools", 300);
    Testing::TestDevserver server(run.options);
    // A developer's first run: its start-up marks feed the load timer, which uploads them once.
    const E2e::RunResult first =
        run.Play(server.Url(), E2e::JourneyRun::Script("first-run.txt"), "--developer");
    ASSERT_EQ(first.status, 0) << first.out;
    const auto firstLines = Testing::SplitLines(first.out);
    const std::string player = E2e::PlayerOf(firstLines);
    ASSERT_FALSE(player.empty());
    EXPECT_GT(E2e::CountOf(firstLines, "loadtime phase "), 0u) << first.out;
    EXPECT_EQ(E2e::CountOf(firstLines, "loadtime upload "), 1u);
    EXPECT_LT(E2e::IndexOf(firstLines, "loadtime phase "), E2e::IndexOf(firstLines, "loadtime upload "));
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

    const E2e::RunResult dev =
        run.Play(server.Url(), E2e::JourneyRun::Script("dev-tools.txt"), "--developer");
    ASSERT_EQ(dev.status, 0) << dev.out;
    const auto lines = Testing::SplitLines(dev.out);
    EXPECT_EQ(E2e::CountOf(lines, "loadtime "), 0u) << "a returning player's run is not measured";
    EXPECT_LT(E2e::IndexOf(lines, "screen push frontEnd_powerOptions"), lines.size());
    // The back key closes the open developer menu, not asking to quit, and the menu opens again
    // (for the track viewer, then for the sample table, then for the boosts panel).
    EXPECT_EQ(E2e::CountOf(lines, "popup \"DEV\""), 4u) << dev.out;
    EXPECT_EQ(E2e::CountOf(lines, "popup \"Boosts panel\""), 1u) << dev.out;
    EXPECT_EQ(E2e::CountOf(lines, "popup \"Quit game\""), 0u);
    EXPECT_LT(E2e::IndexOf(lines, "scene BGViewerScene"), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "scene SampleTableScene"), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "saved version 1.0"), lines.size()) << dev.out;
    EXPECT_LT(E2e::IndexOf(lines, "saved userinfo " + player), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "saved friends 0"), lines.size());
    EXPECT_LT(E2e::IndexOf(lines, "saved messages 0"), lines.size());
    // A request to oneself is refused and changes nothing.
    EXPECT_LT(E2e::IndexOf(lines, "saved request " + player + " refused"), lines.size());
    EXPECT_TRUE(Devserver::LoadFriends(server.Store(), player).sent.empty());
}

} // namespace
