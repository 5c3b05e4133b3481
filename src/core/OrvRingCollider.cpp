/*
 * Builds a ring or arc of collider objects, and separately relays contact notifications from one
 * object to another. CreateColliders removes the earlier segments, computes the points, sizes and
 * places one object per segment, and records its collider in the list that DestroyColliders later
 * works from. OrvColliderChild receives physics messages through the methods registered by name
 * and resends each to its colliderParent. The ring does not attach this forwarder to its segments.
 */
#include "core/OrvRingCollider.h"

#include <cmath>

#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"

namespace OrvCore {

namespace {
constexpr float kDegToRad = 0.017453292f;

// Registration runs as a side effect of initialising this constant, under the names the physics
// code defines. CollisionExit is not registered, so it runs only when code calls it.
[[maybe_unused]] const bool registered = [] {
    using C = OrvColliderChild;
    Engine::Methods::Register<C>(std::string(Engine::Physics::OnCollisionEnter), &C::OnCollisionEnter);
    Engine::Methods::Register<C>(std::string(Engine::Physics::OnCollisionStay), &C::OnCollisionStay);
    Engine::Methods::Register<C>(std::string(Engine::Physics::OnTriggerEnter), &C::OnTriggerEnter);
    Engine::Methods::Register<C>(std::string(Engine::Physics::OnTriggerStay), &C::OnTriggerStay);
    Engine::Methods::Register<C>(std::string(Engine::Physics::OnTriggerExit), &C::OnTriggerExit);
    return true;
}();
} // namespace

// With divisionCount 16, a maxDivisions of 4 gives 4 segments, 0 gives none, and -1, 16 or 20
// gives the full 16. The limit shortens the ring without changing the spacing, which comes from
// divisionCount alone.
int OrvRingCollider::SegmentCount() const {
    if (divisionCount <= 0) {
        return 0;
    }
    return (maxDivisions >= 0 && maxDivisions < divisionCount) ? maxDivisions : divisionCount;
}

// Needs a divisionCount above zero, as it divides by it. The index is not checked against
// SegmentCount(), which lets CreateColliders measure the spacing even for a one-segment arc. With
// 16 divisions, radius 1 and a starting angle of 0, index 4 lies at 90 degrees, in the XZ plane
// about (0, 0, 1).
Engine::Vector3 OrvRingCollider::RingPoint(int i) const {
    float a = (startingAngle + 360.0f / float(divisionCount) * float(i)) * kDegToRad;
    float r = ringRadius;
    switch (ringPlane) {
    case RingPlane::XY:
        return {r * std::cos(a), r * std::sin(a), 0};
    case RingPlane::XZ:
        return {r * std::cos(a), 0, r * std::sin(a)};
    case RingPlane::YZ:
        return {0, r * std::cos(a), r * std::sin(a)};
    }
    return {};
}

std::vector<Engine::Vector3> OrvRingCollider::CreateRingVertices() const {
    // Sized for the full ring even when only an arc is filled, so readers must stop at
    // SegmentCount(). A divisionCount of zero or less gives an empty list.
    std::vector<Engine::Vector3> points(std::size_t(divisionCount > 0 ? divisionCount : 0));
    for (int i = 0; i < SegmentCount(); ++i) {
        points[std::size_t(i)] = RingPoint(i);
    }
    return points;
}

void OrvRingCollider::DestroyColliders() {
    for (auto& ref : colliders) {
        // A segment may already have been destroyed elsewhere, in which case there is nothing to
        // do. The whole game object goes, since each segment was given one of its own.
        if (Engine::Collider* c = ref.Get()) {
            Engine::Object::Destroy(c->gameObject());
        }
    }
    colliders.clear();
}

void OrvRingCollider::CreateColliders() {
    DestroyColliders();
    Engine::Transform* parent = colliderParent ? colliderParent.Get() : transform();
    std::vector<Engine::Vector3> points = CreateRingVertices();
    // The spacing of the full ring, also for an arc of a single segment.
    float length = points.size() >= 2 ? Engine::Vector3::Distance(RingPoint(0), RingPoint(1)) : 0.0f;
    // The distance is the straight chord between neighbouring points, about 0.39 for radius 1 and
    // 16 divisions. The overlap is added once to the whole length, so 0.1 makes it about 0.49.
    // With a single division the overlap is the entire length.
    length += overlapAmount;
    int count = SegmentCount();
    // The old segments are gone by now, so a count of zero leaves no ring.
    if (count < 1) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* go = nullptr;
        Engine::Collider* collider = nullptr;
        if (primitiveType == PrimitiveType::Capsule) {
            go = Engine::GameObject::Create(colliderNamePrefix + "Capsule" + std::to_string(i));
            auto* capsule = go->AddComponent<Engine::CapsuleCollider>();
            capsule->height = length;
            capsule->radius = capsuleRadius;
            capsule->direction = ringPlane == RingPlane::XY ? 1 : (ringPlane == RingPlane::XZ ? 0 : 2);
            collider = capsule;
        } else {
            go = Engine::GameObject::Create(colliderNamePrefix + "Box" + std::to_string(i));
            auto* box = go->AddComponent<Engine::BoxCollider>();
            // The sizes describe a segment at angle 0. In XY that point lies on the X axis, so
            // thickness runs along X, away from the centre, length along Y, the direction of the
            // ring there, and height along Z, out of the plane.
            switch (ringPlane) {
            case RingPlane::XY:
                box->size = {boxThickness, length, boxHeight};
                break;
            case RingPlane::XZ:
                box->size = {boxThickness, boxHeight, length};
                break;
            case RingPlane::YZ:
                box->size = {boxHeight, boxThickness, length};
                break;
            }
            collider = box;
        }
        collider->sharedMaterial = physicMaterial;
        go->layer = gameObject()->layer;
        // Parenting comes before the local position, rotation and scale, which are therefore set
        // relative to the new parent. positionOffset is likewise in the parent's space, not the
        // world's.
        go->transform()->SetParent(parent, true);
        go->transform()->SetLocalPosition(points[std::size_t(i)] + positionOffset);
        float g = startingAngle + 360.0f / float(divisionCount) * float(i);
        switch (ringPlane) {
        case RingPlane::XY:
            go->transform()->SetLocalEulerAngles({0, 0, g});
            break;
        case RingPlane::XZ:
            go->transform()->SetLocalEulerAngles({0, g, 0});
            break;
        case RingPlane::YZ:
            go->transform()->SetLocalEulerAngles({g, 0, 0});
            break;
        }
        go->transform()->SetLocalScale(Engine::Vector3::one());
        // Segments are found again only through this list; one left out would survive the next
        // rebuild.
        colliders.emplace_back(collider);
    }
}

