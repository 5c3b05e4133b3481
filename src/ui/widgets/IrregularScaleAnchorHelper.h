// Keeps an element's margins proportional to its parent's size. While authored (isEditMode) it
// records the parent's size and the current offsets; in play it scales the recorded offsets by how
// much the parent has grown or shrunk since.
#pragma once
#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/ui/RectTransform.h"

class IrregularScaleAnchorHelper : public Engine::Behaviour {
public:
    bool isEditMode = true;
    // The lower offset's x and y, and the upper offset's x and y, as recorded.
    float initialLeft = 0.0f;
    float initialTop = 0.0f;
    float initialRight = 0.0f;
    float initialBottom = 0.0f;
    // Found on the own and the parent object when not set.
    Engine::Ref<Engine::RectTransform> myRect;
    Engine::Ref<Engine::RectTransform> parentRect;
    Engine::Vector2 initalParentSize;

    // Records the parent's size and the current offsets.
    void SetInitalValues();

    void Start() override;
    void Update() override;

private:
    bool FindRects();
};
