/*
 * Checks the texts that PlayerInfoScript makes from a number of seconds. The fixture registers
 * localization settings and an English sheet as text assets, so the unit letters and sentences in
 * the results come from known entries. Tables of seconds and expected texts then cover the form
 * with two units, the clock forms and the sentences built around a countdown. Language state is
 * static and is cleared before and after each test, so no sheet passes from one to the next.
 */
#include <gtest/gtest.h>

#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "session/PlayerInfoScript.h"

namespace {

// English unit abbreviations from a built-in sheet, in a world with its own data folder (the
// language choice is stored there).
class CountdownText : public ::testing::Test {
protected:
    Engine::Testing::World world;
    // Reset has to come first, since it unregisters every text asset and would drop the sheet if
    // it ran afterwards.
    void SetUp() override {
        Reset();
        Engine::TextAssets::Register("Languages/LocalizationSettings",
                                     R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                                     R"( "defaultLangCode": "EN"})");
        // The asset name joins the language code and the sheet title from the settings above. In
        // the XML, &lt;timer&gt; reads as <timer>, the place where the countdown goes.
        Engine::TextAssets::Register(
            "Languages/EN_General",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>"
            "<entry name=\"!!DAY_ABBREV\">d</entry><entry name=\"!!HR_ABBREV\">h</entry>"
            "<entry name=\"!!MIN_ABBREV\">m</entry><entry name=\"!!SEC_ABBREV\">s</entry>"
            "<entry name=\"!!TIMER_COUNTDOWN\">Ends in &lt;timer&gt;</entry>"
            "<entry name=\"!!DAILY_GACHA_COUNTDOWN\">Free in &lt;timer&gt;</entry>"
            "<entry name=\"!!BUTTON_COLLECT\">Collect</entry>"
            "</sheet>\n");
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
    }
};

} // namespace

TEST_F(CountdownText, TheTwoLargestUnitsShowWithTheSmallerPadded) {
    struct Case {
        int seconds;
        const char* text;
    };
    // 2 * 86400 + 5 * 3600 + 59 is 2 days, 5 hours, 0 minutes and 59 seconds, and the first two
    // units are shown. Below zero only the seconds remain: -75 is -1 minute and -15 seconds and
    // gives "-15s".
    const Case cases[] = {
        {2 * 86400 + 5 * 3600 + 59, "2d 05h"}, // days and hours; minutes dropped
        {86400, "1d 00h"},
        {86399, "23h 59m"},
        {3600, "1h 00m"},
        {3599, "59m 59s"},
        {60, "1m 00s"},
        {59, "59s"},
        {5, "05s"},
        {0, "00s"},
        {-5, "-05s"}, // a countdown past its end keeps counting
        {-75, "-15s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerInfoScript::BuildSeasonDaysString(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(CountdownText, ClockFormsCountTheirOwnUnits) {
    struct Case {
        int seconds;
        const char* total;      // hours:minutes:seconds, hours unwrapped
        const char* healthPack; // minutes:seconds, hours:minutes, then days and hours
    };
    // 90061 is 86400 + 3600 + 60 + 1: the total keeps counting hours, 25:01:01, while the other
    // form changes to days and hours, "1d:01". That form carries no unit below a day, so 3660
    // seconds read "1:01" as hours and minutes.
    const Case cases[] = {
        {0, "0:00:00", "0:00"},
        {125, "0:02:05", "2:05"},
        {3599, "0:59:59", "59:59"},
        {3660, "1:01:00", "1:01"},
        {86399, "23:59:59", "23:59"},
        {90061, "25:01:01", "1d:01"},
        {3 * 86400 + 7200, "74:00:00", "3d:02"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerInfoScript::BuildTimerString2(c.seconds), c.total) << c.seconds;
        EXPECT_EQ(PlayerInfoScript::BuildTimerStringForHealthPack(c.seconds), c.healthPack) << c.seconds;
    }
}

TEST_F(CountdownText, SentencesTakeTheCountdownAndTheDueTokenSaysCollect) {
    EXPECT_EQ(PlayerInfoScript::BuildTimerString(3600), "Ends in 1h 00m");
    EXPECT_EQ(PlayerInfoScript::BuildTimerString(59), "Ends in 59s");
    EXPECT_EQ(PlayerInfoScript::BuildTimerStringForDailyGacha(90061), "Free in 1d 01h");
    // The sheet's entry is "Collect"; the exclamation mark is added by the code.
    EXPECT_EQ(PlayerInfoScript::BuildTimerStringForDailyGacha(0), "Collect!");
}
