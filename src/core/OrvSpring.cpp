/*
 * Advances a damped spring by fixed time steps, and separately moves an object by touch. The
 * spring's FixedUpdate steps it and marks it resting once a step can no longer change it; AddForce
 * and SetPosition wake it.
 */
#include "core/OrvSpring.h"

#include <cmath>

#include "engine/platform/Input.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"

namespace OrvCore {

void OrvSpring::Step(float deltaTime) {
    float dt = deltaTime;
    if (dt < 0) {
        dt = Engine::Time::inFixedTimeStep() ? Engine::Time::fixedDeltaTime() : Engine::Time::deltaTime();
    }
    // Velocity is updated first and the position then uses the new value. From pos 1 and vel 0,
    // with the default constants and a step of 0.02, vel becomes -1.1 and pos 0.978.
    vel = vel + dt * (-(vel * springDampening) - pos * springConstant);
    pos = pos + dt * vel;
}

void OrvSpring::FixedUpdate() {
    Step(Engine::Time::fixedDeltaTime());
    // From +0, +0 a step gives +0, +0 again (finite constants, a positive step).
    if (pos == 0 && vel == 0 && !std::signbit(pos) && !std::signbit(vel) && std::isfinite(springConstant) &&
        std::isfinite(springDampening)) {
        Engine::SetResting(*this, true);
    }
}

} // namespace OrvCore

void Move::Update() {
    float h = 0, v = 0;
    if (Engine::Input::touchCount() > 0) {
        Engine::Touch touch = Engine::Input::GetTouch(0);
        if (touch.phase == Engine::TouchPhase::Moved) {
            h = touch.deltaPosition.x;
            v = touch.deltaPosition.y;
        }
    }
    Engine::Transform* t = transform();
    // A drag of 10 pixels in a 0.02 second frame at speed 30 moves the object 6 units.
    t->SetPosition(t->position() + Engine::Vector3(h, v, 0) * speed * Engine::Time::deltaTime());
}

void Move::GetDesktop(float& h, float& v) const {
    h = Engine::Input::GetAxis("Horizontal");
    v = Engine::Input::GetAxis("Vertical");
}
