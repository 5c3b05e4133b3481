// A new player whose first race is skipped moves around the front end by its bottom bar: each
// tap shows the menu change, the screen push and the screen's title; a tap while a change runs
// does nothing; the back key returns home; no step leaves the input locked.
#include <gtest/gtest.h>

#include <string>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "support/TestDevserver.h"

namespace {

std::size_t Count(const std::string& text, const std::string& line) {
    std::size_t n = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) {
        ++n;
    }
    return n;
}

TEST(FrontEndMenusRun, BottomButtonsChangeMenusAndBackReturnsHome) {
    E2e::ScratchDir scratch("quillfen-menus");
    ASSERT_FALSE(scratch.path().empty());
    auto options = Testing::TestDevserver::DefaultOptions();
    options.dataDir = E2e::DataSkippingTheFirstRace(scratch.path());
    Testing::TestDevserver server(options);

    const E2e::RunResult run = E2e::RunScript(server.Url(), scratch.path(), R"(until "scene FrontEndScene" 60
until "screen push frontEnd_main_menu_root" 5
until "screen pop UI_FrontEnd_CharacterDetails_Popup" 10
unlocked
tap "Roster"
unlocked
until "menu Roster" 2
until "screen push frontEnd_roster_hub" 5
until "title " 2
unlocked
# The second tap lands while the change to the store waits for the roster hub to fade out.
tap "Store"
unlocked
tap "Roster"
unlocked
until "screen push frontEnd_store" 5
unlocked
tap "Faction"
unlocked
until "menu Alliance" 2
back
unlocked
until "screen pop frontEnd_store" 5
wait 1
unlocked
tap "Settings"
unlocked
until "screen push frontEnd_more_menu" 5
unlocked
tap "Change language"
unlocked
until "screen push frontEnd_switchLanguage" 5
unlocked
)");
    ASSERT_EQ(run.status, 0) << run.out;

    const auto menu = run.out.find("menu Roster\n");
    const auto push = run.out.find("screen push frontEnd_roster_hub\n");
    const auto title = run.out.find("title \"ROSTER\"\n");
    ASSERT_NE(menu, std::string::npos);
    EXPECT_LT(menu, push);
    EXPECT_LT(push, title);
    EXPECT_NE(run.out.find("title \"STORE\"\n"), std::string::npos);
    EXPECT_EQ(Count(run.out, "menu Roster\n"), 1u) << "the tap during the change to the store did nothing";
    EXPECT_EQ(Count(run.out, "menu Store\n"), 1u);
    // The faction menu opens at rank 2: the change begins and shows the notice, and no screen.
    EXPECT_NE(run.out.find("menu Alliance\n"), std::string::npos);
    EXPECT_EQ(run.out.find("screen push frontEnd_allianceMain"), std::string::npos);
    EXPECT_EQ(run.out.find("title \"\""), std::string::npos) << "no empty title is told";
}

} // namespace
