/*
 * Turns a list of bone names into references to a model's transforms, and back into names. Binding
 * finds the top of the model's skeleton, flattens everything from there down into one list in
 * hierarchy order, and looks each name up in that list. The names asked for are kept even when
 * binding fails, so the mesh can still tell what to bind it by later.
 */
#include "engine/components/SkinnedMesh.h"

#include <functional>

#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"

namespace Engine {

namespace {
// Depth first: a child is tested before its own subtree, and that subtree before the next sibling.
// The root itself is not tested, so a model that is itself named "Puppet" does not count.
Transform* FindPuppet(Transform& root) {
    for (int i = 0; i < root.childCount(); ++i) {
        Transform* child = root.GetChild(i);
        if (child->gameObject()->name == "Puppet") {
            return child;
        }
        if (Transform* found = FindPuppet(*child)) {
            return found;
        }
    }
    return nullptr;
}

void Collect(Transform& t, std::vector<Transform*>& out) {
    out.push_back(&t);
    for (int i = 0; i < t.childCount(); ++i) {
        Collect(*t.GetChild(i), out);
    }
}
} // namespace

std::vector<std::string> SkinnedMesh::BoneNames() const {
    std::vector<std::string> names;
    names.reserve(bones.size());
    for (const Ref<Transform>& bone : bones) {
        const Transform* t = bone.Get();
        names.push_back(t ? t->gameObject()->name : std::string());
    }
    return names;
}

std::vector<std::string> SkinnedMesh::BindingNames() const {
    std::vector<std::string> names;
    names.reserve(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Transform* t = bones[i].Get();
        names.push_back(t                                ? t->gameObject()->name
                        : i < declaredBoneNames.size() ? declaredBoneNames[i]
                                                         : std::string());
    }
    return names;
}

bool SkinnedMesh::BindBonesByName(const std::vector<std::string>& boneNames, Transform& model) {
    const std::string modelName = model.gameObject()->name;
    declaredBoneNames = boneNames;
    // Sized up front so that entry i stays the mesh's bone i when some names are not found. The
    // old bones are dropped before the search, so a failure keeps none of them.
    bones.assign(boneNames.size(), Ref<Transform>());
    Transform* puppet = FindPuppet(model);
    if (!puppet) {
        Debug::LogError("DATA ERROR: model " + modelName + " has no Puppet skeleton; " +
                            gameObject()->name + " follows no bones",
                        this);
        return false;
    }
    std::vector<Transform*> skeleton;
    Collect(*puppet, skeleton);
    for (std::size_t i = 0; i < boneNames.size(); ++i) {
        for (Transform* t : skeleton) {
            if (t->gameObject()->name == boneNames[i]) {
                bones[i] = t;
                break;
            }
        }
        if (!bones[i].Get()) {
            Debug::LogError("DATA ERROR: skeleton of " + modelName + " has no bone " + boneNames[i] +
                                " for " + gameObject()->name,
                            this);
        }
    }
    // Missing bones are only logged; a skeleton was found, so the answer is still true.
    return true;
}

} // namespace Engine
