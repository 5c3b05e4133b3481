// A body that moves itself every fixed step: gravity (while on) and impulses change its velocity,
// torques its spin; a kinematic body, or a locked axis, stays where it is put. Contacts are not
// resolved: nothing stops it or bounces it off. The trigger pass (PhysicsQueries.h) counts it as a
// body and reports its touches of solid colliders.
#pragma once
#include "engine/objects/Component.h"
#include "engine/util/Math.h"

namespace Engine {

class PhysicsBody : public Behaviour {
public:
    // Known to the trigger pass from its creation to its end.
    PhysicsBody();
    PhysicsBody(const PhysicsBody& other);
    ~PhysicsBody() override;

    // The world's gravity, metres per second squared.
    static inline Vector3 gravity{0, -9.81f, 0};

    // Metres per second; degrees per second about the world axes.
    Vector3 velocity;
    Vector3 angularVelocity;
    float mass = 1.0f;
    // The spin's largest speed, degrees per second.
    float maxAngularVelocity = 400.0f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    // Locked position axes keep no velocity along them.
    bool lockX = false, lockY = false, lockZ = false;

    void SetPositionLocked(bool locked) { lockX = lockY = lockZ = locked; }
    // A change of momentum: the velocity changes by impulse / mass.
    void AddImpulse(Vector3 impulse);
    // A change of spin: the angular velocity changes by torque / mass (a unit sphere's inertia).
    void AddTorque(Vector3 torque);
    // Puts the body at a place at once, as a kinematic move does, keeping its velocity.
    void MovePosition(Vector3 position);
    // One step of dt seconds; FixedUpdate runs it with the fixed step.
    void Step(float dt);

protected:
    void FixedUpdate() override;

private:
    Vector3 Locked(Vector3 v) const;
};

} // namespace Engine
