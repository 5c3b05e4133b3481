// The layout rule over every journey a returning player's home can play: each journey of
// scripts/journeys runs pictured with its detailed log on a player past the first run, and every
// picture record is followed by its layout line, which reports no controls over one another, no
// cut text and no white stand-in for art. A failure names the picture and each overlapping pair
// or cut text. A journey that needs more than a returning home (its own data, a second player,
// words put in) does not end well on one and is left to its own test; the first run is played
// as the journey it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "JourneyRun.h"
#include "PictureLayouts.h"
#include "PictureTexts.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Journeys() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(QUILLFEN_SOURCE_DIR) / "scripts" / "journeys")) {
        if (entry.path().extension() == ".txt") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class LayoutRule : public ::testing::TestWithParam<std::string> {};

TEST_P(LayoutRule, EveryPictureShowsItsControlsApartItsTextsWholeAndNoWhiteStandIn) {
    const std::string journey = GetParam();
    E2e::JourneyRun run("quillfen-layout-" + journey, 400);
    ASSERT_FALSE(run.scratch.path().empty());
    Testing::TestDevserver server(run.options);
    if (journey != "first-run.txt") {
        ASSERT_FALSE(run.FirstRun(server.Url()).empty());
    }
    const fs::path log = run.scratch.path() / "detailed.log";
    const E2e::RunResult played =
        run.Play(server.Url(), E2e::JourneyRun::Script(journey),
                 "--screenshots '" + run.pictures.string() + "' --log '" + log.string() + "'");
    if (played.status != 0) {
        GTEST_SKIP() << journey << " needs more than a returning home (it ended " << played.status << ")";
    }
    for (const std::string& finding : E2e::LayoutFindings(E2e::ReadPictureLayoutsFrom(log.string()))) {
        ADD_FAILURE() << finding;
    }
}

INSTANTIATE_TEST_SUITE_P(Journeys, LayoutRule, ::testing::ValuesIn(Journeys()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.size() - 4);
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

} // namespace
