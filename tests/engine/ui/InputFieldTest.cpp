/*
 * Drives an input field with simulated taps and typed characters and checks its text, label, focus
 * and events. The fixture builds the field and wires listeners that append each reported string to
 * a list. Focus and Type both run a frame after their input, so a test can read the outcome
 * straight after either call.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/InputField.h"

using namespace Engine;
using namespace UiTest;

namespace {

class UiTyping : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* go = MakeBox("name field", root(), {0, 0}, {400, 60});
        AddImage(go);
        field = go->AddComponent<InputField>();
        label = AddText(MakeRect("text", go->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "");
        // The label is stretched over the whole field, so as a raycast target it would lie between
        // the tap and the field's image.
        label->raycastTarget = false;
        field->textComponent.Reset(label);
        field->onValueChanged.AddListener([this](std::string t) { values.push_back(t); });
        field->onEndEdit.AddListener([this](std::string t) { ended.push_back(t); });
        field->onSubmit.AddListener([this](std::string t) { submitted.push_back(t); });
    }
    void Focus() {
        Testing::TapAt({500, 1000});
        Frame();
        ASSERT_TRUE(field->isFocused());
    }
    void Type(const std::string& s) {
        Input::TypeText(s);
        Frame();
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> values, ended, submitted;
};

} // namespace

TEST_F(UiTyping, ATapFocusesAndTypedTextEndsWithReturn) {
    EXPECT_FALSE(field->isFocused());
    Focus();
    Type("h\xC3\xA9llo"); // "héllo"
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    EXPECT_EQ(label->text(), "h\xC3\xA9llo");
    // One event per character, not per byte: the string is six bytes long but has five characters.
    EXPECT_EQ(values.size(), 5u);
    Type("\b\b");
    EXPECT_EQ(field->text(), "h\xC3\xA9l");
    Type("\b\b");
    EXPECT_EQ(field->text(), "h"); // the two-byte character went as one
    Type("i\n");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(submitted, std::vector<std::string>{"hi"});
    EXPECT_EQ(ended, std::vector<std::string>{"hi"});
    Type("ignored");
    EXPECT_EQ(field->text(), "hi");
}

TEST_F(UiTyping, LimitsAndValidationFilterTypedCharacters) {
    field->SetCharacterLimit(4);
    // Returning 0 drops the character, and a dropped one uses up no room: a, b, c and d reach the
    // limit of 4, and e is left out.
    field->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t {
        return c >= 0x10000 || c == U'x' ? 0 : c; // no emoji, no x
    };
    Focus();
    Type("axbc\xF0\x9F\x98\x80"
         "de"); // an emoji among them
    EXPECT_EQ(field->text(), "abcd");
    field->onValidateInput = nullptr;
    field->SetText("ab");
    Type("\xF0\x9F\x98\x80\xF0\x9F\x98\x80"); // two units each: only one fits
    EXPECT_EQ(field->text(), "ab\xF0\x9F\x98\x80");
    EXPECT_EQ(TextMetrics::Utf16Length(field->text()), 4);
    // A cut at three units would split the emoji's pair, so the emoji goes whole and two units
    // remain.
    field->SetCharacterLimit(3);
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(UiTyping, EscapeCancelsAndTappingElsewhereEndsTheEdit) {
    field->SetText("start");
    values.clear();
    Focus();
    Type("ed");
    Input::TapKey(KeyCode::Escape);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(field->wasCanceled());
    // The old text is back before the end event is raised, so the listener gets "start" and not
    // "started".
    EXPECT_EQ(field->text(), "start");
    EXPECT_EQ(ended, std::vector<std::string>{"start"});

    GameObject* other = MakeBox("other", root(), {0, 400}, {100, 100});
    AddImage(other);
    other->AddComponent<Button>();
    Focus();
    Type("!");
    // No frame follows: the tap itself must end the edit.
    Testing::TapAt({500, 1400});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.back(), "start!");
    EXPECT_FALSE(field->wasCanceled());
}

TEST_F(UiTyping, TheKeyboardShowsWhileAFieldIsFocusedWhereSupported) {
    Focus();
    EXPECT_FALSE(TouchScreenKeyboard::visible());
    EXPECT_EQ(field->touchScreenKeyboard(), nullptr);
    field->DeactivateInputField();
    TouchScreenKeyboard::SetSupported(true);
    Focus();
    EXPECT_TRUE(TouchScreenKeyboard::visible());
    EXPECT_NE(field->touchScreenKeyboard(), nullptr);
    field->DeactivateInputField();
    EXPECT_FALSE(TouchScreenKeyboard::visible());
    // The support flag is static, so it is put back for the tests that run after this one.
    TouchScreenKeyboard::SetSupported(false);
}
