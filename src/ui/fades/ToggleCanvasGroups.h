// Fades a canvas group in and out with the state of the toggle on the same object.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

class ToggleCanvasGroups : public Engine::Behaviour {
public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    float duration = 0.3f;
    // Found on the same object at start.
    Engine::Ref<Engine::Toggle> toggle;

    void Start() override;
    void OnDestroy() override;

    void OnToggleValueChanged(bool isOn);
    // The tween's steps and its end.
    void TweenCanvasGroup(float value);
    void TweenCanvasGroupComplete();
};
