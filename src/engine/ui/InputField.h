// A text input field, and the on-screen keyboard it opens.
//
// A tap (or selection) focuses the field at the end of the frame; while focused it takes the
// frame's typed text (Input::inputString: "\b" deletes the last character, a return ends a
// single-line field, Escape cancels and restores the text it had when focused). Losing the focus
// (deselection, DeactivateInputField) calls onEndEdit with the text; a return also calls onSubmit.
// characterLimit counts UTF-16 code units (0: no limit). onValidateInput may change or refuse
// (return 0) each typed character.
#pragma once
#include <functional>
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

// The device keyboard, as data: visible while a field that uses it is focused.
class TouchScreenKeyboard {
public:
    enum class Status { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };
    // Off on this platform by default; tests of mobile behaviour switch it on.
    static bool isSupported();
    static void SetSupported(bool value);
    static bool visible();
    // The screen area the keyboard covers, in pixels (height 0 while hidden).
    static Rect area();
    static void SetHeight(float pixels);

    std::string text;
    Status status = Status::Visible;
    bool active = false;
};

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISubmitHandler,
                   public IUpdateSelectedHandler {
public:
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    // The label that shows the text, and the graphic shown while the text is empty.
    Ref<TextLabel> textComponent;
    Ref<Graphic> placeholder;
    LineType lineType = LineType::SingleLine;
    bool shouldHideMobileInput = false;
    bool restoreOriginalTextOnEscape = true;
    std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)> onValidateInput;

    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    UIEvent<std::string> onSubmit;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit) and calls onValueChanged when it changed.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int value);

    bool isFocused() const { return focused_; }
    bool wasCanceled() const { return wasCanceled_; }
    // Focuses the field at the end of the frame.
    void ActivateInputField();
    // Focuses it now.
    void ActivateInputFieldNow();
    // Ends editing: onEndEdit with the text.
    void DeactivateInputField();
    // The keyboard this field opened, or nullptr (none when unsupported or hidden).
    TouchScreenKeyboard* touchScreenKeyboard() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(std::string value, bool sendCallback);
    void ProcessTyped(const std::string& typed);
    void Append(char32_t c);
    void Backspace();
    void UpdateLabel();
    std::string text_;
    std::string originalText_;
    int characterLimit_ = 0;
    bool focused_ = false;
    bool activateNextUpdate_ = false;
    bool wasCanceled_ = false;
};

} // namespace Engine
