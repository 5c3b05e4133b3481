/*
 * Decides whether an object takes a touch from its lock and its own drag state, and passes clicks
 * on a locked object to the tutorial controller.
 */
#include "ui/IgnoreButtonInput.h"

#include "tutorial/TutorialController.h"

using namespace Engine;

bool IgnoreButtonInput::IsRaycastLocationValid(Vector2, const Camera*) const {
    // The drag check comes before the lock, so an unlocked object is also passed over from
    // OnBeginDrag until OnEndDrag clears the flag.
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

void IgnoreButtonInput::OnBeginDrag(PointerEventData& eventData) {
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
