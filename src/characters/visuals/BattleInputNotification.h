// The battle scene's input notice banner: where it sits on screen and how large it shows.
#pragma once
#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Canvas;
class GameObject;
class RectTransform;
} // namespace Engine
class UITweenController;

class BattleInputNotification : public OrvCore::Singleton<BattleInputNotification> {
public:
    bool IsActive = false;
    // Pixels.
    Engine::Vector2 centerPoint;
    Engine::Vector2 inputPoint;
    Engine::Vector2 screenDimensions;
    Engine::Vector2 windowDimensions;
    // The banner, set on the component.
    Engine::Ref<Engine::GameObject> NotificationObject;
    Engine::Ref<Engine::RectTransform> NotificationRect;
    Engine::Ref<Engine::Canvas> NotificationCanvas;
    Engine::Ref<UITweenController> NotificationTween;

    // Measures the banner against its canvas and the screen.
    void Start() override;
};

// Holds the model a reticle follows.
class WrestlerModel;
class ReticleTargetScript : public Engine::Behaviour {
public:
    Engine::Ref<WrestlerModel> AttachTargetModel;
    void ReticleTargetPositionUpdate() {}
};
