// Merges the skinned meshes below its object into one skinned mesh, so that a dressed character
// draws as a few meshes instead of many. The merged mesh is a new child named by the merge name;
// the meshes merged into it are switched off (their objects made inactive), so they then count
// as hidden. Undo switches them on again and removes the merged mesh.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {

class GameObject;
class SkinnedMesh;

class SkinnedMeshMerger : public Behaviour {
public:
    // One part of the merged mesh per material (each with that material); otherwise one part
    // with the first source's first material.
    bool meshPerMaterial = true;
    // Whether meshes following different root bones may be merged; when not, such a merge is
    // refused.
    bool allowDifferentRootBones = false;
    // Whether the merge reports what it did to the log (refusals are logged either way).
    bool logToConsole = true;
    // The merged mesh's object name.
    std::string mergeName = "Merged";
    // Objects whose meshes stay out of the merge.
    std::vector<Ref<GameObject>> leaveOut;

    // Merges the enabled skinned meshes with a mesh on active objects below this object (not on
    // the object itself; the merged meshes of other mergers and the objects to leave out
    // excepted), in hierarchy order.
    // The merged mesh follows every bone of the sources, each once, in the order first met, and
    // the first source's root bone; its triangles keep each source's order and are grouped by
    // part. False when nothing was merged: no sources, already merged, or refused.
    bool Merge();
    // Switches the merged sources on again and destroys the merged mesh's object; nothing when
    // not merged.
    void Undo();

    bool merged() const { return result_.Get() != nullptr; }
    // The merged mesh; none before a merge or after Undo.
    SkinnedMesh* result() const;
    // Whether the merged mesh follows no bones at all (the sources had none), so that it draws
    // as a still mesh.
    bool resultIsStatic() const { return resultIsStatic_; }
    // The merged mesh's triangle indices (three per triangle) and parts; 0 when not merged.
    int triangleIndexCount() const;
    int subMeshCount() const;

private:
    Ref<SkinnedMesh> result_;
    std::vector<Ref<GameObject>> switchedOff_;
    bool resultIsStatic_ = false;
};

} // namespace Engine
