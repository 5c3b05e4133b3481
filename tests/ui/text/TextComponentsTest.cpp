#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/UiPartsTesting.h"
#include "core/data/Language.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/text/OrvText.h"

using namespace Engine;
using RGlyph::OrvRichGlyphLabel;
using UiParts::Box;

namespace {

class RichLabelTest : public ::testing::Test {
protected:
    OrvRichGlyphLabel* MakeLabel(const std::string& authored, bool notLocalize = false) {
        auto* go = Box("label", nullptr, {400, 200});
        auto* label = go->AddComponent<OrvRichGlyphLabel>();
        label->NotLocalize = notLocalize;
        label->SetFontSize(20);
        label->font = "AuthoredFont";
        label->fontStyle = FontStyles::Bold;
        label->SetLineSpacing(10);
        label->RichLabel::SetText(authored); // as the layout wrote it
        return label;
    }

    UiParts::Languages languages;
    Testing::World world;
};

TEST_F(RichLabelTest, AWrittenBackslashNBreaksTheLine) {
    auto* label = MakeLabel("");
    world.Step();
    label->SetText("first\\nsecond");
    EXPECT_EQ(label->text(), "first\nsecond");
    EXPECT_EQ(label->DisplayLines(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(RichLabelTest, TheSameTextTwiceLaysOutAndAppliesTheFontOnce) {
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::JA));
    auto* label = MakeLabel("");
    world.Step();
    label->SetText("score\\n10");
    int redraws = label->verticesDirtyCount();
    label->fontStyle = FontStyles::Italic; // the font step would undo this
    label->SetText("score\\n10");
    label->SetText("score\n10");
    EXPECT_EQ(label->verticesDirtyCount(), redraws);
    EXPECT_EQ(label->fontStyle, FontStyles::Italic);
    label->SetText("score 11");
    EXPECT_GT(label->verticesDirtyCount(), redraws);
    EXPECT_EQ(label->fontStyle, FontStyles::Normal);
}

TEST_F(RichLabelTest, StartLocalisesAndAppliesTheLanguageStyle) {
    struct Case {
        LanguageCode language;
        std::string hello;
        FontStyles style;
        float lineSpacing;
    } cases[] = {
        {LanguageCode::EN, "Hello", FontStyles::Bold, 10},
        {LanguageCode::JA, "Konnichiwa", FontStyles::Normal, 0},
        {LanguageCode::KO, "Annyeong", FontStyles::Normal, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        ASSERT_TRUE(Language::SwitchLanguage(c.language));
        auto* label = MakeLabel("  !!HELLO \n");
        label->raycastTarget = true;
        world.Step();
        EXPECT_EQ(label->text(), c.hello);
        EXPECT_EQ(label->fontStyle, c.style);
        EXPECT_FLOAT_EQ(label->lineSpacing(), c.lineSpacing);
        EXPECT_FALSE(label->raycastTarget);
        EXPECT_EQ(label->font, "AuthoredFont") << "no language font holder is set";
    }
}

TEST_F(RichLabelTest, ALabelShownMidFrameIsTranslatedInThatFrame) {
    // A prompt built hidden and shown during a frame is drawn (and pictured) in that frame,
    // before its start runs.
    auto* label = MakeLabel("!!HELLO");
    label->gameObject()->SetActive(false);
    world.Step();
    EXPECT_EQ(label->text(), "!!HELLO");
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->text(), "Hello");
    // The start that follows leaves a text set since then alone, and only the first showing translates.
    label->SetText("!!HELLO");
    world.Step();
    label->gameObject()->SetActive(false);
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->text(), "!!HELLO");
}

TEST_F(RichLabelTest, NotLocalizeKeepsTheAuthoredTextAndLook) {
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::JA));
    auto* label = MakeLabel(" !!HELLO", true);
    label->raycastTarget = true;
    world.Step();
    EXPECT_EQ(label->text(), " !!HELLO");
    EXPECT_EQ(label->fontStyle, FontStyles::Bold);
    EXPECT_FLOAT_EQ(label->lineSpacing(), 10);
    EXPECT_FALSE(label->raycastTarget);
}

class OrvTextTest : public ::testing::Test {
protected:
    // A label of the given rectangle; markers are added before it starts.
    OrvText* MakeText(const std::string& text, Vector2 size, int fontSize, HorizontalWrapMode overflow) {
        go = Box("text", nullptr, size);
        go->SetActive(false);
        auto* label = go->AddComponent<OrvText>();
        label->SetText(text);
        label->SetFontSize(fontSize);
        label->SetHorizontalOverflow(overflow);
        return label;
    }
    void Run() {
        go->SetActive(true);
        world.Step();
    }

