// Bodies moved by their own velocity: gravity per step, impulses by mass, locks and kinematic
// bodies that stay, the spin and its cap, and the fixed steps that drive them.
#include <gtest/gtest.h>

#include "engine/components/PhysicsBody.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"

namespace {

using namespace Engine;

// Gives a body with default settings on a new object. Each test makes its World before calling
// this.
PhysicsBody* Body() { return GameObject::Create("Ball")->AddComponent<PhysicsBody>(); }

TEST(PhysicsBody, GravityAddsItsStepAndTheBodyMovesByTheNewVelocity) {
    Testing::World world;
    PhysicsBody* body = Body();
    for (int i = 0; i < 50; ++i) {
        body->Step(0.02f);
    }
    // 50 steps of 0.02 make one second, so the speed is one second of gravity. The fall is about
    // 5.00 and not the 4.905 of ½·g·t², because each step already moves by its new velocity.
    EXPECT_NEAR(body->velocity.y, -9.81f, 1e-4f);
    // Each step moves by the velocity after its gravity: 9.81 × 0.02² × (1 + … + 50).
    EXPECT_NEAR(body->transform()->position().y, -9.81f * 0.0004f * 1275.0f, 1e-3f);

    PhysicsBody* thrown = Body();
    thrown->useGravity = false;
    thrown->velocity = {3, 0, -1};
    thrown->Step(0.5f);
    EXPECT_NEAR(thrown->transform()->position().x, 1.5f, 1e-5f);
    EXPECT_NEAR(thrown->transform()->position().z, -0.5f, 1e-5f);
}

TEST(PhysicsBody, KinematicBodiesAndLockedAxesStayWhereTheyArePut) {
    Testing::World world;
    PhysicsBody* held = Body();
    held->isKinematic = true;
    held->velocity = {1, 1, 1};
    held->AddImpulse({5, 0, 0});
    held->Step(1);
    // Gravity is still on and a velocity is set, yet a step of one second moves nothing.
    EXPECT_EQ(held->transform()->position(), Vector3::zero());
    EXPECT_EQ(held->velocity, (Vector3{1, 1, 1})) << "an impulse does not reach a kinematic body";
    // MovePosition still places a kinematic body, and does so without a further Step.
    held->MovePosition({2, 3, 4});
    EXPECT_EQ(held->transform()->position(), (Vector3{2, 3, 4}));

    PhysicsBody* glued = Body();
    glued->useGravity = false;
    glued->SetPositionLocked(true);
    glued->AddImpulse({4, 4, 4});
    glued->Step(1);
    EXPECT_EQ(glued->transform()->position(), Vector3::zero());

    PhysicsBody* heavy = Body();
    heavy->useGravity = false;
    heavy->mass = 2;
    heavy->lockY = true;
    heavy->AddImpulse({4, 4, 0});
    // The impulse is divided by the mass, 4 / 2 = 2 along x, while the locked y takes none of it.
    EXPECT_EQ(heavy->velocity, (Vector3{2, 0, 0}));
}

TEST(PhysicsBody, TheSpinTurnsTheBodyAndIsCapped) {
    Testing::World world;
    PhysicsBody* body = Body();
    body->useGravity = false;
    // Ten steps of 0.1 turn the body by 90 degrees, so the spin counts in degrees per second.
    body->AddTorque({0, 90, 0});
    for (int i = 0; i < 10; ++i) {
        body->Step(0.1f);
    }
    const Vector3 forward = body->transform()->rotation() * Vector3::forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f) << "a quarter turn about y";
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
    body->maxAngularVelocity = 100;
    // The spin of 90 about y is still there, so the sum would be about 1004 long. The cap holds
    // the length of the whole vector to 100.
    body->AddTorque({0, 0, 1000});
    EXPECT_NEAR(body->angularVelocity.magnitude(), 100.0f, 1e-3f);
}

TEST(PhysicsBody, TheFixedStepsMoveTheBody) {
    Testing::World world;
    PhysicsBody* body = Body();
    world.StepSeconds(1.0f);
    // The bounds are loose, so the exact number of fixed steps does not matter: about 0.92 seconds
    // of falling already meets both.
    EXPECT_LT(body->velocity.y, -9.0f) << "about a second of fixed steps fell";
    EXPECT_LT(body->transform()->position().y, -4.0f);
}

} // namespace
