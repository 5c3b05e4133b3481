// The check mark that marks an item tile as cleared, with an optional background and tween.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "ui/tweens/UITweenController.h"

class ClearCheck : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> RootHolder;
    Engine::Ref<Engine::GameObject> BGFadeHolder;
    Engine::Ref<UITweenController> CheckTween;

    void SetCheckDisplay(bool show, bool includeBG, bool animateFirst);
};
