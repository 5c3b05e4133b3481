/*
 * Builds one skinned mesh out of several and remembers enough to reverse it. A merge gathers its
 * sources, may refuse them, groups them by material, and only then creates the new child and
 * switches the sources off, so a refusal leaves the scene as it was. The reference to the merged
 * mesh doubles as the mark that a merge is in effect, which is why a second merge needs an Undo
 * first while that mesh lives.
 */
#include "engine/components/SkinnedMeshMerger.h"

#include <algorithm>

#include "engine/components/SkinnedMesh.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"

namespace Engine {

namespace {
template <class T> bool Holds(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.Get() == item; });
}
} // namespace

SkinnedMesh* SkinnedMeshMerger::result() const { return result_.Get(); }

int SkinnedMeshMerger::triangleIndexCount() const {
    const SkinnedMesh* mesh = result_.Get();
    return mesh && mesh->sharedMesh ? int(mesh->sharedMesh->triangles.size()) : 0;
}

int SkinnedMeshMerger::subMeshCount() const {
    const SkinnedMesh* mesh = result_.Get();
    return mesh && mesh->sharedMesh ? mesh->sharedMesh->subMeshCount : 0;
}

bool SkinnedMeshMerger::Merge() {
    GameObject* owner = gameObject();
    if (merged()) {
        Debug::LogError("SkinnedMeshMerger " + mergeName + " on " + owner->name + " has already merged", this);
        return false;
    }
    // The merged meshes of every merger on the object stay what they are.
    std::vector<const SkinnedMesh*> results;
    // A merged mesh is made below this same object, so without this list the search that follows
    // would take another merger's result for a source.
    for (SkinnedMeshMerger* other : owner->GetComponents<SkinnedMeshMerger>()) {
        if (other->result()) {
            results.push_back(other->result());
        }
    }
    std::vector<SkinnedMesh*> sources;
    for (SkinnedMesh* mesh : owner->GetComponentsInChildren<SkinnedMesh>(false)) {
        // A mesh on the merger's own object cannot be switched off without hiding the merge.
        if (!mesh->enabled() || !mesh->sharedMesh || mesh->gameObject() == owner ||
            std::find(results.begin(), results.end(), mesh) != results.end() ||
            Holds(leaveOut, mesh->gameObject())) {
            continue;
        }
        sources.push_back(mesh);
    }
    if (sources.empty()) {
        if (logToConsole) {
            Debug::Log("SkinnedMeshMerger " + mergeName + " on " + owner->name + ": nothing to merge", this);
        }
        return false;
    }
    if (!allowDifferentRootBones) {
        // Each source is held against the first, so sources that all lack a root bone agree, while
        // a mix of one with and one without is refused.
        for (const SkinnedMesh* mesh : sources) {
            if (mesh->rootBone.Get() != sources.front()->rootBone.Get()) {
                Debug::LogError("SkinnedMeshMerger " + mergeName + " on " + owner->name + ": " +
                                    mesh->gameObject()->name + " follows another root bone; not merged",
                                this);
                return false;
            }
        }
    }

    // Parts by material, in the order first met.
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::vector<SkinnedMesh*>> parts;
    for (SkinnedMesh* mesh : sources) {
        const std::shared_ptr<Material> material = mesh->sharedMaterial();
        // When materials are not kept apart the index stays 0, which equals the list's size only
        // while the list is empty: one part is made, with the first source's material. Otherwise a
        // material not met before gives the index just past the end and opens a new part. Sources
        // with materials A, B, A get the indices 0, 1, 0, so there are two parts and the first
        // holds sources one and three.
        std::size_t part = 0;
        if (meshPerMaterial) {
            part = std::size_t(std::find(materials.begin(), materials.end(), material) - materials.begin());
        }
        if (part == materials.size()) {
            materials.push_back(material);
            parts.emplace_back();
        }
        parts[part].push_back(mesh);
    }

    std::vector<CombineInstance> ordered;
    std::vector<Ref<Transform>> bones;
    // Goes by part, not by source: with materials A, B, A the third source's triangles and bones
    // come before the second's. Absent bones are passed over, and a bone shared by several sources
    // is listed once.
    for (const auto& part : parts) {
        for (SkinnedMesh* mesh : part) {
            ordered.push_back({mesh->sharedMesh, nullptr});
            for (const Ref<Transform>& bone : mesh->bones) {
                if (bone.Get() && !Holds(bones, bone.Get())) {
                    bones.push_back(bone);
                }
            }
        }
    }
    auto mesh = Mesh::Create(mergeName);
    mesh->CombineMeshes(ordered);
    // One part for each entry in the materials given to the renderer below, so part i is meant for
    // material i.
    mesh->subMeshCount = int(parts.size());

    GameObject* object = GameObject::Create(mergeName);
    object->layer = owner->layer;
    object->transform()->SetParent(owner->transform(), false);
    auto* merged = object->AddComponent<SkinnedMesh>();
    merged->sharedMesh = mesh;
    merged->sharedMaterials = materials;
    merged->bones = std::move(bones);
    merged->rootBone = sources.front()->rootBone;
    // Read from the component, as the local list was moved from.
    resultIsStatic_ = merged->bones.empty();
    result_ = merged;

    for (SkinnedMesh* source : sources) {
        GameObject* go = source->gameObject();
        // An object carrying two source meshes is listed once.
        if (!Holds(switchedOff_, go)) {
            switchedOff_.emplace_back(go);
        }
    }
    for (const Ref<GameObject>& go : switchedOff_) {
        go.Get()->SetActive(false);
    }
    if (logToConsole) {
        Debug::Log("SkinnedMeshMerger " + mergeName + " on " + owner->name + ": merged " +
                       std::to_string(sources.size()) + " meshes into " + std::to_string(parts.size()) +
                       " parts",
                   this);
    }
    return true;
}

void SkinnedMeshMerger::Undo() {
    for (const Ref<GameObject>& go : switchedOff_) {
        // A source object destroyed since the merge gives null here and is skipped.
        if (GameObject* live = go.Get()) {
            live->SetActive(true);
        }
    }
    switchedOff_.clear();
    if (SkinnedMesh* mesh = result_.Get()) {
        Object::Destroy(mesh->gameObject());
    }
    // Cleared by hand so that merged() turns false at once, whenever the destroyed object really
    // goes.
    result_ = nullptr;
    resultIsStatic_ = false;
}

} // namespace Engine
