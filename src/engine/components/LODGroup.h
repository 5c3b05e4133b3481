// Level-of-detail groups as data: levels, each shown while the group's height on screen (as a
// fraction of the screen height) is at least its transition height, each listing its renderers.
// Nothing switches renderers here; scene code asks which level applies.
#pragma once
#include <vector>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/components/Render.h"

namespace Engine {

struct LOD {
    // 0..1 of the screen height.
    float screenRelativeTransitionHeight = 0.0f;
    std::vector<Ref<Renderer>> renderers;
};

class LODGroup : public Component {
public:
    const std::vector<LOD>& GetLODs() const { return lods_; }
    void SetLODs(std::vector<LOD> lods) { lods_ = std::move(lods); }
    int lodCount() const { return int(lods_.size()); }
    // Fits the group around the world boxes of its levels' renderers that still exist: the
    // reference point is the box's centre in the object's space and the size its largest side.
    // A group without renderers keeps its size and point.
    void RecalculateBounds();
    // The group's size in object space and the point distances are measured from.
    float size = 1.0f;
    Vector3 localReferencePoint;

private:
    std::vector<LOD> lods_;
};

} // namespace Engine
