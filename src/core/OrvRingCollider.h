// Helpers for physics set-ups in scenes: a ring of box or capsule colliders built as child
// objects, a forwarder of contact notifications to another object, and two editor markers.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"
#include "engine/components/Physics.h"

namespace OrvCore {

class OrvRingCollider : public Engine::Behaviour {
public:
    enum class PrimitiveType { Box = 0, Capsule = 1 };
    enum class RingPlane { XY = 0, XZ = 1, YZ = 2 };

    PrimitiveType primitiveType = PrimitiveType::Box;
    Engine::Ref<Engine::Transform> colliderParent; // none: this object
    float ringRadius = 1.0f;
    int divisionCount = 16;
    // 0 .. divisionCount - 1 makes an arc of that many segments; any other value a full ring.
    int maxDivisions = -1;
    float startingAngle = 0.0f; // degrees
    float overlapAmount = 0.0f;
    Engine::Vector3 positionOffset;
    RingPlane ringPlane = RingPlane::XZ;
    std::shared_ptr<Engine::PhysicMaterial> physicMaterial;
    std::string colliderNamePrefix = "RingCollider";
    float boxThickness = 0.1f;
    float boxHeight = 0.1f;
    float capsuleRadius = 0.1f;
    std::vector<Engine::Ref<Engine::Collider>> colliders;

    // Destroys the segments of an earlier call, then builds the ring.
    void CreateColliders();
    // Destroys (at the end of the frame) every segment still there, then forgets them.
    void DestroyColliders();
    // divisionCount points in the ring's local space; only the first SegmentCount() are set.
    std::vector<Engine::Vector3> CreateRingVertices() const;

private:
    int SegmentCount() const;
    Engine::Vector3 RingPoint(int index) const;
};

// Passes its object's contact notifications on to colliderParent's components.
class OrvColliderChild : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> colliderParent;

    void OnCollisionEnter(const Engine::Collision& collision);
    void OnCollisionStay(const Engine::Collision& collision);
    void OnTriggerEnter(Engine::Collider* other);
    void OnTriggerStay(Engine::Collider* other);
    void OnTriggerExit(Engine::Collider* other);
    // Forwards the collision-ended notification when called; contact ends are not delivered to
    // this component by the engine.
    void CollisionExit(const Engine::Collision& collision);

    // Follows the forwarders from colliderObj to the last receiver (the object itself when it
    // forwards nowhere; nullptr for nullptr).
    static Engine::GameObject* FindColliderRoot(Engine::GameObject* colliderObj);
};

// Editor markers without run-time behaviour.
class PlacementPositionGizmo : public Engine::Behaviour {};
class UpdateInEditor : public Engine::Behaviour {};

} // namespace OrvCore
