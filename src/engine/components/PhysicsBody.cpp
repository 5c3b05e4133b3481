/*
 * Integrates a body's motion: impulses and torques change only the stored velocities, and Step
 * turns those into a new transform pose. Both constructors register the body's address for the
 * trigger pass and the destructor removes it.
 */
#include "engine/components/PhysicsBody.h"

#include "engine/components/PhysicsQueries.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"

namespace Engine {

PhysicsBody::PhysicsBody() { Physics::detail::AddBody(this); }

// A new field must be added to this list too, or copies get its default.
PhysicsBody::PhysicsBody(const PhysicsBody& other)
    : Behaviour(other), velocity(other.velocity), angularVelocity(other.angularVelocity), mass(other.mass),
      maxAngularVelocity(other.maxAngularVelocity), useGravity(other.useGravity), isKinematic(other.isKinematic),
      freezeRotation(other.freezeRotation), lockX(other.lockX), lockY(other.lockY), lockZ(other.lockZ) {
    Physics::detail::AddBody(this);
}

PhysicsBody::~PhysicsBody() { Physics::detail::RemoveBody(this); }

Vector3 PhysicsBody::Locked(Vector3 v) const {
    return {lockX ? 0.0f : v.x, lockY ? 0.0f : v.y, lockZ ? 0.0f : v.z};
}

void PhysicsBody::AddImpulse(Vector3 impulse) {
    if (!isKinematic && mass > 0) {
        velocity = Locked(velocity + impulse / mass);
    }
}

void PhysicsBody::AddTorque(Vector3 torque) {
    if (!isKinematic && !freezeRotation && mass > 0) {
        angularVelocity += torque / mass;
        const float speed = angularVelocity.magnitude();
        // Scales the whole vector, so the spin axis stays: 800 against a limit of 400 is halved.
        if (speed > maxAngularVelocity && speed > 0) {
            angularVelocity = angularVelocity * (maxAngularVelocity / speed);
        }
    }
}

void PhysicsBody::MovePosition(Vector3 position) { transform()->SetPosition(position); }

void PhysicsBody::Step(float dt) {
    if (isKinematic || dt <= 0) {
        return;
    }
    if (useGravity) {
        velocity += gravity * dt;
    }
    // Locked after gravity, so a locked y gathers no fall speed; this also clears values written
    // directly to the public field.
    velocity = Locked(velocity);
    Transform* t = transform();
    t->SetPosition(t->position() + velocity * dt);
    if (!freezeRotation && angularVelocity.sqrMagnitude() > 0) {
        const Vector3 turn = angularVelocity * dt;
        // Multiplying on the left turns about world axes; 90 degrees per second over 0.02 s gives
        // 1.8 degrees.
        t->SetRotation(Quaternion::AngleAxis(turn.magnitude(), turn.normalized()) * t->rotation());
    }
}

void PhysicsBody::FixedUpdate() { Step(Time::fixedDeltaTime()); }

} // namespace Engine
