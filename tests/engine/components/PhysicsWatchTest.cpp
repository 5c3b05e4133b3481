// The queries follow every move of a collider's transform, whatever became of the transforms and
// colliders watched before: colliders removed and added again, a transform's list handed to
// another transform, moves of ancestors, turns to the same rotation, replaced transforms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/PhysicsQueries.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace Engine;

constexpr int kAll = Physics::kAllLayers;

// What a ray straight down from high above the point meets, as the queries and as the reference
// (every shape read anew) answer; both must name the same collider at the same distance.
std::string Below(Vector3 point) {
    RayHit hit, reference;
    const Vector3 from = point + Vector3{0, 100, 0};
    const bool found = Physics::CastRay(from, {0, -1, 0}, Physics::kUnlimited, kAll, TriggerFilter::Ignore, hit);
    const bool expected =
        Physics::Reference::CastRay(from, {0, -1, 0}, Physics::kUnlimited, kAll, TriggerFilter::Ignore, reference);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(hit.collider, reference.collider);
    EXPECT_EQ(hit.distance, reference.distance);
    return found ? hit.collider->gameObject()->name : "none";
}

BoxCollider* BoxOn(GameObject* go) {
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    return box;
}

TEST(PhysicsWatch, MovesAreSeenThroughRemovedAndReusedWatchLists) {
    Testing::World world;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform()->SetPosition({0, 0, 0});
    b->transform()->SetPosition({10, 0, 0});
    BoxCollider* onA = BoxOn(a);
    EXPECT_EQ(Below({0, 0, 0}), "A");
    // A's only collider goes: its list is free, and B's first collider takes it over.
    Object::DestroyImmediate(onA);
    EXPECT_EQ(Below({0, 0, 0}), "none");
    BoxOn(b);
    EXPECT_EQ(Below({10, 0, 0}), "B");
    // A (its old tag now naming B's list) moving tells nothing; B moving is seen.
    a->transform()->SetPosition({20, 0, 0});
    b->transform()->SetPosition({30, 0, 0});
    EXPECT_EQ(Below({10, 0, 0}), "none");
    EXPECT_EQ(Below({30, 0, 0}), "B");
    // A watched again gets a list of its own; both follow their moves from then on.
    BoxOn(a);
    EXPECT_EQ(Below({20, 0, 0}), "A");
    a->transform()->SetPosition({40, 0, 0});
    b->transform()->SetPosition({50, 0, 0});
    EXPECT_EQ(Below({20, 0, 0}), "none");
    EXPECT_EQ(Below({30, 0, 0}), "none");
    EXPECT_EQ(Below({40, 0, 0}), "A");
    EXPECT_EQ(Below({50, 0, 0}), "B");
}

TEST(PhysicsWatch, ManyCollidersComingAndGoingKeepFollowingTheirTransforms) {
    Testing::World world;
    std::vector<GameObject*> objects;
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("O" + std::to_string(i));
        go->transform()->SetPosition({float(i) * 10, 0, 0});
        objects.push_back(go);
        boxes.push_back(BoxOn(go));
    }
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(Below({float(i) * 10, 0, 0}), "O" + std::to_string(i));
    }
    // Every third collider goes (the entries after it move down), then the rest move aside.
    for (int i = 0; i < 40; i += 3) {
        Object::DestroyImmediate(boxes[std::size_t(i)]);
    }
    for (int i = 0; i < 40; ++i) {
        objects[std::size_t(i)]->transform()->SetPosition({float(i) * 10, 0, 50});
    }
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(Below({float(i) * 10, 0, 0}), "none") << i;
        EXPECT_EQ(Below({float(i) * 10, 0, 50}), i % 3 == 0 ? "none" : "O" + std::to_string(i)) << i;
    }
}

TEST(PhysicsWatch, ParentsMovesTurnsAndReplacedTransformsAreSeen) {
    Testing::World world;
    GameObject* root = GameObject::Create("Root");
    GameObject* middle = GameObject::Create("Middle", root->transform());
    GameObject* side = GameObject::Create("Side", root->transform());
    GameObject* body = GameObject::Create("Body", middle->transform());
    body->transform()->SetLocalPosition({0, 0, 4});
    auto* box = BoxOn(body);
    box->size = {1, 1, 6};
    (void)side->transform()->position();
    EXPECT_EQ(Below({0, 0, 6}), "Body");
    // The root moves: the body below an unread sibling follows.
    root->transform()->SetPosition({100, 0, 0});
    EXPECT_EQ(Below({0, 0, 6}), "none");
    EXPECT_EQ(Below({100, 0, 6}), "Body");
    // Turned to the rotation it already has, then a quarter turn: the long box now lies along x.
    root->transform()->SetRotation(root->transform()->rotation());
    EXPECT_EQ(Below({100, 0, 6}), "Body");
    root->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Below({100, 0, 6}), "none");
    EXPECT_EQ(Below({106, 0, 0}), "Body");
    // The middle transform replaced by a derived one; the body still follows the root.
    middle->AddComponent<RectTransform>();
    root->transform()->SetPosition({200, 0, 0});
    EXPECT_EQ(Below({106, 0, 0}), "none");
    EXPECT_EQ(Below({206, 0, 0}), "Body");
}

} // namespace
