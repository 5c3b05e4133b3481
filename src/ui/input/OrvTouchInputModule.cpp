#include "ui/input/OrvTouchInputModule.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "ui/InputLock.h"
#include "ui/screens/UIManager.h"

using namespace Engine;

bool OrvTouchInputModule::InputRefused() {
    if (InputLock::IsLocked(true)) {
        return true;
    }
    if (!UIManager::HasInstance()) {
        return false;
    }
    const UIManager* manager = UIManager::Instance();
    return manager->isScreenBusy() || manager->QueueCount() > 0;
}

void OrvTouchInputModule::ForgetLiftedFingers() {
    const std::vector<Touch>& touches = Input::touches();
    std::erase_if(refusedTouches_, [&](int finger) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == finger; });
    });
}

void OrvTouchInputModule::HoldLandingFingers() {
    // A finger lifted while input stays refused is forgotten here, or its next press would be lost.
    ForgetLiftedFingers();
    for (const Touch& touch : Input::touches()) {
        const bool ending = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // A finger already pressing keeps its press; one that lands now never gets one.
        if (!ending && !m_PointerData.contains(touch.fingerId)) {
            refusedTouches_.insert(touch.fingerId);
        }
    }
}

void OrvTouchInputModule::ProcessHeld() {
    HoldLandingFingers();
}

void OrvTouchInputModule::Process() {
    if (InputRefused()) {
        HoldLandingFingers();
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
    ForgetLiftedFingers();
    const std::vector<Touch> touches = Input::touches();
    const std::size_t served = allowMultiTouch ? touches.size() : std::min<std::size_t>(touches.size(), 1);
    for (std::size_t i = 0; i < served; ++i) {
        const Touch& touch = touches[i];
        if (touch.type == TouchType::Indirect) {
            continue;
        }
        if (refusedTouches_.contains(touch.fingerId)) {
            continue;
        }
        ProcessTouch(touch);
    }
    return !touches.empty();
}

void OrvTouchInputModule::NotePress(PointerEventData& pointerEvent) {
    GameObject* pressed = pointerEvent.pointerPress();
    lastPressedName_ = pressed ? pressed->name : std::string();
    const float now = Time::unscaledTime();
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
