/*
 * Computes a group's reference point and size from one world box grown over the renderers of all
 * its levels.
 */
#include "engine/components/LODGroup.h"

#include <algorithm>

#include "engine/objects/Transform.h"

namespace Engine {

void LODGroup::RecalculateBounds() {
    bool any = false;
    Bounds box;
    for (const LOD& lod : lods_) {
        for (const Ref<Renderer>& ref : lod.renderers) {
            const Renderer* renderer = ref.Get();
            if (!renderer) {
                continue;
            }
            // The first renderer's box replaces the default one, which would otherwise be included
            // in the result.
            if (!any) {
                box = renderer->bounds();
                any = true;
            } else {
                box.Encapsulate(renderer->bounds());
            }
        }
    }
    if (!any) {
        return;
    }
    localReferencePoint = transform()->InverseTransformPoint(box.center);
    const Vector3 side = box.size();
    // Sides of 2, 5 and 1 give a size of 5.
    size = std::max({side.x, side.y, side.z});
}

} // namespace Engine
