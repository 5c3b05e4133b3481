// Pointer and navigation events: hit tests against the canvases, the handler interfaces objects
// implement, the event system that owns the selection and runs an input module each frame.
//
// Flow: the event system runs its input module in the runtime's input stage. The standalone
// module turns touches (or, without touches, the mouse) into pointer data, asks every enabled
// raycaster what lies under each pointer (top-most first) and sends enter/exit, down, up, click,
// begin-drag, drag, end-drag, drop and scroll to the object hit or its nearest ancestor that
// handles the event (components that are active and enabled). The press rules:
// - a press goes to the nearest down handler, else to the nearest click handler (pointerPress);
// - the release goes to pointerPress, and the click too when the nearest click handler under the
//   pointer is pointerPress and the pointer is still eligible for a click; so code that clears
//   pointerPress during the press suppresses both release and click;
// - a drag begins once the pointer has moved pixelDragThreshold pixels from the press (at once
//   when useDragThreshold is off); a drag cancels the click of a press on another object.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/components/Camera.h"
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"

namespace Engine {

class EventSystem;
class BaseRaycaster;
class Canvas;

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr);
    virtual ~BaseEventData() = default;
    // The event system that sent it, or nullptr once that has gone.
    EventSystem* eventSystem() const;
    GameObject* selectedObject() const;
    void SetSelectedObject(GameObject* object);
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    Ref<Object> eventSystem_;
    bool used_ = false;
};

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0;
    float index = 0;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    bool isValid() const;
    void Clear() { *this = RaycastResult{}; }
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

// One pointer's state: a touch (pointerId = finger id) or a mouse button (-1 left, -2 right,
// -3 middle). Modules own them in shared pointers; a handler that keeps one past the event takes
// weak_from_this() (a default-constructed one on the stack has no owner).
class PointerEventData : public BaseEventData, public std::enable_shared_from_this<PointerEventData> {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    using BaseEventData::BaseEventData;

    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    float clickTime = 0; // unscaled time of the last press
    int clickCount = 0;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;

    Ref<GameObject> pointerEnter;    // what the pointer is over (the enter handler chain's start)
    Ref<GameObject> lastPress;       // the pointerPress before the current one
    Ref<GameObject> rawPointerPress; // the object hit at the press, handler or not
    Ref<GameObject> pointerDrag;     // the drag handler of the press
    Ref<GameObject> pointerClick;    // the click handler found at the press
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    // The object that received the press; setting it keeps the old one in lastPress.
    GameObject* pointerPress() const { return pointerPress_.Get(); }
    void SetPointerPress(GameObject* object);

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;

private:
    Ref<GameObject> pointerPress_;
};

// --- handler interfaces -------------------------------------------------------------------------------

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
class IUpdateSelectedHandler : public virtual IEventSystemHandler {
public:
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
class IMoveHandler : public virtual IEventSystemHandler {
public:
    virtual void OnMove(AxisEventData& eventData) = 0;
};
class ISubmitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSubmit(BaseEventData& eventData) = 0;
};
class ICancelHandler : public virtual IEventSystemHandler {
public:
    virtual void OnCancel(BaseEventData& eventData) = 0;
};

// --- sending events -----------------------------------------------------------------------------------

namespace ExecuteEvents {
namespace detail {
bool HandlerIsLive(const Component* c);
void LogHandlerException(const Component* c, const char* what);
} // namespace detail

// The components of target implementing H that are active and enabled, in component order.
template <class H> std::vector<Ref<Component>> GetHandlers(GameObject* target) {
    std::vector<Ref<Component>> out;
    if (!target) {
        return out;
    }
    for (const auto& c : target->components()) {
        if (dynamic_cast<H*>(c.get()) && detail::HandlerIsLive(c.get())) {
            out.emplace_back(c.get());
        }
    }
    return out;
}

template <class H> bool CanHandleEvent(GameObject* target) {
    return !GetHandlers<H>(target).empty();
}

// Calls fn on every handler of target; true when there was one. An exception from a handler is
// logged and the next handler runs.
template <class H, class D, class A> bool Execute(GameObject* target, A& data, void (H::*fn)(D&)) {
    auto handlers = GetHandlers<H>(target);
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (!c) {
            continue;
        }
        try {
            (dynamic_cast<H*>(c)->*fn)(data);
        } catch (const std::exception& e) {
            detail::LogHandlerException(c, e.what());
        }
    }
    return !handlers.empty();
}

// The object itself or its nearest ancestor that handles H (inactive objects are passed over).
template <class H> GameObject* GetEventHandler(GameObject* root) {
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent()) {
        if (CanHandleEvent<H>(t->gameObject())) {
            return t->gameObject();
        }
    }
    return nullptr;
}

// Sends to the nearest object from root upward that handles H; returns it (nullptr when none).
template <class H, class D, class A>
GameObject* ExecuteHierarchy(GameObject* root, A& data, void (H::*fn)(D&)) {
    GameObject* handler = GetEventHandler<H>(root);
    if (handler) {
        Execute(handler, data, fn);
    }
    return handler;
}
} // namespace ExecuteEvents

// --- raycasters ---------------------------------------------------------------------------------------

class BaseRaycaster : public Behaviour {
public:
    // Appends what lies under the pointer, in any order (the event system sorts).
    virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    virtual Camera* eventCamera() const = 0;
    // Between raycasters: higher priorities come first.
    virtual int sortOrderPriority() const;
    virtual int renderOrderPriority() const;

