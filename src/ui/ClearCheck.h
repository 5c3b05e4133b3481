// The check mark that marks an item tile as cleared, with an optional background and tween.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "ui/UITweenController.h"

class ClearCheck : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> RootHolder;
    Engine::Ref<Engine::GameObject> BGFadeHolder;
    Engine::Ref<UITweenController> CheckTween;

    void SetCheckDisplay(bool show, bool includeBG, bool animateFirst);
};
