/*
 * Registers colliders with the physics code for as long as they live, works out each shape's world
 * box, and delivers collision and trigger messages to game objects.
 */
#include "engine/components/Physics.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/components/Render.h"

namespace Engine {

Collider::Collider() : creationOrder_(Physics::detail::AddCollider(this)) {}

// A copy registers itself and takes its own creation order instead of sharing the other's.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), sharedMaterial(other.sharedMaterial),
      enabled_(other.enabled_), creationOrder_(Physics::detail::AddCollider(this)) {}

Collider::~Collider() {
    Physics::detail::RemoveCollider(this);
}

// A box of no size at the object's position, which MeshCollider falls back on when it has no mesh.
Bounds Collider::bounds() const {
    return Bounds(transform()->position(), Vector3::zero());
}

Bounds BoxCollider::bounds() const {
    // Kept by the collision queries while the box neither moved nor changed since they read it.
    return Physics::detail::KeptBounds(this, [](const Collider& c) {
        const auto& box = static_cast<const BoxCollider&>(c);
        return box.transform()->TransformBounds(Bounds(box.center, box.size));
    });
}

Bounds SphereCollider::bounds() const {
    return transform()->TransformBounds(Bounds(center, Vector3::one() * (radius * 2)));
}

Bounds CapsuleCollider::bounds() const {
    float across = radius * 2;
    // The height includes the round ends, so the box is never shorter than the diameter: radius
    // 0.5 with height 2 gives 1 by 2 by 1 along y, with height 0.2 a cube of side 1.
    float along = std::max(height, across);
    Vector3 size{across, across, across};
    (direction == 0 ? size.x : direction == 2 ? size.z : size.y) = along;
    return transform()->TransformBounds(Bounds(center, size));
}

Bounds MeshCollider::bounds() const {
    return sharedMesh ? transform()->TransformBounds(sharedMesh->bounds) : Collider::bounds();
}

} // namespace Engine

namespace Engine::Physics {

// The payload holds a copy of the Collision, so a receiver must unpack exactly that type.
void SendCollision(GameObject* target, std::string_view message, const Collision& collision) {
    if (target) {
        target->SendMessage(message, std::any(collision));
    }
}

// The payload holds a Collider*, so a receiver must unpack that type and not a pointer to the
// derived collider.
void SendTrigger(GameObject* target, std::string_view message, Collider* other) {
    if (target) {
        target->SendMessage(message, std::any(other));
    }
}

} // namespace Engine::Physics
