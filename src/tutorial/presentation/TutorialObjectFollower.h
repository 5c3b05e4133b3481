// Keeps an arrow, pointer or highlight copy of the tutorial panel over a target that may be drawn
// by another camera: every 0.03 s it moves onto the target's place as the panel's camera sees it,
// turns the pointer upside down near the bottom of the screen, and with highlight copies the
// target's sizes, scales, positions and transparency onto its own parts.
#pragma once
#include <vector>

#include "engine/components/Camera.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Math.h"

class TutorialObjectFollower : public Engine::Behaviour {
public:
    static constexpr float kInterval = 0.03f;
    // Below this share of the panel's height a pointer is shown upside down (gate aspectPointer off).
    static constexpr float kFlipBelow = 0.2f;

    void StartFollow(Engine::GameObject* target, Engine::Vector2 offset, int animationIndex, bool highlight);
    void UpdatePosition();
    void Update() override;

    Engine::Ref<Engine::GameObject> TargetObj;
    Engine::Vector2 Offset{0, 0};
    bool mFollowStart = false;
    bool mHighlight = false;
    int mAnimationIndex = 0;
    float mInterval = kInterval;
    float mTimer = 0;
    std::vector<Engine::Ref<Engine::RectTransform>> newRects, targetRects;
    std::vector<Engine::Ref<Engine::CanvasGroup>> newCanvases, targetCanvases;
    Engine::Ref<Engine::Camera> cam1, cam2;
};
