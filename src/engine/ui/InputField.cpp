/*
 * Edits an input field's text one code point at a time over a UTF-8 string and mirrors the edit
 * into one shared keyboard record. Clicks, selection and submit events raise a flag; the next
 * LateUpdate turns it into focus, and later ones feed the typed string through Append and
 * Backspace. Text changes go through Set, which cuts to the limit, refreshes label and
 * placeholder, then notifies. Ending an edit clears the focus first and fires onEndEdit last, so
 * listeners see the finished state.
 */
#include "engine/ui/InputField.h"

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace Engine {

namespace {
// One record shared by all fields. The visible flag counts only while supported is set, so read it
// through TouchScreenKeyboard::visible().
struct KeyboardState {
    bool supported = false;
    bool visible = false;
    float height = 0;
    TouchScreenKeyboard keyboard;
};

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
KeyboardState& Keyboard() {
    static KeyboardState state;
    return state;
}

// The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Inverse of AppendUtf8. A string that ends inside a character yields a value built from the bytes
// present, since the inner loop also stops at the end.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i++]);
        // The lead byte picks the number of continuation bytes, and the mask below drops its
        // length bits: 0xE2 means two more bytes and keeps the value 2.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
        for (int k = 0; k < extra && i < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
        }
        out.push_back(cp);
    }
    return out;
}

// The longest prefix of text within limit UTF-16 code units, cut at a character boundary.
std::string CutToLimit(const std::string& text, int limit) {
    if (limit <= 0 || TextMetrics::Utf16Length(text) <= limit) {
        return text;
    }
    std::string out;
    int units = 0;
    for (char32_t c : Decode(text)) {
        // Code points from 0x10000 up take a surrogate pair. With limit 3, two letters and an
        // emoji make 4 units, so the result is the two letters.
        int n = c >= 0x10000 ? 2 : 1;
        if (units + n > limit) {
            break;
        }
        units += n;
        AppendUtf8(out, c);
    }
    return out;
}
} // namespace

// --- TouchScreenKeyboard --------------------------------------------------------------------------

bool TouchScreenKeyboard::isSupported() {
    return Keyboard().supported;
}
void TouchScreenKeyboard::SetSupported(bool value) {
    Keyboard().supported = value;
    // Without this, switching support back on would show a keyboard no field had opened.
    if (!value) {
        Keyboard().visible = false;
    }
}
bool TouchScreenKeyboard::visible() {
    return Keyboard().supported && Keyboard().visible;
}
Rect TouchScreenKeyboard::area() {
    return visible() ? Rect(0, 0, float(Screen::width()), Keyboard().height) : Rect{};
}
void TouchScreenKeyboard::SetHeight(float pixels) {
    Keyboard().height = pixels;
}

// --- InputField -----------------------------------------------------------------------------------

void InputField::SetText(std::string value) {
    Set(std::move(value), true);
}
void InputField::SetTextWithoutNotify(std::string value) {
    Set(std::move(value), false);
}

void InputField::Set(std::string value, bool sendCallback) {
    // Cutting comes before comparing, so a longer value that cuts down to the present text counts
    // as no change.
    value = CutToLimit(value, characterLimit_);
    if (value == text_) {
        return;
    }
    text_ = std::move(value);
    // Label and placeholder are updated before the callback, so a listener finds the display in
    // step with the text.
    UpdateLabel();
    if (sendCallback) {
        onValueChanged.Invoke(text_);
    }
}

void InputField::SetCharacterLimit(int value) {
    characterLimit_ = std::max(0, value);
    // Passes a copy of the text through the new limit; listeners hear of it only if the text got
    // shorter.
    Set(text_, true);
}

void InputField::UpdateLabel() {
    if (TextLabel* label = textComponent.Get()) {
        label->SetText(text_);
    }
    if (Graphic* p = placeholder.Get()) {
        p->SetEnabled(text_.empty());
    }
}

TouchScreenKeyboard* InputField::touchScreenKeyboard() const {
    // The record is shared, so a field hands it out only while it holds the focus itself.
    return focused_ && TouchScreenKeyboard::visible() ? &Keyboard().keyboard : nullptr;
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable() || focused_) {
        return;
    }
    activateNextUpdate_ = true;
}

