// A tutorial state row: the same state whatever the row's order or its other keys, a key written
// twice read at its last value, and the first bad cell in the reader's own order named.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "tutorial/table/TutorialDataManager.h"

namespace {

// Populate takes a pointer into the parsed row, so the row must stay alive until that call
// returns. Each call fills a fresh state, so nothing carries over between rows, and whatever Parse
// or Populate throws passes straight to the caller, which ErrorOf relies on.
TutorialState Read(const char* text) {
    const Engine::Json::Value row = Engine::Json::Parse(text);
    TutorialState state;
    state.Populate(&row.get_object());
    return state;
}

// An empty result means nothing was thrown. A row accepted by mistake therefore still fails its
// test, since no expected fragment can be found in an empty string.
std::string ErrorOf(const char* text) {
    try {
        Read(text);
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

} // namespace

// The second row reverses the first and then adds keys that differ by case, a trailing space or a
// plural. They come last, so a loose match would overwrite the real cell, as "state" would turn
// the ID from S into T.
TEST(TutorialRow, TheStateIsTheSameInAnyOrderAndNearMissesAreIgnored) {
    const char* rows[] = {
        R"({"State": "S", "Block": "B", "Text": "hi", "PopupType": "dialog", "PopupLocation": "MidHigh",
            "StartDelay": "0.5", "SI": 1, "EndState": "true", "EntryFunctionCall": " A ; ;B",
            "TargetObjectName": "x:y;;z", "TargetCam": "Cam", "AnimationIndex": "3",
            "TargetOffset": "1.5, -2", "PrerequisiteBlocks": "P, Q", "Tex": "face", "playerLocation": "L"})",
        R"({"playerLocation": "L", "Tex": "face", "PrerequisiteBlocks": "P, Q", "TargetOffset": "1.5, -2",
            "AnimationIndex": "3", "TargetCam": "Cam", "TargetObjectName": "x:y;;z",
            "EntryFunctionCall": " A ; ;B", "EndState": "true", "SI": 1, "StartDelay": "0.5",
            "PopupLocation": "MidHigh", "PopupType": "dialog", "Text": "hi", "Block": "B", "State": "S",
            "state": "T", "Blocks": "C", "text": "no", "SI ": 0, "PlayerLocation": "M", "Condition ": "c"})",
        // Written twice: the last value holds.
        R"({"State": "S", "Block": "A", "Text": "hi", "PopupType": "dialog", "PopupLocation": "MidHigh",
            "StartDelay": "0.5", "SI": 1, "EndState": "true", "EntryFunctionCall": " A ; ;B",
            "TargetObjectName": "x:y;;z", "TargetCam": "Cam", "AnimationIndex": "3",
            "TargetOffset": "1.5, -2", "PrerequisiteBlocks": "P, Q", "Tex": "face", "playerLocation": "L",
            "Block": "B"})",
    };
    for (const char* text : rows) {
        const TutorialState s = Read(text);
        EXPECT_EQ(s.ID(), "S") << text;
        EXPECT_EQ(s.Block, "B") << text;
        EXPECT_EQ(s.Text, "hi") << text;
        EXPECT_EQ(s.PopupType, TutorialState::PopupTypeEnum::Dialog) << text;
        EXPECT_EQ(s.PopupLocation, TutorialState::PopupLocationEnum::MidHigh) << text;
        // The rows have no cell for the height: it follows from the PopupLocation.
        EXPECT_FLOAT_EQ(s.PopupPosY, TutorialState::PopupLocationMidHighOffsetFromCenter) << text;
        EXPECT_FLOAT_EQ(s.StartDelay, 0.5f) << text;
        EXPECT_TRUE(s.SimpleIndicator) << text;
        EXPECT_TRUE(s.EndState) << text;
        // The cell is cut at each semicolon and every piece is trimmed. The blank piece stays as
        // an empty string, so the later entries keep their positions.
        EXPECT_EQ(s.EntryFunctionCalls, (std::vector<std::string>{"A", "", "B"})) << text;
        // Only the semicolon cuts here. The colon stays inside its entry until GetTargetStrings
        // takes the keyword off.
        EXPECT_EQ(s.TargetObjects, (std::vector<std::string>{"x:y", "", "z"})) << text;
        EXPECT_EQ(s.TargetCamera, "Cam") << text;
        EXPECT_EQ(s.AnimationIndex, 3) << text;
        EXPECT_FLOAT_EQ(s.TargetOffset[0], 1.5f) << text;
        EXPECT_FLOAT_EQ(s.TargetOffset[1], -2.0f) << text;
        // This list is cut at commas instead, and the blank after the comma is dropped.
        EXPECT_EQ(s.PrerequisiteBlocks, (std::vector<std::string>{"P", "Q"})) << text;
        EXPECT_EQ(s.ActorTexture, "UI/WrestlersPortraitBig/face") << text;
        EXPECT_EQ(s.PlayerLocation, "L") << text;
        // Only the second row comes near this key, with a trailing space, so its "c" must not
        // arrive here.
        EXPECT_EQ(s.Condition, "") << text;
    }
}

