// Ray casts, overlaps and the trigger pass over the scene's colliders.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Methods.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/testing/World.h"

namespace {

using namespace Engine;

constexpr float kInf = Physics::kUnlimited;
constexpr int kAll = Physics::kAllLayers;

template <class C> C* Make(const std::string& name, Vector3 position, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->layer = layer;
    return go->AddComponent<C>();
}

BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size, float yaw = 0, int layer = 0) {
    auto* box = Make<BoxCollider>(name, position, layer);
    box->size = size;
    box->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    return box;
}

SphereCollider* Sphere(const std::string& name, Vector3 position, float radius, int layer = 0) {
    auto* sphere = Make<SphereCollider>(name, position, layer);
    sphere->radius = radius;
    return sphere;
}

// A ramp rising along +z from (x, 0, 0) to (x, 2, 4), 4 wide.
TriangleListCollider* Ramp(const std::string& name, Vector3 position) {
    auto* ramp = Make<TriangleListCollider>(name, position);
    ramp->vertices = {{-2, 0, 0}, {2, 0, 0}, {2, 2, 4}, {-2, 2, 4}};
    ramp->triangles = {0, 2, 1, 0, 3, 2};
    return ramp;
}

std::string NameOf(const Collider* c) {
    return c ? c->gameObject()->name : "none";
}

class PhysicsQueries : public ::testing::Test {
protected:
    Testing::World world;
};

TEST_F(PhysicsQueries, RaysFindTheNearestShapeWithItsNormal) {
    Make<PlaneCollider>("Ground", {0, 0, 0});
    Box("Box", {0, 1, 10}, {2, 2, 2});
    Box("Turned", {10, 1, 0}, {2, 2, 2}, 45);
    Sphere("Ball", {0, 1, -10}, 1);
    Ramp("Ramp", {-10, 0, 0});
    struct Case {
        Vector3 origin, direction;
        float maxDistance;
        std::string expected;
        float distance;
        Vector3 normal;
    } cases[] = {
        {{0, 5, 0}, {0, -1, 0}, kInf, "Ground", 5, {0, 1, 0}},
        {{0, 5, 0}, {0, -1, 0}, 4.9f, "none", 0, {}},
        {{0, 5, 0}, {0, -1, 0}, 5, "Ground", 5, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, kInf, "Box", 9, {0, 0, -1}},
        {{0, 1, 0}, {0, 0, 3}, kInf, "Box", 9, {0, 0, -1}}, // the direction's length does not matter
        {{0, 1, 0}, {0, 0, -1}, kInf, "Ball", 9, {0, 0, 1}},
        // The turned box's faces lean at 45 degrees; its corner lies sqrt(2) before its centre.
        {{0, 1, 0.5f}, {1, 0, 0}, kInf, "Turned", 10 - 1.41421356f + 0.5f, {-0.70710678f, 0, 0.70710678f}},
        // Onto the ramp's slope half way up: the slope's normal leans back against +z.
        {{-10, 5, 2}, {0, -1, 0}, kInf, "Ramp", 4, {0, 0.89442719f, -0.44721360f}},
        // From below the ground plane: inside it, so the ground is not hit.
        {{0, -1, 0}, {0, -1, 0}, kInf, "none", 0, {}},
        {{0, 5, 0}, {0, 0, 0}, kInf, "none", 0, {}},
    };
    for (const Case& c : cases) {
        RayHit hit;
        bool found = Physics::CastRay(c.origin, c.direction, c.maxDistance, kAll, TriggerFilter::Ignore, hit);
        EXPECT_EQ(NameOf(hit.collider), c.expected) << c.origin.x << "," << c.origin.y << "," << c.origin.z;
        EXPECT_EQ(found, c.expected != "none");
        if (found) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.expected;
            EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f) << c.expected;
            EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f) << c.expected;
            EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f) << c.expected;
            Vector3 point = c.origin + c.direction.normalized() * c.distance;
            EXPECT_NEAR(hit.point.x, point.x, 1e-4f);
            EXPECT_NEAR(hit.point.z, point.z, 1e-4f);
        }
    }
}

TEST_F(PhysicsQueries, RaysPassThroughWhatTheyStartInAndKeepTiesInCreationOrder) {
    Box("Outer", {0, 0, 0}, {4, 4, 4});
    Box("First", {0, 0, 10}, {2, 2, 2});
    Box("Second", {0, 0, 10}, {2, 2, 2});
    RayHit hit;
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, kInf, kAll, TriggerFilter::Ignore, hit));
    EXPECT_EQ(NameOf(hit.collider), "First");
    EXPECT_FLOAT_EQ(hit.distance, 9);
}

