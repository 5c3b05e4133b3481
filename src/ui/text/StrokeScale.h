// Scale factors for an outline copy laid behind an element, and an inert skew holder.
#pragma once
#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/ui/RectTransform.h"

namespace OrvCore {

class StrokeScale {
public:
    // One axis scaled by scale (the height with verticalBasis, else the width), the other by the
    // same absolute growth.
    static Engine::Vector2 StrokeScaleViaScale(const Engine::RectTransform* rect, float scale,
                                               bool verticalBasis);
    // Both axes grown by padding.
    static Engine::Vector2 StrokeScaleViaPadding(const Engine::RectTransform* rect, float padding);
};

// Keeps its authored skew settings; it changes nothing while the game runs.
class SkewHelper : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> Skewer;
    Engine::Ref<Engine::Transform> Skewee;
    bool useSkewer = false;
    bool lastKnownUseSkew = false;
    float SkewValue = 0.0f;
    float lastKnownSkewValue = 0.0f;
    bool clearRefrences = false;
    Engine::Vector3 initialScale{1.0f, 1.0f, 1.0f};
};

} // namespace OrvCore