    void OnEnable() override;
    void OnDisable() override;
};

// Hits the raycast-target graphics of the canvas on its object (those whose nearest canvas it is;
// a nested canvas needs a raycaster of its own).
class GraphicRaycaster : public BaseRaycaster {
public:
    bool ignoreReversedGraphics = true;

    Canvas* canvas() const;
    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
};

// --- the event system and its input modules -------------------------------------------------------------

class BaseInputModule;

class EventSystem : public Behaviour {
public:
    // The first enabled event system, or nullptr.
    static EventSystem* current();
    static void SetCurrent(EventSystem* system);

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer = nullptr);
    bool alreadySelecting() const { return selecting_; }
    Ref<GameObject> firstSelectedGameObject;
    int pixelDragThreshold = 10;
    bool sendNavigationEvents = true;
    bool isFocused = true;

    BaseInputModule* currentInputModule() const { return currentModule_.Get(); }
    // Every enabled raycaster's hits, sorted top-most first.
    void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results);
    bool IsPointerOverGameObject(int pointerId = -1) const;
    void UpdateModules();

    // One frame of input: picks the module and runs it (hooked into the runtime's input stage).
    void Tick();

    // While the hold answers true the input modules send no event at all (pointer, selection or
    // navigation), and a touch that goes down in such a frame produces none until it is lifted.
    // The game's input lock installs one; an empty function removes it.
    static void SetInputHold(std::function<bool()> held);
    static bool InputHeld();

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<GameObject> selected_;
    Ref<BaseInputModule> currentModule_;
    std::vector<Ref<BaseInputModule>> modules_;
    bool selecting_ = false;
    SubscriptionToken inputToken_ = 0;
};

// Turns device input into events; one per event system is active at a time.
class BaseInputModule : public Behaviour {
public:
    BaseInputModule() = default;
    // A copy starts with no cached event data.
    BaseInputModule(const BaseInputModule& other) : Behaviour(other) {}

    // One frame of input.
    virtual void Process() = 0;
    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    // Called every frame on every module of the event system, before Process.
    virtual void UpdateModule() {}
    // Called in place of Process in a frame in which input is held (EventSystem::SetInputHold).
    virtual void ProcessHeld() {}
    virtual bool IsPointerOverGameObject(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    EventSystem* eventSystem() const;
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& candidates);
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);
    static GameObject* FindCommonRoot(GameObject* a, GameObject* b);
    // Sends exit to what the pointer left and enter to what it reached (up to the common ancestor).
    void HandlePointerExitAndEnter(PointerEventData& pointer, GameObject* newEnterTarget);
    BaseEventData& GetBaseEventData();
    AxisEventData& GetAxisEventData(float x, float y, float moveDeadZone);

    std::vector<RaycastResult> m_RaycastResultCache;

private:
    std::unique_ptr<BaseEventData> baseEventData_;
    std::unique_ptr<AxisEventData> axisEventData_;
};

class PointerInputModule : public BaseInputModule {
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    bool IsPointerOverGameObject(int pointerId) const override;
    // The pointer data of a pointer being tracked now (nullptr when none).
    PointerEventData* GetLastPointerEventData(int pointerId) const;

    PointerInputModule() = default;
    PointerInputModule(const PointerInputModule& other) : BaseInputModule(other) {}

protected:
    enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };

    // Finds or (with create) makes the data of a pointer; true when it was made now.
    bool GetPointerData(int id, std::shared_ptr<PointerEventData>& data, bool create);
    void RemovePointerData(const PointerEventData& data);
    // The data of a touch, with the raycast under it done; pressed/released tell the phase.
    std::shared_ptr<PointerEventData> GetTouchPointerEventData(const Touch& input, bool& pressed,
                                                               bool& released);
    virtual void ProcessMove(PointerEventData& pointer);
    virtual void ProcessDrag(PointerEventData& pointer);
    static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold);
    // Clears the selection when the press lands on something that cannot be selected.
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& pointerEvent);
    void ClearSelection();
    // In a frame that sends nothing (input held or refused): fingers that land now produce nothing
    // until they lift; a finger already pressing keeps its press.
    void HoldLandingTouches();
    // In a frame that sends events: true for a touch of a finger that landed while input was held,
    // which is skipped. Its lift ends that, and so does a new press of the finger.
    bool IsHeldTouch(const Touch& touch);

    std::map<int, std::shared_ptr<PointerEventData>> m_PointerData;

private:
    std::set<int> heldTouches_;
};

// Touches, else the mouse; then navigation (update, move, submit and cancel to the selection).
class StandaloneInputModule : public PointerInputModule {
public:
    bool forceModuleActive = false;
    float repeatDelay = 0.5f;
    float inputActionsPerSecond = 10.0f;

    void Process() override;
    void ProcessHeld() override;
    bool ShouldActivateModule() const override;
    void ActivateModule() override;
    void DeactivateModule() override;

protected:
    // Every direct touch: press and release, then move and drag or removal; true when any.
    bool ProcessTouchEvents();
    // One touch: press and release, then move and drag, or the pointer's removal once lifted.
    void ProcessTouch(const Touch& touch);
    virtual void ProcessTouchPress(PointerEventData& pointerEvent, bool pressed, bool released);
    void ProcessMouseEvent();
    virtual void ProcessMousePress(PointerEventData& pointerEvent, bool pressed, bool released);
    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();
};

} // namespace Engine