TEST_F(PhysicsQueries, MasksTriggersAndLivenessSelectWhatIsHit) {
    LayerMask::RegisterLayer(12, "BattleSceneAssets");
    BoxCollider* trigger = Box("Trigger", {0, 0, 2}, {1, 1, 1});
    trigger->isTrigger = true;
    BoxCollider* onLayer = Box("OnLayer", {0, 0, 4}, {1, 1, 1}, 0, 12);
    BoxCollider* plain = Box("Plain", {0, 0, 6}, {1, 1, 1});
    auto first = [](int mask, TriggerFilter triggers) {
        RayHit hit;
        Physics::CastRay({0, 0, 0}, {0, 0, 1}, kInf, mask, triggers, hit);
        return NameOf(hit.collider);
    };
    EXPECT_EQ(first(kAll, TriggerFilter::Include), "Trigger");
    EXPECT_EQ(first(kAll, TriggerFilter::Ignore), "OnLayer");
    EXPECT_EQ(first(LayerMask::GetMask({"Default"}), TriggerFilter::Ignore), "Plain");
    EXPECT_EQ(first(LayerMask::GetMask({"BattleSceneAssets"}), TriggerFilter::Include), "OnLayer");

    // Destroyed: gone at once, although the object lives until the end of the frame.
    Object::Destroy(onLayer->gameObject());
    EXPECT_EQ(first(kAll, TriggerFilter::Ignore), "Plain");
    plain->SetEnabled(false);
    EXPECT_EQ(first(kAll, TriggerFilter::Ignore), "none");
    plain->SetEnabled(true);
    plain->gameObject()->SetActive(false);
    EXPECT_EQ(first(kAll, TriggerFilter::Ignore), "none");
    plain->gameObject()->SetActive(true);
    world.Step();
    EXPECT_EQ(first(kAll, TriggerFilter::Ignore), "Plain");
    LayerMask::ResetToBuiltIn();
}

TEST_F(PhysicsQueries, OverlapsFillTheCallersBufferNearestFirst) {
    Make<PlaneCollider>("Ground", {0, 0, 0});
    Sphere("Far", {3, 1, 0}, 1);
    Box("Near", {1.5f, 1, 0}, {1, 1, 1});
    Box("Twin", {1.5f, 1, 0}, {1, 1, 1});
    Box("Away", {10, 1, 0}, {1, 1, 1});
    std::array<Collider*, 32> buffer{};
    auto names = [&](int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(NameOf(buffer[std::size_t(i)]));
        }
        return out;
    };
    int n = Physics::OverlapBox({0, 0.4f, 0}, {2.5f, 0.5f, 0.5f}, Quaternion::identity(), kAll,
                                TriggerFilter::Ignore, buffer);
    // From the centre: the ground 0.4 away, Near and Twin 1.005 (a tie: creation order), Far 2.06.
    EXPECT_EQ(names(n), (std::vector<std::string>{"Ground", "Near", "Twin", "Far"}));
    std::span<Collider*> two(buffer.data(), 2);
    EXPECT_EQ(Physics::OverlapBox({0, 0.4f, 0}, {2.5f, 0.5f, 0.5f}, Quaternion::identity(), kAll,
                                  TriggerFilter::Ignore, two),
              2);
    EXPECT_EQ(names(2), (std::vector<std::string>{"Ground", "Near"}));

    n = Physics::OverlapSphere({3, 3, 0}, 1.2f, kAll, TriggerFilter::Ignore, buffer);
    EXPECT_EQ(names(n), (std::vector<std::string>{"Far"}));
    n = Physics::OverlapSphere({3, 3, 0}, 0.9f, kAll, TriggerFilter::Ignore, buffer);
    EXPECT_EQ(n, 0);
}

