// A damped one-dimensional spring that bounce animations kick with impulses and read as an
// offset from rest.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Resting.h"

namespace OrvCore {

class OrvMotion1D : public Engine::Behaviour {
public:
    virtual float GetPosition() { return 0.0f; }
    virtual void Reset() {}
};

class OrvSpring : public OrvMotion1D {
public:
    float springConstant = 55.0f;
    float springDampening = 0.87f;
    float pos = 0.0f;
    float vel = 0.0f;

    // An impulse: a direct change of velocity.
    void AddForce(float f) {
        vel += f;
        Engine::SetResting(*this, false);
    }
    void Reset() override {
        pos = 0.0f;
        vel = 0.0f;
    }
    float GetPosition() override { return pos; }
    void SetPosition(float p) {
        pos = p;
        Engine::SetResting(*this, false);
    }

    // One semi-implicit Euler step; a negative deltaTime means the engine's frame time.
    void Step(float deltaTime);

    // A step; a spring left exactly at rest (both +0) rests, as its steps would change nothing,
    // until a force or a position wakes it.
    void FixedUpdate() override;
};

} // namespace OrvCore

// Moves its object by touch drags: the first touch's movement in pixels, times speed, per second.
// A developer aid.
class Move : public Engine::Behaviour {
public:
    float speed = 30.0f;

    void Update() override;
    // The keyboard axes "Horizontal" and "Vertical"; the per-frame step does not use them.
    void GetDesktop(float& h, float& v) const;
};
