// A mesh bent by a skeleton, as data: the bones it follows in the mesh's bone order, its root
// bone and mesh, and this renderer's own copies of its shared materials, made on first ask.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/components/Render.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"

namespace Engine {

class SkinnedMesh : public Renderer {
public:
    SkinnedMesh() = default;
    // A copy follows the same bones and shares the materials; it makes its own copies when asked.
    SkinnedMesh(const SkinnedMesh& other)
        : Renderer(other), bones(other.bones), declaredBoneNames(other.declaredBoneNames), rootBone(other.rootBone),
          sharedMesh(other.sharedMesh) {}

    std::vector<Ref<Transform>> bones;
    // The bone names the mesh was made with, for bones not bound to a skeleton (a part kept apart
    // from the model it will dress).
    std::vector<std::string> declaredBoneNames;
    Ref<Transform> rootBone;
    std::shared_ptr<Mesh> sharedMesh;

    // The names of the bones in order ("" for an absent bone).
    std::vector<std::string> BoneNames() const;
    // The names to bind the mesh by: a bound bone's name, else its declared name, else "".
    std::vector<std::string> BindingNames() const;
    // Follows the skeleton of `model` instead: the first object named "Puppet" below the model
    // (inactive ones included, in hierarchy order) and everything below it. Each name gets the
    // first of those transforms with that name; a name with none stays absent and is logged as a
    // data error. Without a "Puppet" every bone is absent, that is logged, and the answer is
    // false.
    bool BindBonesByName(const std::vector<std::string>& boneNames, Transform& model);
};

} // namespace Engine