    UiParts::Languages languages;
    Testing::World world;
    GameObject* go = nullptr;
};

TEST_F(OrvTextTest, SingleLineTextShrinksByTheWidthRatioDownToTheMinimum) {
    struct Case {
        int glyphs;
        bool overrideMinimum;
        int expected;
    } cases[] = {
        {20, false, 14}, // 400 wide at 40 in a 100 rectangle: 10 is below the minimum
        {20, true, 10},  // the override lets the ratio through
        {40, true, 8},   // and stops at its own minimum
        {8, false, 25},  // 160 wide: 100 / 160 x 40 = 25
        {5, false, 40},  // fits: the authored size stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glyphs);
        auto* label =
            MakeText(std::string(std::size_t(c.glyphs), 'x'), {100, 50}, 40, HorizontalWrapMode::Overflow);
        if (c.overrideMinimum) {
            go->AddComponent<OrvTextOverrideMinimumSize>();
        }
        Run();
        EXPECT_EQ(label->fontSize(), c.expected);
        EXPECT_EQ(label->mOriginalFontSize, 40);
    }
}

TEST_F(OrvTextTest, WrappingTextShrinksForHeightAndLongestWord) {
    struct Case {
        const char* name;
        std::string text;
        Vector2 size;
        bool breakCheck, lock;
        int expected;
    } cases[] = {
        // 12 glyphs per 120-wide line at 20; 30 glyphs need 3 lines of 20 = 60 > 50; at 16, 15 per
        // line, 2 lines = 32 fit.
        {"height", std::string(30, 'a'), {120, 50}, false, false, 16},
        // A 10-glyph word fits a 100-wide line at 20 and below.
        {"word", "ab abcdefghij cd", {100, 1000}, true, false, 20},
        // In a 50-wide line it would need 10, but the minimum is 14.
        {"word at minimum", "abcdefghij", {50, 1000}, true, false, 14},
        // Locked, the word shrink has no minimum.
        {"locked word", "abcdefghij", {50, 1000}, true, true, 10},
        // Locked without the word check: nothing changes.
        {"locked", std::string(30, 'a'), {120, 50}, false, true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = MakeText(c.text, c.size, 40, HorizontalWrapMode::Wrap);
        go->AddComponent<OrvTextNotLocalize>();
        if (c.breakCheck) {
            go->AddComponent<OrvTextBreakCheck>();
        }
        if (c.lock) {
            go->AddComponent<OrvTextLockSize>();
        }
        Run();
        EXPECT_EQ(label->fontSize(), c.expected);
        EXPECT_EQ(label->text(), c.text) << "the measuring leaves the text as it was";
    }
}

TEST_F(OrvTextTest, AnUnbreakableLockedWordStopsAtSizeOne) {
    auto* label = MakeText("abcdefghij", {0.5f, 100}, 40, HorizontalWrapMode::Wrap);
    go->AddComponent<OrvTextBreakCheck>();
    go->AddComponent<OrvTextLockSize>();
    Run();
    EXPECT_EQ(label->fontSize(), 1);
}

TEST_F(OrvTextTest, LocalisesUpperCasesAndRefitsWhenTheTextChanges) {
    auto* label = MakeText("!!HELLO", {100, 50}, 40, HorizontalWrapMode::Overflow);
    go->AddComponent<OrvTextAllCaps>();
    Run();
    EXPECT_EQ(label->text(), "HELLO");
    EXPECT_EQ(label->fontSize(), 40); // 5 glyphs at 40 = 100 wide: fits

    // Later text is upper-cased and fitted, not localised.
    label->SetText("!!hello straße");
    world.Step();
    EXPECT_EQ(label->text(), "!!HELLO STRASSE");
    EXPECT_EQ(label->fontSize(), 14); // 15 glyphs: 100 / 300 x 40 = 13

    label->OverrideInitialFontSize(60);
    world.Step();
    EXPECT_EQ(label->mOriginalFontSize, 60);
    EXPECT_EQ(label->fontSize(), 14);
    label->SetText("ok");
    world.Step();
    EXPECT_EQ(label->fontSize(), 60);
}

TEST_F(OrvTextTest, AWiderRectangleRefitsInTheNextFrame) {
    auto* label = MakeText("abcdefghij", {100, 50}, 40, HorizontalWrapMode::Overflow);
    go->AddComponent<OrvTextNotLocalize>();
    Run();
    EXPECT_EQ(label->fontSize(), 20);
    UiParts::RT(go)->SetSizeDelta({150, 50});
    world.Step();
    EXPECT_EQ(label->fontSize(), 30);
}

} // namespace
