// A camera-shake emitter, as data: how many shakes it was asked for. The cameras it would shake
// are not moved headless; code that shakes the view fires it and tests count the shakes.
#pragma once
#include "engine/objects/Component.h"

namespace Engine {

class CameraShakeEmitter : public Behaviour {
public:
    float force = 1.0f;
    void Fire() { ++fired_; }
    int fired() const { return fired_; }

private:
    int fired_ = 0;
};

} // namespace Engine
