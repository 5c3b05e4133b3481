// The layout rule over every journey a returning player's home can play: each journey of
// scripts/journeys runs pictured with its detailed log on a player past the first run, and every
// picture record is followed by its layout line, which reports no controls over one another, no
// cut text and no white stand-in for art. A failure names the picture and each overlapping pair
// or cut text. The first run is played as the journey it is.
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

// The journeys a returning player's home plays to their end (the others need data, a second
// player or words of their own, and their own tests picture them): running each of the others
// only to see it stop took most of this program's time.
std::vector<std::string> Journeys() {
    return {"analytics.txt",           "chat.txt",          "deeplink.txt",
            "dev-faction-create.txt",  "dev-faction-join.txt", "dev-faction-kick.txt",
            "dev-faction-promote.txt", "dev-faction-read.txt", "dev-faction-talk.txt",
            "dev-help-accept.txt",     "dev-help-request.txt", "first-run.txt",
            "grab-bag-again.txt",      "mail-again.txt",    "mail.txt",
            "music.txt",               "notifications-resume.txt", "notifications.txt",
            "offers.txt",              "settings.txt",      "social-login.txt",
            "store-cash.txt",          "store.txt",         "tutorial-missions.txt",
            "tutorial-roster.txt"};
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
    ASSERT_EQ(played.status, 0) << journey << " no longer plays on a returning home:\n" << played.out;
    E2e::ExpectLayoutRule(E2e::ReadPictureLayoutsFrom(log.string()));
}

INSTANTIATE_TEST_SUITE_P(Journeys, LayoutRule, ::testing::ValuesIn(Journeys()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.size() - 4);
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

} // namespace
