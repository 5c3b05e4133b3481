// The continue button of a popup layout with text fields: on only while every field the layout
// shows holds some text that is not blank.
// No layout of the game carries it yet. It stays off the simple popup's input layout on purpose:
// there it would grey out OK on an empty field, and the name entry's empty-name message would
// never show.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class InputField;
}
class UIButtonArt;

class SimplePopupInputFieldValidator : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::InputField>> inputFields;
    Engine::Ref<UIButtonArt> continueButton;

    void Update() override;
    // Whether the fields allow continuing: every listed field that is active holds non-blank text
    // (with no active field they do).
    bool FieldsFilled() const;
};
