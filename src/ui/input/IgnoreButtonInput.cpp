#include "ui/input/IgnoreButtonInput.h"

#include "engine/objects/GameObject.h"
#include "tutorial/TutorialController.h"

using namespace Engine;

bool IgnoreButtonInput::IsRaycastLocationValid(Vector2, const Camera*) const {
    if (Dragging) {
        return false;
    }
    if (!Lock) {
        return true;
    }
    return TutorialController::canSkipByClickingNonTargetObject();
}

void IgnoreButtonInput::OnPointerClick(PointerEventData&) {
    // A locked object only receives a touch while the step is skippable.
    if (Lock) {
        TutorialController::OnLockedIgnoreButtonInputPointerClick();
    }
}

bool IgnoreButtonInput::HandOver(PointerEventData& eventData) {
    if (Lock) {
        return false;
    }
    Transform* parent = transform()->parent();
    GameObject* above = parent ? ExecuteEvents::GetEventHandler<IDragHandler>(parent->gameObject()) : nullptr;
    // The event system sends the rest of the drag to pointerDrag; with the press on another
    // object than the drag, the drag also cancels the press (no click after a scroll).
    eventData.pointerDrag.Reset(above);
    return true;
}

void IgnoreButtonInput::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (HandOver(eventData)) {
        ExecuteEvents::Execute(eventData.pointerDrag.Get(), eventData,
                               &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
}

void IgnoreButtonInput::OnBeginDrag(PointerEventData& eventData) {
    // Unblocked after the press: the drag goes where it would have gone without a blocker.
    if (HandOver(eventData)) {
        ExecuteEvents::Execute(eventData.pointerDrag.Get(), eventData, &IBeginDragHandler::OnBeginDrag);
        return;
    }
    Dragging = true;
    eventData.Use();
}

void IgnoreButtonInput::OnDrag(PointerEventData& eventData) {
    eventData.Use();
}

void IgnoreButtonInput::OnEndDrag(PointerEventData& eventData) {
    eventData.Use();
    Dragging = false;
}
