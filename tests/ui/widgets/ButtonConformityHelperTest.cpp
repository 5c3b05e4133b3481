/*
 * Checks how a conformity helper recognises the parts of a button and forces them into a standard
 * size and layout. The fixture builds a deliberately non-standard button, raises the helper's two
 * request flags and leaves the work to the next frame, so a test must call Frame() before it reads
 * a result. The tests then cover the outer size, the parts found with their layout beside a price,
 * and the simpler layout without one.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/screens/TabsTesting.h"
#include "engine/ui/UiFixture.h"
#include "ui/widgets/ButtonConformityHelper.h"
#include "ui/widgets/ButtonSet.h"

using namespace Engine;
using namespace TabsTest;

namespace {

class Conformity : public UiTest::UiFixture {
protected:
    // A 300 x 100 button with a green background and a caption; with a price it also has a price
    // cover, a currency icon and a price label ("val" in its name).
    ButtonConformityHelper* MakeButton(bool withPrice) {
        GameObject* button = Box("BuyButton", root(), {0, 0}, {300, 100});
        Paint(Box("BG", button->transform(), {0, 0}, {280, 90}), Color::white(), "UI_Button_Green");
        GameObject* hidden = Box("OldBG", button->transform(), {0, 0}, {10, 10});
        Paint(hidden, Color::white(), "UI_Button_Red");
        hidden->SetActive(false); // inactive art is not picked up
        Label(Box("Caption", button->transform(), {0, 0}, {200, 50}), "Buy");
        if (withPrice) {
            Paint(Box("Cover", button->transform(), {0, -20}, {280, 40}), Color::white(),
                  "UI_Button_PriceCover");
            Paint(Box("icon_Gem", button->transform(), {-100, 0}, {30, 30}), Color::white(), "UI_Gem");
            Label(Box("val_Cost", button->transform(), {0, -20}, {100, 40}), "120");
        }
        auto* helper = button->AddComponent<ButtonConformityHelper>();
        // Both flags are one-shot requests: the helper acts on them during a frame and clears
        // them, which the size test checks.
        helper->AutoAssign = true;
        helper->ApplyConformity = true;
        return helper;
    }
    // An unset reference gives "-", so a part that was not found shows up as a readable mismatch
    // instead of a null access.
    static std::string NameOf(const Ref<RectTransform>& rect) {
        return rect ? rect->gameObject()->name : "-";
    }
};

} // namespace

TEST_F(Conformity, TheButtonTakesThePlainOrPriceSize) {
    struct Case {
        bool withPrice;
        float setWidth;
        Vector2 size;
    };
    // The price alone decides the height, 65 without and 80 with. For the width, -1 takes the
    // standard 200 or 220, 0 keeps the button's own 300, and a positive number is used as it is.
    const Case cases[] = {
        {false, -1, {200, 65}}, {true, -1, {220, 80}},  {false, 260, {260, 65}},
        {false, 0, {300, 65}},  {true, 180, {180, 80}},
    };
    for (const auto& c : cases) {
        ButtonConformityHelper* helper = MakeButton(c.withPrice);
        // The width has to be set before the frame, because that frame uses up the request.
        helper->setWidth = c.setWidth;
        Frame();
        const Rect r = helper->MainRect->rect();
        EXPECT_EQ(Vector2(r.width, r.height), c.size) << c.withPrice << " " << c.setWidth;
        EXPECT_FALSE(helper->AutoAssign);
        EXPECT_FALSE(helper->ApplyConformity);
        // Removed at once so that the next case does not share the root with this button.
        Object::DestroyImmediate(helper->gameObject());
    }
}

TEST_F(Conformity, PartsAreFoundByArtAndNameAndLaidOutForAPrice) {
    ButtonConformityHelper* helper = MakeButton(true);
    Frame();
    EXPECT_EQ(NameOf(helper->BGRect), "BG");
    EXPECT_EQ(NameOf(helper->CostBGRect), "Cover");
    EXPECT_EQ(NameOf(helper->IconRect), "icon_Gem");
    EXPECT_EQ(NameOf(helper->MainLabel), "Caption");
    EXPECT_EQ(NameOf(helper->CostLabel), "val_Cost");

    EXPECT_EQ(helper->BGRect->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(helper->BGRect->sizeDelta(), Vector2(0, 0));
    // The left inset of 80 keeps the text clear of the icon: 64 wide and placed at 34.6, it ends
    // at 66.6 if its pivot is centred. The bottom inset of 30 leaves room for the price below.
    EXPECT_EQ(helper->MainLabel->offsetMin(), Vector2(80, 30));
    EXPECT_EQ(helper->MainLabel->offsetMax(), Vector2(-10, 0));
    EXPECT_NEAR(helper->CostLabel->offsetMin().x, 80, 1e-4f);
    EXPECT_NEAR(helper->CostLabel->offsetMin().y, 3.55f, 1e-4f);
    EXPECT_NEAR(helper->CostLabel->offsetMax().x, -10, 1e-4f);
    EXPECT_NEAR(helper->CostLabel->offsetMax().y, -46.35f, 1e-4f);
    EXPECT_EQ(helper->IconRect->anchorMin(), Vector2(0, 0.5f));
    EXPECT_EQ(helper->IconRect->anchoredPosition(), Vector2(34.6f, 0));
    EXPECT_EQ(helper->IconRect->sizeDelta(), Vector2(64, 64));
    // The cover was painted white, so this colour can only come from the helper.
    EXPECT_EQ(helper->CostBGRect->GetComponent<Image>()->color(), Color(0, 0, 0, 0.75f));

    auto* caption = helper->MainLabel->GetComponent<RGlyph::OrvRichGlyphLabel>();
    EXPECT_EQ(caption->fontStyle, FontStyles::Bold);
    EXPECT_EQ(caption->fontSizeMin, 10.0f);
    EXPECT_EQ(caption->fontSizeMax, 35.0f);
    EXPECT_EQ(caption->alignment, TextAlignmentOptions::Left);
    auto* price = helper->CostLabel->GetComponent<RGlyph::OrvRichGlyphLabel>();
    EXPECT_EQ(price->fontStyle, FontStyles::Normal);
    EXPECT_TRUE(price->enableAutoSizing);
    EXPECT_EQ(price->fontSizeMax, 25.0f);
}

TEST_F(Conformity, APlainButtonCentresItsCaptionBetweenSideMargins) {
    ButtonConformityHelper* helper = MakeButton(false);
    Frame();
    EXPECT_EQ(NameOf(helper->CostLabel), "-");
    // With no icon or price to avoid, the margins are equal and the caption uses the full height.
    EXPECT_EQ(helper->MainLabel->offsetMin(), Vector2(20, 0));
    EXPECT_EQ(helper->MainLabel->offsetMax(), Vector2(-20, 0));
    auto* caption = helper->MainLabel->GetComponent<RGlyph::OrvRichGlyphLabel>();
    EXPECT_EQ(caption->alignment, TextAlignmentOptions::Center);
    EXPECT_TRUE(caption->fontSharedMaterial.empty()) << "the font's own material";
}
