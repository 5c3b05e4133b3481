// The collision queries against the test of every collider (Physics::Reference): the same hits, in
// the same order, at the same distances, over a scene of still, moving, turned, scaled, nested,
// switched-off and destroyed colliders, as it changes from frame to frame and within a frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/components/PhysicsQueries.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/testing/World.h"
#include "engine/util/Random.h"

namespace {

using namespace Engine;

constexpr float kInf = Physics::kUnlimited;
constexpr int kAll = Physics::kAllLayers;

struct RayCase {
    Vector3 origin, direction;
    float maxDistance;
    int mask;
    TriggerFilter triggers;
};

struct OverlapCase {
    Vector3 center, half;
    float yaw;
    bool sphere;
    int mask;
    TriggerFilter triggers;
};

const int kGround = 1 << 8;
const int kCars = 1 << 9;

const RayCase kRays[] = {
    // Short rays down onto the ground and the scenery, as karts and wheels cast them.
    {{0, 3, 0}, {0, -1, 0}, 4, kAll, TriggerFilter::Ignore},
    {{12, 10, -7}, {0, -1, 0}, 20, kGround, TriggerFilter::Ignore},
    {{-30, 10, 25}, {0, -1, 0}, 20, kAll, TriggerFilter::Include},
    {{5.5f, 1, 5.5f}, {0, -1, 0}, 1.5f, kAll, TriggerFilter::Ignore},
    {{-10, 10, 2}, {0, -1, 0}, 20, kGround, TriggerFilter::Ignore},
    // Long and unbounded rays across the scene, and ones that start inside a shape.
    {{-80, 1, 0}, {1, 0, 0.1f}, kInf, kAll, TriggerFilter::Ignore},
    {{0, 1, -80}, {0.2f, 0, 1}, 200, kAll, TriggerFilter::Include},
    {{10, 40, 10}, {-0.3f, -1, -0.2f}, kInf, kAll, TriggerFilter::Ignore},
    {{0, 0.5f, 0}, {1, 0, 0}, kInf, kCars, TriggerFilter::Ignore},
    {{200, 5, 200}, {-1, 0, -1}, kInf, kAll, TriggerFilter::Ignore},
    // From beyond every shape outwards, a zero direction and a negative reach: nothing.
    {{300, 5, 300}, {1, 0, 0}, kInf, kAll, TriggerFilter::Include},
    {{0, 5, 0}, {0, 0, 0}, kInf, kAll, TriggerFilter::Ignore},
    {{0, 5, 0}, {0, -1, 0}, -1, kAll, TriggerFilter::Ignore},
};

const OverlapCase kOverlaps[] = {
    {{0, 0.5f, 0}, {0.75f, 0.5f, 1.25f}, 0, false, kAll, TriggerFilter::Ignore},
    {{3, 0.5f, 2}, {0.75f, 0.5f, 1.25f}, 30, false, kCars, TriggerFilter::Ignore},
    {{-20, 1, 15}, {6, 3, 6}, 45, false, kAll, TriggerFilter::Include},
    {{10, 0, -10}, {15, 15, 15}, 0, false, kAll, TriggerFilter::Include},
    {{0, 1, 0}, {4, 0, 0}, 0, true, kAll, TriggerFilter::Include},
    {{25, 1, 25}, {9, 0, 0}, 0, true, kGround, TriggerFilter::Ignore},
    {{0, 0, 0}, {100, 100, 100}, 10, false, kAll, TriggerFilter::Include},
    {{400, 0, 400}, {2, 2, 2}, 0, true, kAll, TriggerFilter::Include},
};

std::string Describe(const RayHit& hit) {
    if (!hit.collider) {
        return "none";
    }
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, " d=%a p=(%a %a %a) n=(%a %a %a)", double(hit.distance),
                  double(hit.point.x), double(hit.point.y), double(hit.point.z), double(hit.normal.x),
                  double(hit.normal.y), double(hit.normal.z));
    return hit.collider->gameObject()->name + buffer;
}

std::string Names(std::span<Collider*> found, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += found[std::size_t(i)]->gameObject()->name + " ";
    }
    return out;
}

