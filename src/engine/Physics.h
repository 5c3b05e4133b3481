// Colliders as data: shapes, trigger flags and materials that scenes set up. There is no
// simulation; contacts are reported to an object's components by message name (see Methods.h),
// by whatever detects them: the collision queries and the per-frame trigger pass of
// PhysicsQueries.h, or tests that raise them directly.
#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class GameObject;
class Mesh;

struct PhysicMaterial {
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
};

class Collider : public Component {
public:
    // Every collider is known to the collision queries from its creation to its end.
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    // Colliders are numbered as they are made (copies too); queries break ties by this number.
    std::uint64_t creationOrder() const { return creationOrder_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool isTrigger = false;
    std::shared_ptr<PhysicMaterial> sharedMaterial;
    // The world-space box around the shape, enabled or not.
    virtual Bounds bounds() const;

private:
    bool enabled_ = true;
    std::uint64_t creationOrder_ = 0;
};

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};
    Bounds bounds() const override;
};

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    Bounds bounds() const override;
};

class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    // The local axis the capsule lies along: 0 x, 1 y, 2 z.
    int direction = 1;
    Bounds bounds() const override;
};

class MeshCollider : public Collider {
public:
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;
    Bounds bounds() const override;
};

// What a collision notification carries.
struct Collision {
    Collider* collider = nullptr; // the other collider
    GameObject* gameObject = nullptr;
    Vector3 relativeVelocity;
};

namespace Physics {
// The contact notifications' message names. Collisions carry a Collision, triggers the other
// Collider*.
inline constexpr std::string_view OnCollisionEnter = "OnCollisionEnter";
inline constexpr std::string_view OnCollisionStay = "OnCollisionStay";
inline constexpr std::string_view OnCollisionExit = "OnCollisionExit";
inline constexpr std::string_view OnTriggerEnter = "OnTriggerEnter";
inline constexpr std::string_view OnTriggerStay = "OnTriggerStay";
inline constexpr std::string_view OnTriggerExit = "OnTriggerExit";

// Reports a contact to every component of the object.
void SendCollision(GameObject* target, std::string_view message, const Collision& collision);
void SendTrigger(GameObject* target, std::string_view message, Collider* other);
} // namespace Physics

} // namespace Engine
