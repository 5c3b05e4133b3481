/*
 * Builds rings of box or capsule colliders and checks their count, size, placement and lifetime,
 * then checks the component that passes contacts on to a parent object. CreateColliders reads the
 * ring's public settings at the time of the call, so the tests set those first and inspect the
 * collider list afterwards. Replaced colliders leave the list at once but live until the world
 * steps. The forwarding test builds a chain of objects and sends physics messages into it, with a
 * sink at the root recording what arrives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/OrvRingCollider.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"

using OrvCore::OrvRingCollider;

// The ring is created in the constructor body, after the members, so the world already exists when
// the object is made.
class RingTest : public ::testing::Test {
protected:
    RingTest() { ring = Engine::GameObject::Create("ring")->AddComponent<OrvRingCollider>(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& c : ring->colliders) {
            out.push_back(c->gameObject()->name);
        }
        return out;
    }
    Engine::Testing::World world;
    OrvRingCollider* ring;
};

TEST_F(RingTest, DefaultRingIsSixteenBoxesUnderItsObject) {
    // The layer is set before the build, because the new boxes take it over from the ring's
    // object.
    ring->gameObject()->layer = 9;
    ring->CreateColliders();
    ASSERT_EQ(ring->colliders.size(), 16u);
    std::vector<std::string> expected;
    for (int i = 0; i < 16; ++i) {
        expected.push_back("RingColliderBox" + std::to_string(i));
    }
    EXPECT_EQ(Names(), expected);
    auto* first = dynamic_cast<Engine::BoxCollider*>(ring->colliders[0].Get());
    ASSERT_NE(first, nullptr);
    // Sixteen segments on a circle of radius 1 span 22.5 degrees each, so a box is as long as the
    // chord 2 * sin(pi / 16), about 0.390.
    float chord = 2.0f * std::sin(3.14159265f / 16.0f);
    EXPECT_NEAR(first->size.z, chord, 1e-5f); // XZ: (thickness, height, length)
    EXPECT_EQ(first->size.x, 0.1f);
    EXPECT_EQ(first->size.y, 0.1f);
    Engine::Transform* t = first->transform();
    EXPECT_EQ(t->parent(), ring->transform());
    EXPECT_EQ(first->gameObject()->layer, 9);
    // Index 4 sits at 4 * 22.5 = 90 degrees, where the cosine gives x = 0 and the sine gives z =
    // 1.
    auto* fifth = ring->colliders[4]->transform();
    EXPECT_NEAR(fifth->localPosition().x, 0.0f, 1e-5f); // 90 degrees
    EXPECT_NEAR(fifth->localPosition().z, 1.0f, 1e-5f);
    EXPECT_EQ(fifth->localEulerAngles(), Engine::Vector3(0, 90, 0));
}

TEST_F(RingTest, BoxSizesAndCapsuleAxesPerPlane) {
    struct Case {
        OrvRingCollider::RingPlane plane;
        // Both numbers are axis indexes, 0 for x, 1 for y and 2 for z. For XZ they differ: the box
        // is long in z but the capsule lies along x.
        int lengthAxis, capsuleDirection;
        Engine::Vector3 rotationOfSecond;
    };
    const Case cases[] = {
        {OrvRingCollider::RingPlane::XY, 1, 1, {0, 0, 90}},
        {OrvRingCollider::RingPlane::XZ, 2, 0, {0, 90, 0}},
        {OrvRingCollider::RingPlane::YZ, 2, 2, {90, 0, 0}},
    };
    // Four divisions make the ring a square inside the unit circle, with sides of sqrt(2); the
    // overlap of 0.1 is added once, giving about 1.514.
    ring->divisionCount = 4;
    ring->boxThickness = 0.25f;
    ring->boxHeight = 0.5f;
    ring->overlapAmount = 0.1f;
    for (const auto& c : cases) {
        ring->ringPlane = c.plane;
        ring->primitiveType = OrvRingCollider::PrimitiveType::Box;
        ring->CreateColliders();
        auto* box = dynamic_cast<Engine::BoxCollider*>(ring->colliders[1].Get());
        ASSERT_NE(box, nullptr);
        float length = std::sqrt(2.0f) + 0.1f;
        float size[3] = {box->size.x, box->size.y, box->size.z};
        EXPECT_NEAR(size[c.lengthAxis], length, 1e-5f);
        // In the YZ plane the height lies on x and the thickness on y; the other two planes start
        // with the thickness on x.
        if (c.plane == OrvRingCollider::RingPlane::YZ) {
            EXPECT_EQ(box->size.x, 0.5f);
            EXPECT_EQ(box->size.y, 0.25f);
        } else {
            EXPECT_EQ(box->size.x, 0.25f);
        }
        EXPECT_EQ(box->transform()->localEulerAngles(), c.rotationOfSecond);

        ring->primitiveType = OrvRingCollider::PrimitiveType::Capsule;
        ring->CreateColliders();
        auto* capsule = dynamic_cast<Engine::CapsuleCollider*>(ring->colliders[0].Get());
        ASSERT_NE(capsule, nullptr);
        EXPECT_EQ(capsule->gameObject()->name, "RingColliderCapsule0");
        EXPECT_EQ(capsule->direction, c.capsuleDirection);
        EXPECT_NEAR(capsule->height, length, 1e-5f);
        // The capsule radius is a setting of its own and follows neither the box thickness of 0.25
        // nor the box height of 0.5.
        EXPECT_EQ(capsule->radius, 0.1f);
    }
}

TEST_F(RingTest, SegmentCountsAndArcs) {
    struct Case {
        // A negative maximum means no limit, one above the division count changes nothing, and 0
        // leaves the ring empty.
        int divisionCount, maxDivisions;
        std::size_t segments;
    };
    const Case cases[] = {{16, -1, 16}, {16, 16, 16}, {16, 20, 16}, {16, 4, 4},
                          {16, 1, 1},   {16, 0, 0},   {0, -1, 0}};
    // The expected length stays that of a sixteenth of the circle, since the maximum cuts segments
    // off without changing their angle.
    float fullLength = 2.0f * std::sin(3.14159265f / 16.0f);
    for (const auto& c : cases) {
        ring->divisionCount = c.divisionCount;
        ring->maxDivisions = c.maxDivisions;
        ring->CreateColliders();
        EXPECT_EQ(ring->colliders.size(), c.segments) << c.divisionCount << "/" << c.maxDivisions;
        if (c.segments > 0) {
            // An arc's segments are as long as the full ring's.
            auto* box = dynamic_cast<Engine::BoxCollider*>(ring->colliders[0].Get());
            EXPECT_NEAR(box->size.z, fullLength, 1e-5f);
        }
    }
    // A single division spans the whole circle, so its chord is 2 * sin(pi) = 0 and the box is
    // only as long as the overlap of 0.3.
    ring->divisionCount = 1;
    ring->maxDivisions = -1;
    ring->overlapAmount = 0.3f;
    ring->CreateColliders();
    ASSERT_EQ(ring->colliders.size(), 1u);
    EXPECT_NEAR(dynamic_cast<Engine::BoxCollider*>(ring->colliders[0].Get())->size.z, 0.3f, 1e-6f);
}

TEST_F(RingTest, SecondBuildReplacesTheFirstAtTheEndOfTheFrame) {
    auto* parent = Engine::GameObject::Create("holder");
    ring->colliderParent = parent->transform();
    ring->CreateColliders();
    // The reference turns false once its collider is destroyed, which lets the test see the moment
    // without touching a dead object.
    Engine::Ref<Engine::Collider> old = ring->colliders[0];
    ring->CreateColliders();
    EXPECT_TRUE(old); // deferred destruction
    world.Step();
    EXPECT_FALSE(old);
    // Sixteen and not 32: the step removed the first build's children and left the second's.
    EXPECT_EQ(parent->transform()->childCount(), 16);
    // The list is emptied at once, but the children leave the parent only at the next step.
    ring->DestroyColliders();
    EXPECT_TRUE(ring->colliders.empty());
    world.Step();
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

namespace {
// Records the messages it receives in order, so a test can check both what arrived and what did
// not.
struct ContactSink : Engine::Behaviour {
    std::vector<std::string> log;
    void OnCollisionEnter(const Engine::Collision&) { log.push_back("enter"); }
    void OnCollisionExit(const Engine::Collision&) { log.push_back("exit"); }
    void OnTriggerEnter(Engine::Collider*) { log.push_back("trigger"); }
};
// Registration runs once during static initialization, before the tests start, and ties the
// message names to the member functions. The flag exists so that a test can assert it took place.
const bool sinkRegistered = [] {
    Engine::Methods::Register<ContactSink>("OnCollisionEnter", &ContactSink::OnCollisionEnter);
    Engine::Methods::Register<ContactSink>("OnCollisionExit", &ContactSink::OnCollisionExit);
    Engine::Methods::Register<ContactSink>("OnTriggerEnter", &ContactSink::OnTriggerEnter);
    return true;
}();
} // namespace

TEST(OrvColliderChild, ForwardsContactsAndFindsTheRoot) {
    Engine::Testing::World world;
    ASSERT_TRUE(sinkRegistered);
    auto* root = Engine::GameObject::Create("root");
    auto* sink = root->AddComponent<ContactSink>();
    auto* middle = Engine::GameObject::Create("middle");
    middle->AddComponent<OrvCore::OrvColliderChild>()->colliderParent = root;
    auto* leaf = Engine::GameObject::Create("leaf");
    auto* forwarder = leaf->AddComponent<OrvCore::OrvColliderChild>();
    // The chain now runs from leaf over middle to root. The root carries no forwarder, and that is
    // where the search for the collider root ends.
    forwarder->colliderParent = middle;

    EXPECT_EQ(OrvCore::OrvColliderChild::FindColliderRoot(root), root);
    EXPECT_EQ(OrvCore::OrvColliderChild::FindColliderRoot(leaf), root);
    EXPECT_EQ(OrvCore::OrvColliderChild::FindColliderRoot(nullptr), nullptr);

    Engine::Collision hit;
    // The messages go to middle while the sink sits on root, so an entry in the log proves that
    // they were forwarded.
    Engine::Physics::SendCollision(middle, Engine::Physics::OnCollisionEnter, hit);
    Engine::Physics::SendTrigger(middle, Engine::Physics::OnTriggerEnter, nullptr);
    // Collision ends are not delivered to the forwarder; only an explicit CollisionExit sends one.
    Engine::Physics::SendCollision(middle, Engine::Physics::OnCollisionExit, hit);
    EXPECT_EQ(sink->log, (std::vector<std::string>{"enter", "trigger"}));
    middle->GetComponent<OrvCore::OrvColliderChild>()->CollisionExit(hit);
    EXPECT_EQ(sink->log.back(), "exit");

    // Without a receiver nothing is forwarded.
    auto* lonely = Engine::GameObject::Create("lonely")->AddComponent<OrvCore::OrvColliderChild>();
    Engine::Physics::SendCollision(lonely->gameObject(), Engine::Physics::OnCollisionEnter, hit);
    // Still "enter", "trigger" and "exit" from above; the contact on the object without a parent
    // added nothing.
    EXPECT_EQ(sink->log.size(), 3u);
}
