// A text field that reports when the player presses Return (or keypad Enter) with text entered,
// and keeps its submit button off while the on-screen keyboard is up.
#pragma once
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/ui/InputField.h"

namespace Engine {
class GameObject;
}

class SubmitInputFieldRGX : public Engine::InputField {
public:
    class KeyboardDoneEvent : public Engine::Event<> {};

    KeyboardDoneEvent& onKeyboardDone() { return m_keyboardDone; }
    // The object carrying the submit button; optional.
    Engine::Ref<Engine::GameObject> submitButton;

    void Update() override;

private:
    KeyboardDoneEvent m_keyboardDone;
    bool wasFocused = false;
};