void InputField::ActivateInputFieldNow() {
    if (!isActiveAndEnabled() || focused_) {
        return;
    }
    activateNextUpdate_ = false;
    focused_ = true;
    wasCanceled_ = false;
    // Kept for Escape: DeactivateInputField puts this text back after a cancel.
    originalText_ = text_;
    if (Keyboard().supported) {
        Keyboard().visible = true;
        Keyboard().keyboard.active = true;
        Keyboard().keyboard.status = TouchScreenKeyboard::Status::Visible;
        Keyboard().keyboard.text = text_;
    }
}

void InputField::DeactivateInputField() {
    // Cleared even when the field is not focused, so a requested but not yet performed activation
    // is dropped too.
    activateNextUpdate_ = false;
    if (!focused_) {
        return;
    }
    // Cleared before any callback runs, so a listener that calls this method again returns early
    // and onEndEdit does not fire twice.
    focused_ = false;
    if (wasCanceled_ && restoreOriginalTextOnEscape) {
        Set(originalText_, true);
    }
    if (Keyboard().supported) {
        Keyboard().visible = false;
        Keyboard().keyboard.active = false;
        Keyboard().keyboard.status =
            wasCanceled_ ? TouchScreenKeyboard::Status::Canceled : TouchScreenKeyboard::Status::Done;
    }
    onEndEdit.Invoke(text_);
}

void InputField::Append(char32_t c) {
    // With limit 5 and 4 units present, a two-unit character is refused whole. Set applies the
    // limit again, since the validator may return a wider character.
    if (characterLimit_ > 0 && TextMetrics::Utf16Length(text_) + (c >= 0x10000 ? 2 : 1) > characterLimit_) {
        return;
    }
    if (onValidateInput) {
        // Typing adds at the end, so the index passed is the number of glyphs so far.
        c = onValidateInput(text_, TextMetrics::GlyphCount(text_), c);
        if (c == 0) {
            return;
        }
    }
    std::string next = text_;
    AppendUtf8(next, c);
    Set(std::move(next), true);
}

void InputField::Backspace() {
    if (text_.empty()) {
        return;
    }
    // Steps back over continuation bytes to the lead byte. For the bytes 61 E2 82 AC, end goes
    // from 3 to 1 and one letter is left.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) {
        --end;
    }
    Set(text_.substr(0, end), true);
}

void InputField::ProcessTyped(const std::string& typed) {
    // Callbacks may destroy the field; this reference is tested after them before any member is
    // touched again.
    Ref<InputField> self(this);
    bool sawReturn = false, sawBackspace = false;
    for (char32_t c : Decode(typed)) {
        if (!self || !focused_) {
            return;
        }
        if (c == U'\b') {
            sawBackspace = true;
            Backspace();
        } else if (c == U'\n' || c == U'\r') {
            sawReturn = true;
            if (lineType == LineType::MultiLineNewline) {
                Append(U'\n');
            } else {
                // onSubmit comes before the onEndEdit of the deactivation. Characters after the
                // return are dropped: "ab\ncd" submits "ab".
                onSubmit.Invoke(text_);
                if (self) {
                    DeactivateInputField();
                }
                return;
            }
        } else {
            Append(c);
        }
    }
    if (!self || !focused_) {
        return;
    }
    // Covers keys that are reported as pressed but are absent from the typed string; the two flags
    // keep one press from acting twice.
    if (!sawBackspace && Input::GetKeyDown(KeyCode::Backspace)) {
        Backspace();
    }
    bool returnKey = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
    if (!sawReturn && returnKey && lineType != LineType::MultiLineNewline) {
        onSubmit.Invoke(text_);
        if (self) {
            DeactivateInputField();
        }
    }
}

void InputField::LateUpdate() {
    if (activateNextUpdate_) {
        ActivateInputFieldNow();
        // Text typed in the focusing frame is not read, so a return that submitted the field does
        // not end the new edit at once.
        return;
    }
    if (!focused_) {
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        wasCanceled_ = true;
        DeactivateInputField();
        return;
    }
    ProcessTyped(Input::inputString());
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) {
        ActivateInputField();
    }
}

void InputField::OnSubmit(BaseEventData&) {
    if (isActiveAndEnabled() && IsInteractable() && !focused_) {
        activateNextUpdate_ = true;
    }
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    // Keys belong to the field while it edits: no navigation or submit from them.
    if (focused_) {
        eventData.Use();
    }
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends a running edit, so the keyboard record does not stay visible for a disabled field.
    DeactivateInputField();
    Selectable::OnDisable();
}

} // namespace Engine
