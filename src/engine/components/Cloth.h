// Cloth simulation of a mesh, as data: whether it runs (enabled) and how often the motion of its
// transform was cleared, so that a switched-on cloth does not swing from where the model was.
#pragma once
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {

class GameObject;

class Cloth : public Behaviour {
public:
    // Far from the camera the cloth stops, fading out over fadeDistance.
    bool distanceCulling = false;
    float cullDistance = 0;
    float cullFadeDistance = 0;
    Vector3 cullCameraPosition;
    // How much the simulation shows against the skinned pose (0..1).
    float blendWeight = 1;
    // Restarts the simulation from the current pose.
    void ResetFromPose() { ++resets_; }
    int resets() const { return resets_; }

    // The mesh's current shape in the cloth's local space (the stand-in keeps what it is given) and
    // the sphere pairs it reacts to; a pair of one sphere has it twice.
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    struct SpherePair {
        Ref<Component> first;
        Ref<Component> second;
    };
    std::vector<SpherePair> sphereColliders;

    void ClearTransformMotion() { ++transformMotionClears_; }
    int transformMotionClears() const { return transformMotionClears_; }

private:
    int transformMotionClears_ = 0;
    int resets_ = 0;
};

// What bends a cloth mesh from the simulated points; data only.
class ClothDeformer : public Behaviour {};

// Marks a template (or its copy on a model) as a cloth part a rig can hang on a model.
class ClothPart : public Behaviour {};

// The rig a model's cloth parts hang on. Nothing is simulated: attaching a part puts the rig's own
// copy of the part template below the rig's object, its skinned meshes following the model's
// skeleton by bone name; the template itself is left as it is.
class ClothRig : public Behaviour {
public:
    // The copy made; none without a template.
    GameObject* Attach(const GameObject* partTemplate);
    // Destroys the copy when it is one of this rig's parts; false otherwise.
    bool Detach(GameObject* part);
    // The parts attached and not detached, in attach order.
    std::vector<GameObject*> parts() const;

private:
    std::vector<Ref<GameObject>> parts_;
};

} // namespace Engine
