// Components that keep one rectangle in step with another: in size within limits (MatchRectSize),
// in width and/or height (MatchRectSizeScript), or in world position (MatchGlobalUIPositionScript).
#pragma once
#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/ui/RectTransform.h"

class MatchRectSize : public Engine::Behaviour {
public:
    // The rectangle resized; its own rectangle when not set.
    Engine::Ref<Engine::RectTransform> slaveRect;
    // The rectangle whose size is followed.
    Engine::Ref<Engine::RectTransform> masterRect;
    // Per axis, -1 means no limit.
    Engine::Vector2 minSize{-1.0f, -1.0f};
    Engine::Vector2 maxSize{-1.0f, -1.0f};
    Engine::Vector2 lastKnownSize;

    // The master size within the limits.
    Engine::Vector2 LimitSize(Engine::Vector2 size) const;

    void Start() override;
    void Update() override;
};

class MatchRectSizeScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::RectTransform> sourceTransform;
    bool matchWidth = true;
    bool matchHeight = true;

    void Update() override;
};

class MatchGlobalUIPositionScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> sourceTransform;

    void Update() override;
};
