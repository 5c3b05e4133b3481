// A player who has run the first race switches the language from the front end by tapping: the
// game reloads in the chosen language, and the next start of the program is in it too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ClientProcess.h"
#include "FirstRaceSkipped.h"
#include "engine/util/Json.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;

class LanguageSwitchRun : public ::testing::Test {
protected:
    // The sample data with the first race skipped, so a new player lands on the front end.
    fs::path DataSkippingTheFirstRace() { return E2e::DataSkippingTheFirstRace(scratch); }

    E2e::RunResult Run(const std::string& url, const std::string& script) {
        return E2e::RunScript(url, scratch, script);
    }

    E2e::ScratchDir scratchDir{"quillfen-language"};
    const fs::path scratch = scratchDir.path();
};

TEST_F(LanguageSwitchRun, TheChosenLanguageReloadsTheGameAndStaysForTheNextRun) {
    ASSERT_FALSE(scratch.empty());
    auto options = Testing::TestDevserver::DefaultOptions();
    options.dataDir = DataSkippingTheFirstRace();
    Testing::TestDevserver server(options);

    const E2e::RunResult first = Run(server.Url(), R"(until "scene FrontEndScene" 60
until "screen push frontEnd_main_menu_root" 5
until "screen pop UI_FrontEnd_CharacterDetails_Popup" 10
unlocked
tap "Settings"
until "screen push frontEnd_more_menu" 5
unlocked
tap "Change language"
until "screen push frontEnd_switchLanguage" 5
tap "Français"
tap "OK"
until "Language" 2
tap "Yes"
until "reload game" 5
until "scene AppReloadScene" 5
until "scene FrontEndScene" 60
until "screen push frontEnd_main_menu_root" 5
unlocked
tap "Réglages"
until "screen push frontEnd_more_menu" 5
unlocked
tap "Changer de langue"
until "screen push frontEnd_switchLanguage" 5
)");
    ASSERT_EQ(first.status, 0) << first.out;
    // The front end came twice in this run: once before the reload, once after it.
    const auto frontEnd = first.out.find("scene FrontEndScene\n");
    ASSERT_NE(frontEnd, std::string::npos);
    EXPECT_NE(first.out.find("scene FrontEndScene\n", first.out.find("reload game\n")), std::string::npos);

    // A fresh start of the program on the same device: the front end speaks French at once,
    // and the English label is gone.
    const E2e::RunResult second = Run(server.Url(), R"(until "scene FrontEndScene" 60
until "screen push frontEnd_main_menu_root" 5
unlocked
tap "Réglages"
until "screen push frontEnd_more_menu" 5
unlocked
tap "Changer de langue"
until "screen push frontEnd_switchLanguage" 5
)");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(second.out.find("reload game"), std::string::npos);

    const E2e::RunResult english = Run(server.Url(), R"(until "screen push frontEnd_main_menu_root" 60
unlocked
tap "Settings"
)");
    EXPECT_EQ(english.status, 1);
    EXPECT_NE(english.out.find("no such button on screen"), std::string::npos) << english.out;
}

} // namespace