TEST(TutorialRow, MissingCellsGiveTheDefaults) {
    const TutorialState s = Read(R"({"State": "S"})");
    EXPECT_EQ(s.ContinueThrough, TutorialState::ContinueThroughType::Default);
    EXPECT_EQ(s.PopupType, TutorialState::PopupTypeEnum::None);
    EXPECT_EQ(s.PopupLocation, TutorialState::PopupLocationEnum::Low);
    // The default is the word "None", not an empty string.
    EXPECT_EQ(s.TargetCamera, "None");
    // These two lists are optional and stay unset without a cell, while EntryFunctionCalls is a
    // plain list that is merely empty.
    EXPECT_FALSE(s.TargetObjects.has_value());
    EXPECT_FALSE(s.PrerequisiteBlocks.has_value());
    EXPECT_TRUE(s.EntryFunctionCalls.empty());
    EXPECT_EQ(s.AnimationIndex, 0);
    // Without a Tex cell the folder prefix is not added either.
    EXPECT_EQ(s.ActorTexture, "");
}

TEST(TutorialRow, TheFirstBadCellInTheReadersOrderIsNamed) {
    // Each error is only a fragment, to be found anywhere in the message. In the second case both
    // Block and Text hold numbers, and Text is named although Block stands first in the row.
    const struct {
        const char* row;
        const char* error;
    } cases[] = {
        // "ContinueThrough" is read before "PopupType", wherever the row puts them.
        {R"({"PopupType": "Nope", "ContinueThrough": "Never", "State": "S"})",
         "\"Never\" is not a value of ContinueThrough"},
        {R"({"State": "S", "Block": 5, "Text": 4})", "the value at key 'Text' is"},
        {R"({"StartDelay": "soon", "State": "S"})", "\"soon\" is not a number in StartDelay"},
        {R"({"State": 1})", "the value at key 'State' is"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.row);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.row << ": " << error;
    }
    TutorialState state;
    try {
        state.Populate(nullptr);
        // ADD_FAILURE records the failure without throwing, so the catch below sees only what
        // Populate throws. State is the key named because it is the first one read.
        ADD_FAILURE() << "a null row is read";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("Cannot read the key 'State' from a null record."),
                  std::string::npos)
            << error.what();
    }
}

TEST(TutorialRow, TargetsAndPopupNamesMayBeLocalisationKeys) {
    Engine::Testing::World world;
    // Language, text assets and localisation data are shared by the whole process, so what earlier
    // tests left is cleared before anything is registered.
    Language::Reset();
    Engine::TextAssets::UnregisterAll();
    LocalizationDataManager::Instance().Unload();
    // The settings below follow the system language, so it is fixed here to keep the result the
    // same on every machine.
    Engine::DeviceLanguage::SetOverride("English", "en");
    Engine::TextAssets::Register("Languages/LocalizationSettings",
                                 R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": true,
                                     "defaultLangCode": "EN"})");
    // The asset's name joins the language code and the sheet title from the settings, EN and
    // General.
    Engine::TextAssets::Register("Languages/EN_General", R"(<?xml version="1.0" encoding="utf-8"?>
<sheet>
  <entry name="!!TUT_TARGETS">Mission: first.button;second</entry>
  <entry name="!!TUT_POPUP">finger</entry>
  <entry name="!!TUT_WHERE">MidHigh</entry>
</sheet>
)");
    // No cell holds a usable value itself: "!!TUT_POPUP" names no popup type, so the lookup has to
    // come before the match.
    const TutorialState s = Read(
        R"({"State": "S", "TargetObjectName": "!!TUT_TARGETS", "PopupType": "!!TUT_POPUP",
            "PopupLocation": "!!TUT_WHERE"})");
    // The key's text is split, not the key: two entries, the first with its keyword.
    ASSERT_EQ(s.TargetCount(), 2);
    std::optional<std::string> keyword;
    std::string target;
    // "Mission: first.button" is cut at the colon and the blank after it dropped, while the dot
    // stays part of the target.
    ASSERT_TRUE(s.GetTargetStrings(0, keyword, target));
    EXPECT_EQ(keyword, "Mission");
    EXPECT_EQ(target, "first.button");
    EXPECT_EQ((*s.TargetObjects)[1], "second");
    EXPECT_EQ(s.PopupType, TutorialState::PopupTypeEnum::Finger);
    EXPECT_EQ(s.PopupLocation, TutorialState::PopupLocationEnum::MidHigh);
    // The override and the registered assets would outlive this test, so they are taken back for
    // the ones that follow.
    Language::Reset();
    Engine::TextAssets::UnregisterAll();
    Engine::DeviceLanguage::ClearOverride();
}
