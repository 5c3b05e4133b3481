// Turns the shown roster model about its up axis while a finger that went down on it drags
// sideways: by default -1 degree for every 7 pixels to the right between two frames.
#pragma once
#include <vector>

#include "engine/components/Camera.h"
#include "engine/components/Physics.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/platform/Input.h"
#include "engine/util/Math.h"

class RosterSpinWithMouse : public Engine::Behaviour {
public:
    struct TouchInfo {
        Engine::Vector2 position;
        Engine::Vector2 deltaPosition;
        Engine::TouchPhase phase = Engine::TouchPhase::Began;
        float deltaTime = 0;
        int fingerId = 0;
    };

    float RotationSpeed = 1;
    float TouchDragSensitivity = 7;
    Engine::Vector3 theSpeed;
    Engine::Ref<Engine::Camera> TargetCam;
    Engine::Ref<Engine::BoxCollider> CharCollider;
    std::vector<TouchInfo> prevTouches;
    bool dragging = false;
    Engine::Vector3 mInputPos;

    static std::vector<TouchInfo> ConvertToTouchInfo(const std::vector<Engine::Touch>& touches);

    void Awake() override;
    void Update() override;
};
