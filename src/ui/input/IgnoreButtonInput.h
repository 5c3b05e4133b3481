// The per-object blocker the input lock attaches to touchable things. While locked the object is
// transparent to touches (they fall through to whatever lies behind it), except while the active
// tutorial step may be skipped by touching outside its target; then a touch reaches the object
// and tells the tutorial. While a drag that began on the object lasts, the object is transparent.
// A blocker that is not blocking hands drags on to the nearest drag handler above its object, as
// if it were not there, so a list still scrolls when dragged on one of its buttons.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

class IgnoreButtonInput : public Engine::Behaviour,
                          public Engine::ICanvasRaycastFilter,
                          public Engine::IPointerClickHandler,
                          public Engine::IInitializePotentialDragHandler,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IEndDragHandler {
public:
    IgnoreButtonInput();
    IgnoreButtonInput(const IgnoreButtonInput& other);
    ~IgnoreButtonInput() override;

    bool Lock = false;
    bool Dragging = false;

    // Every blocker that exists, in no set order (templates and ones whose destroy is pending
    // included): the input lock unblocks them all without searching the scenes.
    static const std::vector<IgnoreButtonInput*>& All();

    void CancelDrag() { Dragging = false; }

    // What a blocker asks of the tutorial, set by the tutorial at start-up: whether the running
    // step may be skipped by touching outside its target, and the report of a touch on a locked
    // object. Unset: no step is skippable and a touch is told to no one.
    static void SetTutorialHooks(std::function<bool()> canSkipByTouchingOutside,
                                 std::function<void()> onLockedTouch);

    bool IsRaycastLocationValid(Engine::Vector2 screenPoint,
                                const Engine::Camera* eventCamera) const override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

private:
    void Join();
    std::size_t listed_ = 0; // the place in All()
    // Makes the drag the nearest handler's above this object; false when it stays with this one.
    bool HandOver(Engine::PointerEventData& eventData);
};
