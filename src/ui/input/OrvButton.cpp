#include "ui/input/OrvButton.h"

#include "engine/util/Log.h"
#include "engine/objects/Time.h"

using namespace Engine;

void OrvButton::OnPointerDown(PointerEventData& eventData) {
    if (!allowHold) {
        return;
    }
    PointerPress = eventData.weak_from_this();
    pointerDown_ = true;
    // Every press is timed from zero: time left over from a press released away from the button
    // (which resolves no click) must not bring the next hold forward.
    holdTime_ = 0;
    isHoldRepeating = false;
    Debug::Log("OnPointerDown", this);
}

void OrvButton::OnPointerUp(PointerEventData&) {
    PointerPress.reset();
    pointerDown_ = false;
    Debug::Log("OnPointerUp", this);
}

void OrvButton::OnPointerClick(PointerEventData&) {
    PointerPress.reset();
    if (!allowDoubleTap) {
        ClearState();
        m_OnClick.Invoke();
        return;
    }
    if (!coDoubleClick.IsRunning()) {
        coDoubleClick = StartRoutine(DoubleClickWait());
        return;
    }
    ClearState();
    m_OnDoubleClick.Invoke();
}

Routine OrvButton::DoubleClickWait() {
    co_await WaitForSeconds{DoubleTapTimeRange};
    // Forget this routine before clearing, so that the clear does not stop the routine running it.
    coDoubleClick = RoutineHandle{};
    ClearState();
    m_OnClick.Invoke();
}

void OrvButton::ClearState() {
    holdTime_ = 0;
    pointerDown_ = false;
    isHoldRepeating = false;
    if (coDoubleClick.IsRunning()) {
        StopRoutine(coDoubleClick);
    }
    coDoubleClick = RoutineHandle{};
    if (auto press = PointerPress.lock()) {
        press->SetPointerPress(nullptr);
    }
    PointerPress.reset();
}

void OrvButton::Update() {
    if (!allowHold || !pointerDown_) {
        return;
    }
    holdTime_ += Time::deltaTime();
    const bool repeats = RepeatHoldTimeRange > 0;
    const bool first = holdTime_ >= HoldTimeRange && !isHoldRepeating;
    const bool repeat = !first && repeats && holdTime_ >= RepeatHoldTimeRange && isHoldRepeating;
    if (!first && !repeat) {
        return;
    }
    if (repeats) {
        holdTime_ = 0;
        isHoldRepeating = true;
    } else {
        ClearState();
    }
    m_OnHold.Invoke();
}
