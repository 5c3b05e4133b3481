// Slides an input panel up while the on-screen keyboard covers the field being edited, and puts it
// back when editing ends or the keyboard hides.
#pragma once
#include <vector>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"

class InputFieldSlideScreen : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Canvas> canvas;
    std::vector<Engine::Ref<Engine::InputField>> inputFields;
    Engine::Vector2 slideScreenAnchoredPosition;

    bool isSliding() const { return _IsSliding; }
    void SetIsSliding(bool value);
    // The keyboard's height in screen pixels (0 while it is hidden).
    static float GetKeyboardHeight();

    void Start() override;
    void LateUpdate() override;

private:
    bool _IsSliding = false;
};
