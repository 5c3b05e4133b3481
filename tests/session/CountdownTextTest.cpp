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
    void SetUp() override {
        Reset();
        Engine::TextAssets::Register("Languages/LocalizationSettings",
                                     R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                                     R"( "defaultLangCode": "EN"})");
        Engine::TextAssets::Register(
            "Languages/EN_General",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>"
            "<entry name=\"!!DAY_ABBREV\">d</entry><entry name=\"!!HR_ABBREV\">h</entry>"
            "<entry name=\"!!MIN_ABBREV\">m</entry><entry name=\"!!SEC_ABBREV\">s</entry>"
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
