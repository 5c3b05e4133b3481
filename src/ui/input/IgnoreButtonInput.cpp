#include "ui/input/IgnoreButtonInput.h"

#include <utility>

#include "engine/objects/GameObject.h"

using namespace Engine;

namespace {
std::function<bool()>& CanSkip() {
    static std::function<bool()> canSkip;
    return canSkip;
}
std::function<void()>& OnLockedTouch() {
    static std::function<void()> onLockedTouch;
    return onLockedTouch;
}
std::vector<IgnoreButtonInput*>& Listed() {
    static std::vector<IgnoreButtonInput*> listed;
    return listed;
}
} // namespace

IgnoreButtonInput::IgnoreButtonInput() {
    Join();
}

IgnoreButtonInput::IgnoreButtonInput(const IgnoreButtonInput& other)
    : Behaviour(other), ICanvasRaycastFilter(other), IPointerClickHandler(other),
      IInitializePotentialDragHandler(other), IBeginDragHandler(other), IDragHandler(other),
      IEndDragHandler(other), Lock(other.Lock), Dragging(other.Dragging) {
    Join();
}

IgnoreButtonInput::~IgnoreButtonInput() {
    // The last one takes this one's place.
    auto& listed = Listed();
    listed[listed_] = listed.back();
    listed[listed_]->listed_ = listed_;
    listed.pop_back();
}

void IgnoreButtonInput::Join() {
    listed_ = Listed().size();
    Listed().push_back(this);
}

const std::vector<IgnoreButtonInput*>& IgnoreButtonInput::All() {
    return Listed();
}

void IgnoreButtonInput::SetTutorialHooks(std::function<bool()> canSkipByTouchingOutside,
                                         std::function<void()> onLockedTouch) {
    CanSkip() = std::move(canSkipByTouchingOutside);
    OnLockedTouch() = std::move(onLockedTouch);
}

bool IgnoreButtonInput::IsRaycastLocationValid(Vector2, const Camera*) const {
    if (Dragging) {
        return false;
    }
    if (!Lock) {
        return true;
    }
    const std::function<bool()>& canSkip = CanSkip();
    return canSkip && canSkip();
}

void IgnoreButtonInput::OnPointerClick(PointerEventData&) {
    // A locked object only receives a touch while the step is skippable.
    if (Lock) {
        if (const std::function<void()>& report = OnLockedTouch()) {
            report();
        }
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
