// Collision queries over the colliders of the loaded scenes, and the trigger pass. There is no
// simulation: motion is the game's own code, which asks these questions of the scene.
//
// Every query gives the same answer on every run, and the answer a test of every collider would
// give (Physics::Reference below is that test, kept for comparison). The queries look only at
// colliders near the question: still boxes and spheres sit in a grid over the ground plane, the
// others are tested one by one; each collider's world shape is read once and kept until its
// transform's world pose changes or its shape data (centre, size, radius) is found changed. A
// move of a transform is seen at once; a change of shape data alone when the shape as last read
// meets a question, and otherwise within 16 frames (shape data is set up as a collider is made,
// and very seldom changed after it has been queried).
// - A collider takes part while it is enabled, its object is active in the hierarchy and not a
//   template, and no destroy of it (or its object or an ancestor) has been asked for; a destroyed
//   object leaves the queries at once, not at the end of the frame.
// - Shapes: oriented boxes (BoxCollider), spheres (SphereCollider), infinite ground planes and
//   triangle lists (below). Capsules and mesh colliders are data only and are never hit.
// - A layer mask selects colliders by their object's layer; triggers are included or ignored as
//   the caller says.
// - A query that starts inside a shape does not hit that shape with a ray; overlaps include
//   shapes that only touch.
// - Hits come nearest first (a ray's distance along it; an overlap's distance from the query's
//   centre to the collider's nearest point, 0 inside), ties in creation order of the colliders.
//
// The trigger pass runs once at the start of every frame, before input and the fixed steps, over
// the poses the previous frame left. A body is a Rigidbody or a PhysicsBody (on a collider's
// object or an ancestor). A trigger contact is a trigger collider and another collider that
// overlap, where at least one of them belongs to a body and they do not belong to the same one;
// two triggers form one contact. The pass raises, in this order (Physics.h's messages):
// 1. OnTriggerExit for each trigger contact of the last pass that is gone now, while both its
//    colliders still exist (one switched off, deactivated or moved away has left; a destroyed one
//    is told nothing);
// 2. OnTriggerEnter for each trigger contact that exists now and did not at the last pass;
//    each first on the trigger's object with the other collider, then on the other's object with
//    the trigger, in creation order of the trigger, then of the other collider;
// 3. for each solid contact, OnCollisionEnter at its first pass and OnCollisionStay at each pass
//    after while it goes on, in creation order of the body's collider, then of the other: first
//    on the body's collider's object, then on the other's. A solid contact is an enabled,
//    non-kinematic PhysicsBody's non-trigger collider overlapping a non-trigger collider of no
//    same body (a body that moves itself touching something solid). Nothing pushes them apart:
//    the contact is only reported, and its end raises nothing.
// A contact whose collider a handler has switched off or destroyed in the meantime is not raised.
#pragma once
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/components/Physics.h"

namespace Engine {

// Marks a moving body: colliders on its object and below it take part in trigger contacts.
// Nothing is simulated; a kinematic body is moved by code.
class Rigidbody : public Component {
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;
    bool isKinematic = true;
    // Holds the body's rotation: a step that turns bodies must leave a frozen one's rotation as
    // it is (nothing here turns one yet; the flag is what code that holds a pose sets).
    bool freezeRotation = false;
};

// An infinite ground plane through the object's position, facing the object's up; everything
// below it is inside.
class PlaneCollider : public Collider {
public:
    // An unbounded box: the plane has no extent.
    Bounds bounds() const override;
};

// Triangles in the object's local space, three vertex indices each (ramps and other ground).
// A ray hits either face; the normal it reports faces the ray's origin.
class TriangleListCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    Bounds bounds() const override;
};

struct RayHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
};

enum class TriggerFilter { Ignore, Include };

namespace Physics {

inline constexpr int kAllLayers = -1;
inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// The nearest hit of a ray from origin along direction (normalised here) within maxDistance
// (infinity allowed). False, with hit cleared, when nothing is hit or the direction is zero.
bool CastRay(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, TriggerFilter triggers,
             RayHit& hit);

// The hit of a ray on one collider alone, whatever its layer, within maxDistance; false, with hit
// cleared, when it misses, is switched off or the direction is zero.
bool CastRayAt(const Collider& collider, Vector3 origin, Vector3 direction, float maxDistance, RayHit& hit);

// The colliders touching an oriented box (half its size along each of its axes) or a sphere,
// nearest first, written into results; the count written. More than results can hold: the
// nearest that fit. Nothing is allocated per query.
int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
               TriggerFilter triggers, std::span<Collider*> results);
int OverlapSphere(Vector3 center, float radius, int layerMask, TriggerFilter triggers,
                  std::span<Collider*> results);

// The trigger pass of the current runtime. The runtime runs it at the start of every frame once
// a collider has been made; a test may run it by hand.
void RunTriggerPass();

// The same questions answered by testing every collider, its shape read anew: the form the
// queries above must agree with, for tests.
namespace Reference {
bool CastRay(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, TriggerFilter triggers,
             RayHit& hit);
int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
               TriggerFilter triggers, std::span<Collider*> results);
int OverlapSphere(Vector3 center, float radius, int layerMask, TriggerFilter triggers,
                  std::span<Collider*> results);
// The trigger contacts now, (trigger, other), in the order the trigger pass raises them.
std::vector<std::pair<Collider*, Collider*>> TriggerContacts();
} // namespace Reference

namespace detail {
// The collider's world bounds as compute gives them, kept while its shape as the queries read it
// still holds (its transform has not moved, its data has not changed).
Bounds KeptBounds(const Collider* collider, Bounds (*compute)(const Collider&));
// The trigger contacts now as the trigger pass finds them, in the order it raises them.
std::vector<std::pair<Collider*, Collider*>> TriggerContacts();
// The colliders' and bodies' own registration (Collider's and Rigidbody's constructors).
std::uint64_t AddCollider(Collider* collider);
void RemoveCollider(Collider* collider);
void AddBody(Component* body);
void RemoveBody(Component* body);
} // namespace detail

} // namespace Physics

} // namespace Engine
