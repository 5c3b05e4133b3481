/*
 * Hangs copies of part templates below the rig's transform and tracks them in parts_ by Ref, which
 * parts() filters down to those that still exist.
 */
#include "engine/components/Cloth.h"

#include <algorithm>

#include "engine/components/SkinnedMesh.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"

namespace Engine {

GameObject* ClothRig::Attach(const GameObject* partTemplate) {
    if (!partTemplate) {
        return nullptr;
    }
    GameObject* copy = Instantiate(partTemplate, transform());
    copy->SetActive(true);
    if (!copy->GetComponent<ClothPart>()) {
        copy->AddComponent<ClothPart>();
    }
    // Inactive children are included, so a mesh switched on later is already bound to this rig's
    // bones.
    for (SkinnedMesh* mesh : copy->GetComponentsInChildren<SkinnedMesh>(true)) {
        mesh->BindBonesByName(mesh->BindingNames(), *transform());
    }
    parts_.emplace_back(copy);
    return copy;
}

bool ClothRig::Detach(GameObject* part) {
    const auto it = std::find_if(parts_.begin(), parts_.end(), [part](const Ref<GameObject>& p) { return p.Get() == part; });
    // A null part could match an entry whose object is gone, so it is turned away whatever the
    // search found.
    if (!part || it == parts_.end()) {
        return false;
    }
    parts_.erase(it);
    Object::Destroy(part);
    return true;
}

std::vector<GameObject*> ClothRig::parts() const {
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& part : parts_) {
        if (GameObject* p = part.Get()) {
            out.push_back(p);
        }
    }
    return out;
}

} // namespace Engine