TEST_F(PhysicsQueries, OrientedShapesOverlapByTheirTrueOutline) {
    // Boxes turned 45 degrees whose axis-aligned outlines overlap but whose corners do not meet.
    Box("Turned", {0, 0, 0}, {2, 2, 2}, 45);
    Ramp("Ramp", {0, 0, 10});
    std::array<Collider*, 32> buffer{};
    struct Case {
        Vector3 center, half;
        float yaw;
        int expected;
    } boxes[] = {
        {{2.2f, 0, 2.2f}, {1, 1, 1}, 45, 0}, // face to face 1.11 apart, outlines overlapping
        {{1.3f, 0, 1.3f}, {1, 1, 1}, 45, 1}, // face to face, overlapping
        {{2.3f, 0, 1.2f}, {1, 1, 1}, 0, 0},  // a square's corner just off the turned one's edge
        {{2.3f, 0, 1.0f}, {1, 1, 1}, 0, 1},  // and just inside it
        {{2.0f, 0, 0}, {1, 1, 1}, 0, 1},     // the turned one's corner reaches into a square
        {{0, 5, 12}, {1, 1, 1}, 0, 0},       // above the ramp's slope
        {{0, 1.6f, 12}, {1, 1, 1}, 0, 1},    // resting into it
    };
    for (const Case& c : boxes) {
        EXPECT_EQ(Physics::OverlapBox(c.center, c.half, Quaternion::Euler(0, c.yaw, 0), kAll,
                                      TriggerFilter::Ignore, buffer),
                  c.expected)
            << c.center.x << "," << c.center.y << "," << c.center.z;
    }
    struct SphereCase {
        Vector3 center;
        float radius;
        int expected;
    } spheres[] = {
        {{1.7f, 0, 0}, 0.3f, 1}, // the turned box's corner reaches x = 1.414
        {{1.9f, 0, 0}, 0.3f, 0},
        {{0, 3, 12}, 0.5f, 0}, // the slope is at height 1 there
        {{0, 1.3f, 12}, 0.5f, 1},
    };
    for (const SphereCase& c : spheres) {
        EXPECT_EQ(Physics::OverlapSphere(c.center, c.radius, kAll, TriggerFilter::Ignore, buffer), c.expected)
            << c.center.x << "," << c.center.y << "," << c.center.z;
    }
}

TEST_F(PhysicsQueries, ABoxAskedAboutByItsOwnPoseFindsItself) {
    // As a kart asks about its own box: the query is the collider's own world box, bit for bit.
    struct Case {
        Vector3 position, size;
        float yaw;
        bool farOut;
    } cases[] = {
        {{3, 0.5f, -2}, {1.5f, 1, 2.5f}, 30, false},
        {{-20, 0, 0}, {2, 0, 2}, 0, false},        // flat: no height at all
        {{1e30f, 0, -1e30f}, {1, 1, 1}, 90, true}, // far out, where rounding is coarse
    };
    std::array<Collider*, 8> buffer{};
    int layer = 0;
    for (const Case& c : cases) {
        const int mask = 1 << layer;
        BoxCollider* box = Box("Self" + std::to_string(layer), c.position, c.size, c.yaw, layer);
        ++layer;
        Transform* t = box->transform();
        const Quaternion turn = t->rotation();
        const Vector3 half = Vector3::Scale(box->size, t->lossyScale()) * 0.5f;
        ASSERT_EQ(Physics::OverlapBox(t->position() + turn * box->center, half, turn, mask, TriggerFilter::Ignore,
                                      buffer),
                  1)
            << c.position.x;
        EXPECT_EQ(buffer[0], box);
        // Moved clear of itself by more than its reach it is not found, except where the move is
        // lost to rounding.
        const Vector3 away = Vector3{c.size.x + 0.5f, 0, c.size.z + 0.5f} * 2;
        EXPECT_EQ(Physics::OverlapBox(t->position() + away, half, turn, mask, TriggerFilter::Ignore, buffer),
                  c.farOut ? 1 : 0)
            << c.position.x;
    }
}

TEST_F(PhysicsQueries, ATriangleListReshapedAtItsLastByteIsSeenAtOnce) {
    // One flat triangle whose apex points along +z, and a probe straight down just past the apex,
    // outside the box kept around the triangle. The apex's z is the last value of the vertex list;
    // pushed out past the probe, the queries must see the new shape (not skip it by the old box).
    auto* mesh = Make<TriangleListCollider>("Tip", {0, 0, 0});
    mesh->vertices = {{-2, 0, -2}, {2, 0, -2}, {0, 0, 2}};
    mesh->triangles = {0, 1, 2};
    RayHit hit;
    auto probe = [&] { return Physics::CastRay({0, 5, 3}, {0, -1, 0}, 10, kAll, TriggerFilter::Ignore, hit); };
    EXPECT_FALSE(probe());
    mesh->vertices[2].z = 4;
    ASSERT_TRUE(probe());
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_EQ(hit.distance, 5);
    mesh->vertices[2].z = 2;
    EXPECT_FALSE(probe());
}

