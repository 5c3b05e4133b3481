/*
 * Runs the input pass of each frame. Process first asks InputRefused, then sends the selected
 * object its update, move and submit events, and then serves touches, or the mouse when there are
 * no touches. Each touch press passes through ProcessTouchPress, where NotePress records the
 * pressed object and works out the click count.
 */
#include "ui/input/OrvTouchInputModule.h"

#include <algorithm>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/objects/Time.h"
#include "ui/input/InputLock.h"
#include "ui/screens/UIManager.h"

using namespace Engine;

bool OrvTouchInputModule::InputRefused() {
    if (InputLock::IsLocked(true)) {
        return true;
    }
    if (!UIManager::HasInstance()) {
        return false;
    }
    // A missing manager counts as not busy, so scenes without a screen stack still take input.
    const UIManager* manager = UIManager::Instance();
    return manager->isScreenBusy() || manager->QueueCount() > 0;
}

void OrvTouchInputModule::Process() {
    if (InputRefused()) {
        HoldLandingTouches();
        return;
    }
    EventSystem* es = eventSystem();
    if (!es || !es->isFocused) {
        return;
    }
    bool usedEvent = SendUpdateEventToSelectedObject();
    if (es->sendNavigationEvents && !usedEvent) {
        usedEvent = SendMoveEventToSelectedObject();
        if (!usedEvent) {
            SendSubmitEventToSelectedObject();
        }
    }
    if (!ProcessServedTouches() && Input::mousePresent()) {
        ProcessMouseEvent();
    }
}

bool OrvTouchInputModule::ProcessServedTouches() {
    const std::vector<Touch> touches = Input::touches();
    // Without multi-touch, just the first entry of the list is served.
    const std::size_t served = allowMultiTouch ? touches.size() : std::min<std::size_t>(touches.size(), 1);
    for (std::size_t i = 0; i < served; ++i) {
        const Touch& touch = touches[i];
        if (touch.type == TouchType::Indirect) {
            continue;
        }
        if (IsHeldTouch(touch)) {
            continue;
        }
        ProcessTouch(touch);
    }
    // Skipped touches count as well, so a held or indirect touch still keeps the mouse path from
    // running.
    return !touches.empty();
}

void OrvTouchInputModule::NotePress(PointerEventData& pointerEvent) {
    GameObject* pressed = pointerEvent.pointerPress();
    lastPressedName_ = pressed ? pressed->name : std::string();
    const float now = Time::unscaledTime();
    // The gap is measured from the previous press, not the first of the series. Presses on one
    // object at 1.0, 1.2 and 1.6 seconds count 1, 2 and 1, as the last gap of 0.4 exceeds
    // kRepeatClickSeconds. A press on nothing ends the series.
    const bool repeated = pressed && pressed == lastPressed_.Get() && now - lastPressTime_ < kRepeatClickSeconds;
    pointerEvent.clickCount = repeated ? lastClickCount_ + 1 : 1;
    pointerEvent.clickTime = now;
    lastPressed_.Reset(pressed);
    lastPressTime_ = now;
    lastClickCount_ = pointerEvent.clickCount;
}

void OrvTouchInputModule::ProcessTouchPress(PointerEventData& pointerEvent, bool pressed, bool released) {
    if (!pressed) {
        StandaloneInputModule::ProcessTouchPress(pointerEvent, false, released);
        return;
    }
    // The press half first, so that the name is the pressed object's even when the release
    // comes in the same frame and clears it.
    StandaloneInputModule::ProcessTouchPress(pointerEvent, true, false);
    NotePress(pointerEvent);
    if (released) {
        StandaloneInputModule::ProcessTouchPress(pointerEvent, false, true);
    }
}
