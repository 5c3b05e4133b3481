// Hits the colliders a camera sees under the pointer, so that a tap on a 3D object reaches its
// pointer handlers through the event system like a tap on the UI. It sits on the camera's object;
// a collider covered by an overlay canvas is hit after the canvas's graphics.
#pragma once
#include "engine/ui/EventSystem.h"

namespace Engine {

class PhysicsRaycaster : public BaseRaycaster {
public:
    // Layers hit, together with the camera's culling mask.
    int eventMask = -1;

    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
};

} // namespace Engine