// Every case asked both ways; the answers must agree exactly.
void ExpectSameAnswers(const std::string& when) {
    for (std::size_t c = 0; c < std::size(kRays); ++c) {
        const RayCase& q = kRays[c];
        RayHit fast, reference;
        const bool a = Physics::CastRay(q.origin, q.direction, q.maxDistance, q.mask, q.triggers, fast);
        const bool b = Physics::Reference::CastRay(q.origin, q.direction, q.maxDistance, q.mask, q.triggers, reference);
        EXPECT_EQ(a, b) << when << ": ray " << c;
        EXPECT_EQ(Describe(fast), Describe(reference)) << when << ": ray " << c;
    }
    for (std::size_t c = 0; c < std::size(kOverlaps); ++c) {
        const OverlapCase& q = kOverlaps[c];
        std::array<Collider*, 64> fast{}, reference{};
        int a = 0, b = 0;
        if (q.sphere) {
            a = Physics::OverlapSphere(q.center, q.half.x, q.mask, q.triggers, fast);
            b = Physics::Reference::OverlapSphere(q.center, q.half.x, q.mask, q.triggers, reference);
        } else {
            const Quaternion turn = Quaternion::Euler(0, q.yaw, 0);
            a = Physics::OverlapBox(q.center, q.half, turn, q.mask, q.triggers, fast);
            b = Physics::Reference::OverlapBox(q.center, q.half, turn, q.mask, q.triggers, reference);
        }
        EXPECT_EQ(Names(fast, a), Names(reference, b)) << when << ": overlap " << c;
    }
    EXPECT_EQ(Physics::detail::TriggerContacts(), Physics::Reference::TriggerContacts()) << when;
}

// A box's bounds, as the queries keep them, are what its transform gives now.
void ExpectKeptBounds(const std::vector<Collider*>& colliders, const std::string& when) {
    for (Collider* c : colliders) {
        auto* box = dynamic_cast<BoxCollider*>(c);
        if (box && !box->IsDestroyPending() && box->gameObject()) {
            EXPECT_EQ(box->bounds(), box->transform()->TransformBounds(Bounds(box->center, box->size)))
                << when << ": " << box->gameObject()->name;
        }
    }
}

class PhysicsReference : public ::testing::Test {
protected:
    void SetUp() override {
        LayerMask::RegisterLayer(8, "Ground");
        LayerMask::RegisterLayer(9, "Car");
        RandomStream rng(11);
        auto range = [&](float lo, float hi) { return lo + (hi - lo) * rng.value(); };
        Make<PlaneCollider>("Plane", {0, -0.25f, 0}, 8);
        ramp = Make<TriangleListCollider>("Ramp", {-10, 0, 0}, 8);
        ramp->vertices = {{-2, 0, 0}, {2, 0, 0}, {2, 2, 4}, {-2, 2, 4}};
        ramp->triangles = {0, 2, 1, 0, 3, 2};
        // Scenery: boxes and spheres of every size over the ground, some turned, scaled or nested.
        for (int i = 0; i < 160; ++i) {
            const Vector3 at{range(-60, 60), range(-1, 4), range(-60, 60)};
            const int layer = i % 3 == 0 ? 8 : 0;
            if (i % 5 == 4) {
                auto* sphere = Make<SphereCollider>("S" + std::to_string(i), at, layer);
                sphere->radius = range(0.2f, 3);
                sphere->isTrigger = i % 10 == 9;
                scenery.push_back(sphere);
                continue;
            }
            auto* box = Make<BoxCollider>("B" + std::to_string(i), at, layer);
            box->size = {range(0.3f, 8), range(0.3f, 3), range(0.3f, 8)};
            box->center = {0, range(-0.5f, 0.5f), 0};
            box->transform()->SetRotation(Quaternion::Euler(0, range(0, 360), i % 7 == 0 ? range(-20, 20) : 0));
            if (i % 11 == 0) {
                box->transform()->SetLocalScale({1.5f, 0.5f, 2});
            }
            box->isTrigger = i % 8 == 3;
            scenery.push_back(box);
        }
        // One huge floor slab, too large for the grid's cells.
        Make<BoxCollider>("Slab", {0, -1, 0}, 8)->size = {150, 1, 150};
        // Karts: bodies with a box below a pivot, on the car layer.
        for (int i = 0; i < 6; ++i) {
            GameObject* kart = GameObject::Create("Kart" + std::to_string(i));
            kart->AddComponent<Rigidbody>();
            kart->transform()->SetPosition({float(i) * 3 - 8, 0, float(i % 2) * 4});
            GameObject* body = GameObject::Create("KartBox" + std::to_string(i), kart->transform());
            body->layer = 9;
            auto* box = body->AddComponent<BoxCollider>();
            box->size = {1.5f, 1, 2.5f};
            box->center = {0, 0.5f, 0};
            karts.push_back(kart->transform());
        }
    }

