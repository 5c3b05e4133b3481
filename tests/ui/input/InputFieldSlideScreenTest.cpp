#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "engine/ui/UiFixture.h"
#include "ui/input/InputFieldSlideScreen.h"

using namespace Engine;
using namespace UiTest;

namespace {

// A full-screen panel (the screen is 1000 x 2000) with a low field whose lower edge is 1850 from
// the top and a high one at 550; the keyboard covers the lowest 600 pixels.
class KeyboardSlide : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        TouchScreenKeyboard::SetSupported(true);
        TouchScreenKeyboard::SetHeight(600);
        panel = MakeBox("panel", root(), {0, 0}, {1000, 2000});
        low = Field("low", -800);
        high = Field("high", 500);
        other = Field("other", -900);
        slide = panel->AddComponent<InputFieldSlideScreen>();
        slide->canvas.Reset(canvas);
        slide->inputFields = {Ref<InputField>(low), Ref<InputField>(high)};
        Frame();
    }
    void TearDown() override {
        TouchScreenKeyboard::SetSupported(false);
        UiFixture::TearDown();
    }
    InputField* Field(const char* name, float y) {
        auto* go = MakeBox(name, panel->transform(), {0, y}, {600, 100});
        AddImage(go);
        auto* field = go->AddComponent<InputField>();
        field->textComponent.Reset(AddText(MakeBox("text", go->transform(), {0, 0}, {600, 100}), ""));
        return field;
    }
    float PanelY() const { return RT(panel)->anchoredPosition().y; }
    void Edit(InputField* field) {
        field->ActivateInputFieldNow();
        Frame();
    }

    GameObject* panel = nullptr;
    InputField *low = nullptr, *high = nullptr, *other = nullptr;
    InputFieldSlideScreen* slide = nullptr;
};

} // namespace

TEST_F(KeyboardSlide, TheEditedFieldIsLiftedClearOfTheKeyboardAndPutBackAfter) {
    EXPECT_TRUE(low->shouldHideMobileInput);
    Edit(low);
    EXPECT_FLOAT_EQ(PanelY(), 450); // 1850 - (2000 - 600)
    Frame(3);
    EXPECT_FLOAT_EQ(PanelY(), 450) << "moves once, not every frame";
    // Focus moves straight to the high field: the panel stays up.
    Edit(high);
    EXPECT_TRUE(slide->isSliding());
    EXPECT_FLOAT_EQ(PanelY(), 450);
    high->DeactivateInputField();
    Frame();
    EXPECT_FLOAT_EQ(PanelY(), 0);
    EXPECT_FALSE(slide->isSliding());
}

TEST_F(KeyboardSlide, FieldsAboveTheKeyboardOrNotListedMoveNothing) {
    Edit(high);
    EXPECT_FLOAT_EQ(PanelY(), 0);
    high->DeactivateInputField();
    Edit(other); // the keyboard is up, but for a field the panel does not list
    EXPECT_FLOAT_EQ(PanelY(), 0);
    EXPECT_FALSE(slide->isSliding());
}

TEST_F(KeyboardSlide, WithoutAnOnScreenKeyboardNothingHappens) {
    TouchScreenKeyboard::SetSupported(false);
    Edit(low);
    EXPECT_FLOAT_EQ(PanelY(), 0);
    EXPECT_FALSE(slide->isSliding());
}
