// Tells a click, a double click and a hold apart on one object. A click waits DoubleTapTimeRange
// seconds for a second one; a press kept down HoldTimeRange seconds is a hold, which cancels the
// press (no click follows) unless holds repeat every RepeatHoldTimeRange seconds.
#pragma once
#include <memory>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

// UI events, so that a layout binds their listeners and a copy of the object keeps them.
class OrvOnClickEvent : public Engine::UIEvent<> {};
class OrvOnDoubleClickEvent : public Engine::UIEvent<> {};
class OrvOnHoldEvent : public Engine::UIEvent<> {};

class OrvButton : public Engine::Behaviour,
                  public Engine::IPointerClickHandler,
                  public Engine::IPointerDownHandler,
                  public Engine::IPointerUpHandler {
public:
    static constexpr float DOUBLE_CLICK_TIME = 0.25f;
    static constexpr float HOLD_TIME = 0.5f;
    static constexpr float HOLD_REPEAT_TIME = 0.0f;

    bool allowDoubleTap = true;
    bool allowHold = true;
    float DoubleTapTimeRange = DOUBLE_CLICK_TIME;
    float HoldTimeRange = HOLD_TIME;
    // 0 or less: one hold per press.
    float RepeatHoldTimeRange = HOLD_REPEAT_TIME;
    OrvOnClickEvent m_OnClick;
    OrvOnDoubleClickEvent m_OnDoubleClick;
    OrvOnHoldEvent m_OnHold;

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    // Abandons the gesture; a remembered press is taken from its pointer, so neither its release
    // nor its click is delivered.
    void ClearState();

    void Update() override;

    bool pointerDown() const { return pointerDown_; }
    float holdTime() const { return holdTime_; }

private:
    Engine::Routine DoubleClickWait();

    Engine::RoutineHandle coDoubleClick;
    bool isHoldRepeating = false;
    std::weak_ptr<Engine::PointerEventData> PointerPress;
    float holdTime_ = 0;
    bool pointerDown_ = false;
};