    template <class C> C* Make(const std::string& name, Vector3 position, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->layer = layer;
        return go->AddComponent<C>();
    }

    void DriveKarts(float t) {
        for (std::size_t i = 0; i < karts.size(); ++i) {
            const float a = t + float(i);
            karts[i]->SetPosition({std::cos(a) * 20, 0, std::sin(a) * 20});
            karts[i]->SetRotation(Quaternion::Euler(0, a * 57.3f, 0));
        }
    }

    Testing::World world;
    std::vector<Collider*> scenery;
    std::vector<Transform*> karts;
    TriangleListCollider* ramp = nullptr;
};

TEST_F(PhysicsReference, QueriesAgreeAsTheSceneMovesAndChanges) {
    ExpectSameAnswers("first frame");
    for (int frame = 0; frame < 12; ++frame) {
        world.Step(1);
        DriveKarts(float(frame) * 0.4f);
        ExpectSameAnswers("frame " + std::to_string(frame));
    }
    // Still ones that move, change shape, switch off or go, between frames and within one.
    ExpectKeptBounds(scenery, "still");
    scenery[3]->transform()->SetPosition({0, 0.5f, 1});
    ExpectSameAnswers("a still box moved within the frame");
    ExpectKeptBounds(scenery, "a still box moved within the frame");
    static_cast<BoxCollider*>(scenery[6])->size = {30, 2, 30};
    ExpectKeptBounds(scenery, "a still box grown");
    world.Step(16);
    ExpectSameAnswers("a still box grown some frames ago");
    // A ramp reshaped in place, then carried off by its vertices alone, within the frame.
    ramp->vertices[2].y = 5;
    ramp->vertices[3].y = 5;
    ExpectSameAnswers("a ramp raised");
    for (Vector3& v : ramp->vertices) {
        v.x += 30;
    }
    ExpectSameAnswers("a ramp's vertices moved away");
    scenery[10]->gameObject()->SetActive(false);
    scenery[12]->SetEnabled(false);
    scenery[13]->gameObject()->layer = 9;
    ExpectSameAnswers("switched off and moved to another layer");
    Object::DestroyImmediate(scenery[20]->gameObject());
    Object::Destroy(scenery[21]->gameObject());
    scenery[20] = scenery[21] = nullptr;
    ExpectSameAnswers("destroyed");
    // A piece of scenery carried off by a kart: it now belongs to the kart's body.
    scenery[30]->transform()->SetParent(karts[0], false);
    scenery[31]->transform()->SetParent(karts[1], true);
    ExpectSameAnswers("taken in by a kart");
    karts[2]->GetComponent<Rigidbody>()->gameObject()->SetActive(false);
    ExpectSameAnswers("a kart switched off");
    for (int frame = 0; frame < 8; ++frame) {
        world.Step(1);
        DriveKarts(5 + float(frame) * 0.3f);
        // A new box in the path each frame, and an old one moved.
        Make<BoxCollider>("New" + std::to_string(frame), {float(frame) * 4 - 16, 0, 0})->size = {2, 2, 2};
        scenery[40 + std::size_t(frame)]->transform()->SetLocalScale({2, 2, 2});
        ExpectSameAnswers("later frame " + std::to_string(frame));
        ExpectKeptBounds(scenery, "later frame " + std::to_string(frame));
    }
}

TEST_F(PhysicsReference, AKartCarriedOntoTriggersRaisesWhatTheReferenceFinds) {
    // A kart driven through the scene for many frames; each pass's contacts match the reference's,
    // and the trigger pass raises a contact exactly when it is new.
    int touching = 0;
    for (int frame = 0; frame < 60; ++frame) {
        DriveKarts(float(frame) * 0.1f);
        const auto contacts = Physics::Reference::TriggerContacts();
        ASSERT_EQ(Physics::detail::TriggerContacts(), contacts) << frame;
        touching += !contacts.empty();
        world.Step(1);
    }
    EXPECT_GT(touching, 10);
}

} // namespace
