#include "ui/input/SubmitInputFieldRGX.h"

#include "engine/objects/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Selectable.h"

void SubmitInputFieldRGX::Update() {
    using Engine::Input::GetKeyDown;
    using Engine::KeyCode;
    // The frame the key goes down only: a held key must not submit the same text again each frame.
    const bool submitKey = GetKeyDown(KeyCode::Return) || GetKeyDown(KeyCode::KeypadEnter);
    if (wasFocused && !text().empty() && submitKey) {
        m_keyboardDone.Invoke();
    } else {
        wasFocused = isFocused();
    }
    if (Engine::Button* button = submitButton ? submitButton->GetComponent<Engine::Button>() : nullptr) {
        Engine::TouchScreenKeyboard* keyboard = touchScreenKeyboard();
        button->SetInteractable(!(keyboard && Engine::TouchScreenKeyboard::visible()));
    }
}