// --- OrvColliderChild ------------------------------------------------------------------------------

void OrvColliderChild::OnCollisionEnter(const Engine::Collision& collision) {
    Engine::Physics::SendCollision(colliderParent.Get(), Engine::Physics::OnCollisionEnter, collision);
}
void OrvColliderChild::OnCollisionStay(const Engine::Collision& collision) {
    Engine::Physics::SendCollision(colliderParent.Get(), Engine::Physics::OnCollisionStay, collision);
}
void OrvColliderChild::OnTriggerEnter(Engine::Collider* other) {
    Engine::Physics::SendTrigger(colliderParent.Get(), Engine::Physics::OnTriggerEnter, other);
}
void OrvColliderChild::OnTriggerStay(Engine::Collider* other) {
    Engine::Physics::SendTrigger(colliderParent.Get(), Engine::Physics::OnTriggerStay, other);
}
void OrvColliderChild::OnTriggerExit(Engine::Collider* other) {
    Engine::Physics::SendTrigger(colliderParent.Get(), Engine::Physics::OnTriggerExit, other);
}
void OrvColliderChild::CollisionExit(const Engine::Collision& collision) {
    Engine::Physics::SendCollision(colliderParent.Get(), Engine::Physics::OnCollisionExit, collision);
}

// If A forwards to B and B to C, the result for A is C. A forwarder with no colliderParent set
// ends the chain at its own object. In a cycle the result is whichever object the last allowed
// step reached.
Engine::GameObject* OrvColliderChild::FindColliderRoot(Engine::GameObject* colliderObj) {
    Engine::GameObject* current = colliderObj;
    // The links form chains; the step limit only keeps a mistaken cycle from hanging the game.
    for (int steps = 0; current && steps < 1024; ++steps) {
        auto* child = current->GetComponent<OrvColliderChild>();
        if (!child || !child->colliderParent) {
            break;
        }
        current = child->colliderParent.Get();
    }
    return current;
}

} // namespace OrvCore
