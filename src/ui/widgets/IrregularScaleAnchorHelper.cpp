/*
 * Works from a recorded baseline: outside play Update keeps renewing it, and in play it computes
 * both offsets from that baseline rather than from the current ones, so the scaling does not build
 * up from frame to frame. Both paths need the two rects and give up without them.
 */
#include "ui/widgets/IrregularScaleAnchorHelper.h"

#include "engine/platform/Application.h"
#include "engine/objects/Transform.h"

bool IrregularScaleAnchorHelper::FindRects() {
    if (!myRect) {
        myRect.Reset(dynamic_cast<Engine::RectTransform*>(transform()));
    }
    if (!parentRect) {
        parentRect.Reset(dynamic_cast<Engine::RectTransform*>(transform()->parent()));
    }
    return myRect && parentRect;
}

void IrregularScaleAnchorHelper::SetInitalValues() {
    if (!FindRects()) {
        return;
    }
    initalParentSize = parentRect->rect().size();
    Engine::Vector2 lower = myRect->offsetMin(), upper = myRect->offsetMax();
    initialLeft = lower.x;
    initialTop = lower.y;
    initialRight = upper.x;
    initialBottom = upper.y;
}

void IrregularScaleAnchorHelper::Start() {
    if (Engine::Application::isPlaying()) {
        isEditMode = false;
    }
}

void IrregularScaleAnchorHelper::Update() {
    if (isEditMode) {
        if (!Engine::Application::isPlaying()) {
            SetInitalValues();
        }
        return;
    }
    // A recorded parent size of 0 gives no usable proportion.
    if (!FindRects() || initalParentSize.x == 0.0f || initalParentSize.y == 0.0f) {
        return;
    }
    Engine::Vector2 size = parentRect->rect().size();
    // Each axis scales on its own: a parent recorded 200 wide and now 300 gives sx 1.5, so a left
    // offset of 10 becomes 15 and a right one of -20 becomes -30.
    float sx = size.x / initalParentSize.x, sy = size.y / initalParentSize.y;
    myRect->SetOffsetMin({sx * initialLeft, sy * initialTop});
    myRect->SetOffsetMax({sx * initialRight, sy * initialBottom});
}