// Records the trigger contacts that reach it.
struct ContactLog : Behaviour {
    static inline std::vector<std::string>* log = nullptr;
    std::function<void(Collider*)> onEnter;
    void OnTriggerEnter(Collider* other) {
        log->push_back(gameObject()->name + "<" + NameOf(other));
        if (onEnter) {
            onEnter(other);
        }
    }
};

class TriggerPass : public PhysicsQueries {
protected:
    TriggerPass() {
        ContactLog::log = &log;
        Methods::Register<ContactLog>(std::string(Physics::OnTriggerEnter), &ContactLog::OnTriggerEnter);
    }
    ~TriggerPass() override { ContactLog::log = nullptr; }

    BoxCollider* Pad(const std::string& name, Vector3 position) {
        BoxCollider* pad = Box(name, position, {2, 2, 2});
        pad->isTrigger = true;
        pad->gameObject()->AddComponent<ContactLog>();
        return pad;
    }
    // A moving body with its collider on a child, as a kart carries it.
    GameObject* Kart(const std::string& name, Vector3 position) {
        GameObject* kart = GameObject::Create(name);
        kart->transform()->SetPosition(position);
        kart->AddComponent<Rigidbody>();
        GameObject* body = GameObject::Create(name + "Body", kart->transform());
        body->AddComponent<BoxCollider>();
        body->AddComponent<ContactLog>();
        return kart;
    }

    std::vector<std::string> log;
};

TEST_F(TriggerPass, EnterIsRaisedOnceWhenABodyBeginsToOverlap) {
    Pad("Pad", {0, 0, 10});
    GameObject* kart = Kart("Kart", {0, 0, 0});
    world.Step();
    EXPECT_TRUE(log.empty());
    kart->transform()->SetPosition({0, 0, 9.5f});
    world.Step(); // the pass at the start of the next frame sees the move
    EXPECT_EQ(log, (std::vector<std::string>{"Pad<KartBody", "KartBody<Pad"}));
    world.Step(3);
    EXPECT_EQ(log.size(), 2u) << "a contact that goes on is not raised again";
    kart->transform()->SetPosition({0, 0, 20});
    world.Step();
    kart->transform()->SetPosition({0, 0, 10});
    world.Step();
    EXPECT_EQ(log.size(), 4u) << "leaving and coming back is a new contact";
}

TEST_F(TriggerPass, ContactsComeInCreationOrderAndSkipDestroyedOnes) {
    Pad("PadA", {0, 0, 0});
    BoxCollider* padB = Pad("PadB", {0, 0, 0.5f});
    Pad("PadC", {0, 0, 1});
    Box("Wall", {0, 0, 0}, {1, 1, 1}); // no body on either side: never a contact
    GameObject* kart = Kart("Kart", {0, 0, 50});
    world.Step();
    kart->transform()->SetPosition({0, 0, 0.5f});
    // PadA's contact destroys PadB before PadB's turn.
    GameObject* b = padB->gameObject();
    GameObject::Find("PadA")->GetComponent<ContactLog>()->onEnter = [b](Collider*) { Object::Destroy(b); };
    world.Step();
    EXPECT_EQ(log,
              (std::vector<std::string>{"PadA<KartBody", "KartBody<PadA", "PadC<KartBody", "KartBody<PadC"}));
}

TEST_F(TriggerPass, BodiesAndStillTriggersDoNotMeetThemselves) {
    // Two triggers that overlap each other, without a body: nothing.
    Pad("PadA", {0, 0, 0});
    Pad("PadB", {0, 0, 1});
    // A body with a trigger and a solid part of its own: never a contact with itself.
    GameObject* kart = Kart("Kart", {30, 0, 0});
    GameObject* sensor = GameObject::Create("Sensor", kart->transform());
    sensor->AddComponent<BoxCollider>()->isTrigger = true;
    sensor->AddComponent<ContactLog>();
    world.Step(2);
    EXPECT_TRUE(log.empty());
    // The body's trigger meets the still pad: one contact of two triggers.
    kart->transform()->SetPosition({0, 0, -1.5f});
    world.Step();
    EXPECT_EQ(log,
              (std::vector<std::string>{"PadA<KartBody", "KartBody<PadA", "PadA<Sensor", "Sensor<PadA"}));
}

} // namespace
