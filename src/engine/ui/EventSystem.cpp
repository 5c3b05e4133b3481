/*
 * Turns touches, the mouse and navigation buttons into handler calls on game objects. In each
 * input stage the first system in UiState's list chooses one input module and runs it. The module
 * keeps a PointerEventData per finger or mouse between frames, so that press, drag and release can
 * be matched up. RaycastAll gathers and sorts the hits of the enabled raycasters, and the first
 * hit becomes the object under the pointer. Update, move, submit and cancel events go to the
 * selected object, which the event system holds.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/objects/Runtime.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiState.h"

namespace Engine {

// --- event data -----------------------------------------------------------------------------------

BaseEventData::BaseEventData(EventSystem* system) : eventSystem_(system) {}

EventSystem* BaseEventData::eventSystem() const {
    return static_cast<EventSystem*>(eventSystem_.Get());
}

GameObject* BaseEventData::selectedObject() const {
    EventSystem* es = eventSystem();
    return es ? es->currentSelectedGameObject() : nullptr;
}

// Hands this event on as the data that the deselect and select handlers receive. Without an event
// system the call does nothing.
void BaseEventData::SetSelectedObject(GameObject* object) {
    if (EventSystem* es = eventSystem()) {
        es->SetSelectedGameObject(object, this);
    }
}

bool RaycastResult::isValid() const {
    return module && gameObject;
}

// When the press changes, the former object moves to lastPress. Releasing passes null, so the
// object just released lands in lastPress, where the next press looks to count repeated clicks.
// Setting the same object again must leave lastPress alone, hence the early return.
void PointerEventData::SetPointerPress(GameObject* object) {
    if (pointerPress_.Get() == object) {
        return;
    }
    lastPress = pointerPress_;
    pointerPress_.Reset(object);
}

Camera* PointerEventData::enterEventCamera() const {
    BaseRaycaster* m = pointerCurrentRaycast.module.Get();
    return m ? m->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
    BaseRaycaster* m = pointerPressRaycast.module.Get();
    return m ? m->eventCamera() : nullptr;
}

namespace ExecuteEvents::detail {
// A Behaviour must be enabled as well as active; another kind of component has no switch of its
// own and only needs its object active in the hierarchy.
bool HandlerIsLive(const Component* c) {
    if (auto* b = dynamic_cast<const Behaviour*>(c)) {
        return b->isActiveAndEnabled();
    }
    return c->gameObject() && c->gameObject()->activeInHierarchy();
}

void LogHandlerException(const Component* c, const char* what) {
    Debug::LogError(std::string("Exception in event handler ") + c->TypeFullName() + ": " + what);
}
} // namespace ExecuteEvents::detail

// --- raycasters -----------------------------------------------------------------------------------

int BaseRaycaster::sortOrderPriority() const {
    // The lowest value there is: RaycastAll puts higher priorities first, so a raycaster that
    // doesn't override this comes after those that report an order.
    return INT_MIN;
}
int BaseRaycaster::renderOrderPriority() const {
    return INT_MIN;
}

void BaseRaycaster::OnEnable() {
    if (auto* s = detail::UiState::Get()) {
        // Raycasters are asked in the order they were enabled, which also settles hits that tie on
        // everything else.
        s->raycasters.push_back(this);
    }
}

void BaseRaycaster::OnDisable() {
    if (auto* s = detail::UiState::Get()) {
        detail::EraseValue(s->raycasters, this);
    }
}

Canvas* GraphicRaycaster::canvas() const {
    return GetComponent<Canvas>();
}

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c ? c->EventCamera() : nullptr;
}

// Only a canvas under an overlay root reports its order. Camera and world canvases give INT_MIN,
// so overlay hits sort ahead of theirs, whatever the distance.
int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay) {
        return c->SortingOrderInEffect();
    }
    return INT_MIN;
}

// Separates overlay canvases of equal sorting order: the root that comes later in the hierarchy
// has the higher value and is hit first.
int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay) {
        return c->renderOrder();
    }
    return INT_MIN;
}

namespace {
// Tests the point in the rectangle's own space, so rotation and scale are already accounted for.
// The padding is x left, y bottom, z right, w top. Positive values shrink the area: a rectangle
// from 0 with width 100, x 10 and z 20 accepts 10 to 80. Negative values enlarge it.
bool ContainsWithPadding(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                         const Vector4& pad) {
    Vector2 local;
    if (!rect ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) {
        return false;
    }
    Rect r = rect->rect();
    Rect inner(r.x + pad.x, r.y + pad.y, r.width - pad.x - pad.z, r.height - pad.y - pad.w);
    return inner.Contains(local);
}
} // namespace

// Appends this canvas's hits to results, without clearing what other raycasters put there.
// Candidates are filtered first, then ordered by depth, and then given a distance along the ray
// from the camera.
void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) {
        return;
    }
    Camera* camera = eventCamera();
    Vector2 pos = eventData.position;
    // A camera may cover only part of the screen; a point outside that part hits nothing drawn
    // through it.
    if (camera && !camera->pixelRect().Contains(pos)) {
        return;
    }
    // Collected from the root, so that depths are comparable across nested canvases. Items of a
    // nested canvas are then skipped below and left to a raycaster on that canvas.
    std::vector<DrawItem> items = CollectGraphics(c->rootCanvas());
    // These point into items, which must stay unchanged until the last loop is done.
    std::vector<const DrawItem*> hits;
    for (const DrawItem& item : items) {
        Graphic* g = item.graphic;
        if (item.canvas != c || !g->raycastTarget) {
            continue;
        }
        // What a scroll view's viewport leaves out of view cannot be tapped either.
        if (item.hasClip && !item.clip.Contains(pos)) {
            continue;
        }
        if (!ContainsWithPadding(g->rectTransform(), pos, camera, g->raycastPadding)) {
            continue;
        }
        // The graphic itself can still refuse a point inside its rectangle.
        if (g->Raycast(pos, camera)) {
            hits.push_back(&item);
        }
    }
    // Greatest depth first; graphics of equal depth keep the order they were collected in.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->depth > b->depth; });
    Ray ray = RectTransformUtility::ScreenPointToRay(camera, pos);
    for (const DrawItem* item : hits) {
        Graphic* g = item->graphic;
        Vector3 graphicForward = g->transform()->rotation() * Vector3::forward();
        // A graphic seen from behind or exactly edge-on is skipped. Turned 180 degrees about y,
        // its forward is (0, 0, -1), and the dot product with an unturned view is -1. Without a
        // camera the view looks along world forward.
        if (ignoreReversedGraphics) {
            Vector3 viewForward =
                camera ? camera->transform()->rotation() * Vector3::forward() : Vector3::forward();
            if (Vector3::Dot(viewForward, graphicForward) <= 0) {
                continue;
            }
        }
        // Where the ray meets the graphic's plane. With the ray's origin at z 0 and an unturned
        // graphic at z 100, a direction whose z is 0.8 gives 100 / 0.8 = 125. A ray almost
        // parallel to the plane has no usable crossing, and a negative distance lies behind the
        // origin. Without a camera the distance stays 0.
        float distance = 0;
        if (camera) {
            float denom = Vector3::Dot(graphicForward, ray.direction);
            if (std::fabs(denom) < 1e-6f) {
                continue;
            }
            distance = Vector3::Dot(graphicForward, g->transform()->position() - ray.origin) / denom;
            if (distance < 0) {
                continue;
            }
        }
        RaycastResult r;
        r.gameObject.Reset(g->gameObject());
        r.module.Reset(this);
        r.distance = distance;
        r.screenPosition = pos;
        // The position in the list shared by all raycasters, used by RaycastAll as its last
        // tie-break.
        r.index = float(results.size());
        r.depth = item->depth;
        r.sortingLayer = c->sortingLayerID;
        r.sortingOrder = item->sortingOrder;
        r.worldPosition =
            camera ? ray.GetPoint(distance) : Vector3(pos.x, pos.y, g->transform()->position().z);
        r.worldNormal = -graphicForward;
        results.push_back(r);
    }
}

// --- EventSystem ----------------------------------------------------------------------------------

EventSystem* EventSystem::current() {
    auto* s = detail::UiState::Get();
    return s && !s->eventSystems.empty() ? s->eventSystems.front() : nullptr;
}

// Moves a listed system to the front, which is what makes it current. A system that isn't enabled
// isn't in the list, so for it the call changes nothing.
void EventSystem::SetCurrent(EventSystem* system) {
    auto* s = detail::UiState::Get();
    if (!s || !system) {
        return;
    }
    auto& list = s->eventSystems;
    auto it = std::find(list.begin(), list.end(), system);
    if (it != list.end()) {
        list.erase(it);
        list.insert(list.begin(), system);
    }
}

// Joins at the back of the list, so a system enabled earlier stays current. Every enabled system
// subscribes to the input stage, and Tick sorts out which of them acts.
void EventSystem::OnEnable() {
    if (auto* s = detail::UiState::Get()) {
        s->eventSystems.push_back(this);
    }
    inputToken_ = Runtime::Get().inputStage().Subscribe([this] { Tick(); });
    UpdateModules();
}

void EventSystem::OnDisable() {
    if (auto* s = detail::UiState::Get()) {
        detail::EraseValue(s->eventSystems, this);
    }
    // The runtime may already be gone when this runs, so it is looked up with Current() and
    // checked. A zero token means there is no subscription to end.
    if (Runtime* rt = Runtime::Current(); rt && inputToken_) {
        rt->inputStage().Unsubscribe(inputToken_);
    }
    inputToken_ = 0;
    // Lets the module finish its pointers and selection while it is still the current one.
    if (BaseInputModule* m = currentModule_.Get()) {
        m->DeactivateModule();
    }
    currentModule_.Reset();
}

// The order GetComponents gives is kept, and it matters: Tick takes the first module that fits.
void EventSystem::UpdateModules() {
    modules_.clear();
    for (BaseInputModule* m : GetComponents<BaseInputModule>()) {
        if (m->isActiveAndEnabled()) {
            modules_.emplace_back(m);
        }
    }
}

// Moves the selection and tells both objects. Selecting the current object again sends nothing,
// and null clears the selection.
void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer) {
    // Set while the two handlers run. A handler that selects something from OnDeselect or OnSelect
    // gets here again and is refused, which keeps the exchange from nesting.
    if (selecting_) {
        Debug::LogError("Attempting to select " + (selected ? selected->name : std::string("nothing")) +
                        " while already selecting an object.");
        return;
    }
    if (selected == selected_.Get()) {
        return;
    }
    selecting_ = true;
    BaseEventData own(this);
    // Handlers get the event that caused the change, such as the pointer press, or a plain one
    // when the caller gave none.
    BaseEventData& data = pointer ? *pointer : own;
    // Sent before selected_ changes, so OnDeselect still finds the old object selected, while
    // OnSelect below finds the new one.
    ExecuteEvents::Execute(selected_.Get(), data, &IDeselectHandler::OnDeselect);
    selected_.Reset(selected);
    ExecuteEvents::Execute(selected, data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

void EventSystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    auto* s = detail::UiState::Get();
    if (!s) {
        return;
    }
    // A copy, since a raycaster switched on or off during the loop changes the shared list. Each
    // one is checked again just before its turn.
    std::vector<Ref<BaseRaycaster>> raycasters(s->raycasters.begin(), s->raycasters.end());
    for (auto& ref : raycasters) {
        if (BaseRaycaster* r = ref.Get(); r && r->isActiveAndEnabled()) {
            r->Raycast(eventData, results);
        }
    }
    // Null for raycasters of another kind and for those without a canvas; the depth comparison
    // below then doesn't apply.
    auto rootOf = [](const BaseRaycaster* m) -> const Canvas* {
        auto* g = dynamic_cast<const GraphicRaycaster*>(m);
        Canvas* c = g ? g->canvas() : nullptr;
        return c ? c->rootCanvas() : nullptr;
    };
    // Puts the hit that should get the event first. Hits of different raycasters compare by camera
    // depth when both have a camera, then by sort order, then by render order. After that come
    // sorting layer, sorting order, depth, the smaller distance and the smaller index. With two
    // overlay canvases of orders 0 and 5, the hit on the second comes first and takes the tap.
    std::stable_sort(results.begin(), results.end(), [&](const RaycastResult& a, const RaycastResult& b) {
        BaseRaycaster* ma = a.module.Get();
        BaseRaycaster* mb = b.module.Get();
        if (ma != mb && ma && mb) {
            Camera* ca = ma->eventCamera();
            Camera* cb = mb->eventCamera();
            if (ca && cb && ca->depth != cb->depth) {
                return ca->depth > cb->depth;
            }
            if (ma->sortOrderPriority() != mb->sortOrderPriority()) {
                return ma->sortOrderPriority() > mb->sortOrderPriority();
            }
            if (ma->renderOrderPriority() != mb->renderOrderPriority()) {
                return ma->renderOrderPriority() > mb->renderOrderPriority();
            }
        }
        if (a.sortingLayer != b.sortingLayer) {
            return a.sortingLayer > b.sortingLayer;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder > b.sortingOrder;
        }
        // Depths of one canvas tree compare; across trees they mean nothing.
        if (a.depth != b.depth && rootOf(ma) && rootOf(ma) == rootOf(mb)) {
            return a.depth > b.depth;
        }
        if (a.distance != b.distance) {
            return a.distance < b.distance;
        }
        return a.index < b.index;
    });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* m = currentModule_.Get();
    return m && m->IsPointerOverGameObject(pointerId);
}

namespace {
// One slot for all event systems, built at first use.
std::function<bool()>& InputHoldSlot() {
    static std::function<bool()> held;
    return held;
}
} // namespace

// Replaces the former function; passing an empty one ends the hold.
void EventSystem::SetInputHold(std::function<bool()> held) {
    InputHoldSlot() = std::move(held);
}

// Asks the function anew at each call, so a hold starts and ends with its answer. With no function
// set, input isn't held.
bool EventSystem::InputHeld() {
    const auto& held = InputHoldSlot();
    return held && held();
}

// Runs once per input stage: update the modules, choose one, switch if the choice changed, then
// run it. Systems that aren't current return at once.
void EventSystem::Tick() {
    if (current() != this || !isActiveAndEnabled()) {
        return;
    }
    UpdateModules();
    // Enabling or disabling a module calls UpdateModules, which empties modules_. The loops walk a
    // copy so that a module may do this from its own update.
    std::vector<Ref<BaseInputModule>> modules = modules_;
    for (auto& ref : modules) {
        if (BaseInputModule* m = ref.Get()) {
            m->UpdateModule();
        }
    }
    // The first supported module that asks to be active wins. If none asks, the current one stays,
    // and if there is none, the first supported module is taken.
    BaseInputModule* chosen = nullptr;
    for (auto& ref : modules) {
        BaseInputModule* m = ref.Get();
        if (m && m->IsModuleSupported() && m->ShouldActivateModule()) {
            chosen = m;
            break;
        }
    }
    if (!chosen && currentModule_) {
        chosen = currentModule_.Get();
    }
    if (!chosen) {
        for (auto& ref : modules) {
            if (BaseInputModule* m = ref.Get(); m && m->IsModuleSupported()) {
                chosen = m;
                break;
            }
        }
    }
    if (chosen != currentModule_.Get()) {
        // The old module goes first: deactivating a StandaloneInputModule clears the selection,
        // which would wipe out what the new one selects on activation.
        if (BaseInputModule* old = currentModule_.Get()) {
            old->DeactivateModule();
        }
        currentModule_.Reset(chosen);
        if (chosen) {
            chosen->ActivateModule();
        }
    }
    // The module runs in the frame it became current too, so a press is never dropped.
    if (BaseInputModule* m = currentModule_.Get()) {
        // An exception from the module is logged here and doesn't reach the input stage, so the
        // module runs again next frame.
        try {
            // Under a hold the module only takes note of its input and sends nothing.
            if (InputHeld()) {
                m->ProcessHeld();
                return;
            }
            m->Process();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in ") + m->TypeFullName() + ".Process: " + e.what());
        }
    }
}

// --- BaseInputModule ------------------------------------------------------------------------------

EventSystem* BaseInputModule::eventSystem() const {
    // A module works for the event system on its own object, and finds none if it sits elsewhere.
    return GetComponent<EventSystem>();
}

void BaseInputModule::OnEnable() {
    if (EventSystem* es = eventSystem()) {
        es->UpdateModules();
    }
}

void BaseInputModule::OnDisable() {
    if (EventSystem* es = eventSystem()) {
        es->UpdateModules();
    }
}

bool BaseInputModule::IsPointerOverGameObject(int) const {
    return false;
}

// Expects the order RaycastAll gives, so the first candidate with an object is the topmost. With
// no such candidate the result is empty.
RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& candidates) {
    for (const auto& c : candidates) {
        if (c.gameObject) {
            return c;
        }
    }
    return {};
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    if (x * x + y * y < deadZone * deadZone) {
        return MoveDirection::None;
    }
    if (std::fabs(x) > std::fabs(y)) {
        return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    }
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

// The nearest object that is a or above it and also b or above it. If b is an ancestor of a, that
// is b itself. Objects in separate hierarchies share none, and the result is null.
GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) {
        return nullptr;
    }
    for (Transform* t1 = a->transform(); t1; t1 = t1->parent()) {
        for (Transform* t2 = b->transform(); t2; t2 = t2->parent()) {
            if (t1 == t2) {
                return t1->gameObject();
            }
        }
    }
    return nullptr;
}

// Moves the hover from the old object to the new one. Exits go from the old object upwards and
// enters from the new one upwards, both stopping below their common ancestor. Going from a button
// to its neighbour in one panel, the first gets an exit and the second an enter, while the panel
// hears nothing.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& pointer, GameObject* newEnterTarget) {
    // Either the pointer leaves everything, or nothing is marked as entered. Objects still listed
    // as hovered get their exit before any new enter.
    if (!newEnterTarget || !pointer.pointerEnter) {
        // A copy, so that an exit handler may change the list while it is walked.
        auto hovered = pointer.hovered;
        for (auto& h : hovered) {
            ExecuteEvents::Execute(h.Get(), pointer, &IPointerExitHandler::OnPointerExit);
        }
        pointer.hovered.clear();
        if (!newEnterTarget) {
            pointer.pointerEnter.Reset();
            return;
        }
    }
    if (pointer.pointerEnter.Get() == newEnterTarget) {
        return;
    }
    // Null when nothing was entered before; the enter loop then runs up to the top of the
    // hierarchy.
    GameObject* commonRoot = FindCommonRoot(pointer.pointerEnter.Get(), newEnterTarget);
    if (GameObject* old = pointer.pointerEnter.Get()) {
        for (Transform* t = old->transform(); t; t = t->parent()) {
            if (commonRoot && commonRoot->transform() == t) {
                break;
            }
            ExecuteEvents::Execute(t->gameObject(), pointer, &IPointerExitHandler::OnPointerExit);
            std::erase_if(pointer.hovered,
                          [&](const Ref<GameObject>& h) { return h.Get() == t->gameObject(); });
        }
    }
    // Stored before the enter events go out, so the handlers already find the new object here.
    pointer.pointerEnter.Reset(newEnterTarget);
    for (Transform* t = newEnterTarget->transform(); t && t->gameObject() != commonRoot; t = t->parent()) {
        ExecuteEvents::Execute(t->gameObject(), pointer, &IPointerEnterHandler::OnPointerEnter);
        pointer.hovered.emplace_back(t->gameObject());
    }
}

// Hands out one object again and again: the next call resets it, so a caller must read used()
// before asking for another. It is rebuilt when the module's event system is a different one.
BaseEventData& BaseInputModule::GetBaseEventData() {
    if (!baseEventData_ || baseEventData_->eventSystem() != eventSystem()) {
        baseEventData_ = std::make_unique<BaseEventData>(eventSystem());
    }
    baseEventData_->Reset();
    return *baseEventData_;
}

// Reused in the same way as the base event, with the direction worked out from the two axes.
AxisEventData& BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone) {
    if (!axisEventData_ || axisEventData_->eventSystem() != eventSystem()) {
        axisEventData_ = std::make_unique<AxisEventData>(eventSystem());
    }
    axisEventData_->Reset();
    axisEventData_->moveVector = {x, y};
    axisEventData_->moveDir = DetermineMoveDirection(x, y, moveDeadZone);
    return *axisEventData_;
}

// --- PointerInputModule ---------------------------------------------------------------------------

bool PointerInputModule::GetPointerData(int id, std::shared_ptr<PointerEventData>& data, bool create) {
    // True only when a new entry was made. A known id gives its entry and false; an unknown one
    // without create gives an empty pointer and false.
    auto it = m_PointerData.find(id);
    if (it != m_PointerData.end()) {
        data = it->second;
        return false;
    }
    if (!create) {
        data.reset();
        return false;
    }
    data = std::make_shared<PointerEventData>(eventSystem());
    data->pointerId = id;
    m_PointerData[id] = data;
    return true;
}

// Drops the map's share only. A caller that goes on using data must hold its own shared pointer,
// as ProcessTouch does.
void PointerInputModule::RemovePointerData(const PointerEventData& data) {
    m_PointerData.erase(data.pointerId);
}

PointerEventData* PointerInputModule::GetLastPointerEventData(int pointerId) const {
    auto it = m_PointerData.find(pointerId);
    return it == m_PointerData.end() ? nullptr : it->second.get();
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    PointerEventData* data = GetLastPointerEventData(pointerId);
    return data && data->pointerEnter;
}

// Brings the finger's entry up to date and raycasts at its new position. A finger without an entry
// counts as pressed even if its Began phase was not seen, so moves and releases have a press
// before them.
std::shared_ptr<PointerEventData>
PointerInputModule::GetTouchPointerEventData(const Touch& input, bool& pressed, bool& released) {
    std::shared_ptr<PointerEventData> data;
    bool created = GetPointerData(input.fingerId, data, true);
    data->Reset();
    pressed = created || input.phase == TouchPhase::Began;
    released = input.phase == TouchPhase::Canceled || input.phase == TouchPhase::Ended;
    if (created) {
        data->position = input.position;
    }
    // Must read the former position before the next line replaces it: from (100, 200) to (104,
    // 197) the delta is (4, -3). A press starts at zero.
    data->delta = pressed ? Vector2::zero() : input.position - data->position;
    data->position = input.position;
    data->button = PointerEventData::InputButton::Left;
    if (input.phase == TouchPhase::Canceled) {
        // A cancelled touch ends over nothing, so the release that follows finds no object to
        // click or drop on.
        data->pointerCurrentRaycast.Clear();
    } else if (EventSystem* es = eventSystem()) {
        es->RaycastAll(*data, m_RaycastResultCache);
        data->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache);
        m_RaycastResultCache.clear();
    }
    return data;
}

void PointerInputModule::ProcessMove(PointerEventData& pointer) {
    HandlePointerExitAndEnter(pointer, pointer.pointerCurrentRaycast.gameObject.Get());
}

// Distances are compared as squares. With a threshold of 10, a move of (6, 8) gives 100 and starts
// the drag, while (6, 7) gives 85 and doesn't. With the threshold off, the first movement is
// enough.
bool PointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold,
                                         bool useDragThreshold) {
    if (!useDragThreshold) {
        return true;
    }
    Vector2 d = pressPos - currentPos;
    return d.x * d.x + d.y * d.y >= threshold * threshold;
}

// Begins the drag once the pointer is far enough from where it was pressed, and sends OnDrag in
// that same frame and in each later one with movement. It needs the press to have set pointerDrag
// and pressPosition.
void PointerInputModule::ProcessDrag(PointerEventData& pointer) {
    if (!pointer.IsPointerMoving() || !pointer.pointerDrag) {
        return;
    }
    EventSystem* es = eventSystem();
    float threshold = es ? float(es->pixelDragThreshold) : 10.0f;
    if (!pointer.dragging &&
        ShouldStartDrag(pointer.pressPosition, pointer.position, threshold, pointer.useDragThreshold)) {
        ExecuteEvents::Execute(pointer.pointerDrag.Get(), pointer, &IBeginDragHandler::OnBeginDrag);
        pointer.dragging = true;
    }
    if (pointer.dragging) {
        // A drag ends the press of another object: no release, no click for it.
        if (pointer.pointerPress() != pointer.pointerDrag.Get()) {
            ExecuteEvents::Execute(pointer.pointerPress(), pointer, &IPointerUpHandler::OnPointerUp);
            pointer.eligibleForClick = false;
            pointer.SetPointerPress(nullptr);
            pointer.rawPointerPress.Reset();
        }
        ExecuteEvents::Execute(pointer.pointerDrag.Get(), pointer, &IDragHandler::OnDrag);
    }
}

// Only ever clears the selection; it doesn't select what was pressed. Pressing an empty spot finds
// no select handler, so whatever was selected is dropped.
void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& pointerEvent) {
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    EventSystem* es = eventSystem();
    if (es && selectHandler != es->currentSelectedGameObject()) {
        es->SetSelectedGameObject(nullptr, &pointerEvent);
    }
}

namespace {
bool Lifting(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}
} // namespace

// Remembers fingers that land while input is held, so that they stay without effect once the hold
// ends. First it forgets those no longer among the touches, since a finger id may be used again.
void PointerInputModule::HoldLandingTouches() {
    const std::vector<Touch>& touches = Input::touches();
    std::erase_if(heldTouches_, [&](int finger) {
        return std::none_of(touches.begin(), touches.end(),
                            [&](const Touch& t) { return t.fingerId == finger; });
    });
    for (const Touch& touch : touches) {
        if (Lifting(touch)) {
            // Seen lifting: its next touch is a new press, which must not find it held.
            heldTouches_.erase(touch.fingerId);
        } else if (touch.phase == TouchPhase::Began || !m_PointerData.contains(touch.fingerId)) {
            // A finger already tracked from before the hold isn't added. If it is still down
            // afterwards, its press simply goes on.
            heldTouches_.insert(touch.fingerId);
        }
    }
}

// True means the touch must be skipped. The lifting frame is skipped too, and the finger is
// forgotten with it: one that landed during a hold sends no release or click, but its next touch
// works.
bool PointerInputModule::IsHeldTouch(const Touch& touch) {
    auto it = heldTouches_.find(touch.fingerId);
    if (it == heldTouches_.end()) {
        return false;
    }
    if (touch.phase == TouchPhase::Began) {
        heldTouches_.erase(it); // pressed again: its lift went by unseen
        return false;
    }
    if (Lifting(touch)) {
        heldTouches_.erase(it);
    }
    return true;
}

// Ends the hover of every pointer, forgets the pointers and clears the selection.
void PointerInputModule::ClearSelection() {
    BaseEventData& base = GetBaseEventData();
    // A copy that shares the entries: exit handlers may change m_PointerData, and the data stays
    // alive through the loop.
    auto pointers = m_PointerData;
    for (auto& [id, data] : pointers) {
        (void)id;
        HandlePointerExitAndEnter(*data, nullptr);
    }
    m_PointerData.clear();
    if (EventSystem* es = eventSystem()) {
        es->SetSelectedGameObject(nullptr, &base);
    }
}

// --- StandaloneInputModule ------------------------------------------------------------------------

bool StandaloneInputModule::ShouldActivateModule() const {
    return isActiveAndEnabled() || forceModuleActive;
}

// Keeps the present selection and falls back to the event system's first object. Selecting what is
// already selected sends no events, so coming back to this module is silent.
void StandaloneInputModule::ActivateModule() {
    EventSystem* es = eventSystem();
    if (!es) {
        return;
    }
    GameObject* toSelect = es->currentSelectedGameObject();
    if (!toSelect) {
        toSelect = es->firstSelectedGameObject.Get();
    }
    es->SetSelectedGameObject(toSelect, &GetBaseEventData());
}

void StandaloneInputModule::DeactivateModule() {
    ClearSelection();
}

void StandaloneInputModule::Process() {
    EventSystem* es = eventSystem();
    if (!es || !es->isFocused) {
        return;
    }
    // Goes first so that the selected object can claim this frame's keys. If it uses the event,
    // move and submit are left out below; pointers are handled either way.
    bool usedEvent = SendUpdateEventToSelectedObject();
    // Pointers before navigation: a press may change the selection the submit key goes to.
    if (!ProcessTouchEvents() && Input::mousePresent()) {
        ProcessMouseEvent();
    }
    if (es->sendNavigationEvents) {
        // One event per frame is enough: a move that was used also keeps submit and cancel from
        // being sent.
        if (!usedEvent) {
            usedEvent |= SendMoveEventToSelectedObject();
        }
        if (!usedEvent) {
            SendSubmitEventToSelectedObject();
        }
    }
}

// Called in place of Process during a hold, so fingers that land are noted but no handler runs.
void StandaloneInputModule::ProcessHeld() {
    HoldLandingTouches();
}

bool StandaloneInputModule::ProcessTouchEvents() {
    // A copy, so that nothing a handler does can disturb the loop.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& touch : touches) {
        if (touch.type == TouchType::Indirect || IsHeldTouch(touch)) {
            continue;
        }
        ProcessTouch(touch);
    }
    // Skipped touches count as well, so the mouse isn't processed while a held finger is still
    // down.
    return !touches.empty();
}

// The press comes before move and drag because it sets the state they read. A finger first seen
// while already lifting is pressed and released in one call, so a very short tap still works.
void StandaloneInputModule::ProcessTouch(const Touch& touch) {
    bool pressed = false, released = false;
    std::shared_ptr<PointerEventData> pointer = GetTouchPointerEventData(touch, pressed, released);
    ProcessTouchPress(*pointer, pressed, released);
    if (!released) {
        ProcessMove(*pointer);
        ProcessDrag(*pointer);
    } else {
        RemovePointerData(*pointer);
    }
}

// Press and release of one pointer. A press clears a differing selection, enters, sends down and
// prepares a possible drag. A release sends up, then click or drop, then end drag, and last the
// exit. Both parts run when both flags are set.
void StandaloneInputModule::ProcessTouchPress(PointerEventData& pointerEvent, bool pressed, bool released) {
    GameObject* currentOverGo = pointerEvent.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        pointerEvent.eligibleForClick = true;
        pointerEvent.delta = Vector2::zero();
        pointerEvent.dragging = false;
        pointerEvent.useDragThreshold = true;
        pointerEvent.pressPosition = pointerEvent.position;
        // Kept for the length of the press, so that pressEventCamera answers for the place that
        // was pressed and not for where the pointer has moved since.
        pointerEvent.pointerPressRaycast = pointerEvent.pointerCurrentRaycast;
        // Comes before OnPointerDown, so a selection made in that handler stands.
        DeselectIfSelectionChanged(currentOverGo, pointerEvent);
        // A finger has no hover before it lands, so its enter event is sent here, ahead of the
        // press.
        if (pointerEvent.pointerEnter.Get() != currentOverGo) {
            HandlePointerExitAndEnter(pointerEvent, currentOverGo);
            pointerEvent.pointerEnter.Reset(currentOverGo);
        }
        GameObject* newPressed =
            ExecuteEvents::ExecuteHierarchy(currentOverGo, pointerEvent, &IPointerDownHandler::OnPointerDown);
        GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        // If nothing handled the press, the object that would take the click counts as pressed;
        // without this it could not match the click handler at release.
        if (!newPressed) {
            newPressed = newClick;
        }
        float time = Time::unscaledTime();
        // Measured from press to press. Pressing the same object at 10.0 and 10.2 seconds makes a
        // count of 2; another press at 10.7 starts again at 1. This has to come before
        // SetPointerPress, which overwrites lastPress.
        if (newPressed == pointerEvent.lastPress.Get()) {
            float diff = time - pointerEvent.clickTime;
            pointerEvent.clickCount = diff < 0.3f ? pointerEvent.clickCount + 1 : 1;
        } else {
            pointerEvent.clickCount = 1;
        }
        pointerEvent.SetPointerPress(newPressed);
        pointerEvent.rawPointerPress.Reset(currentOverGo);
        pointerEvent.pointerClick.Reset(newClick);
        pointerEvent.clickTime = time;
        // Fixed at the press: the same object gets the drag events even after the pointer has left
        // it.
        pointerEvent.pointerDrag.Reset(ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo));
        if (pointerEvent.pointerDrag) {
            // Sent after useDragThreshold was set to true, so a handler can switch it off for this
            // one drag.
            ExecuteEvents::Execute(pointerEvent.pointerDrag.Get(), pointerEvent,
                                   &IInitializePotentialDragHandler::OnInitializePotentialDrag);
        }
    }
    if (released) {
        ExecuteEvents::Execute(pointerEvent.pointerPress(), pointerEvent, &IPointerUpHandler::OnPointerUp);
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        // A click needs the press and the release on the same handler. Pressed on one button and
        // let go over another, the first gets only its OnPointerUp. A drag that took the press
        // away has cleared eligibleForClick too.
        if (pointerEvent.pointerPress() && pointerEvent.pointerPress() == clickHandler &&
            pointerEvent.eligibleForClick) {
            ExecuteEvents::Execute(pointerEvent.pointerPress(), pointerEvent,
                                   &IPointerClickHandler::OnPointerClick);
        } else if (pointerEvent.pointerDrag && pointerEvent.dragging) {
            // The drop goes to what is under the pointer, and OnEndDrag below to the dragged
            // object. It is sent first, while dragging and pointerDrag are still set, so the
            // target can see what is being dropped.
            ExecuteEvents::ExecuteHierarchy(currentOverGo, pointerEvent, &IDropHandler::OnDrop);
        }
        pointerEvent.eligibleForClick = false;
        pointerEvent.SetPointerPress(nullptr);
        pointerEvent.rawPointerPress.Reset();
        pointerEvent.pointerClick.Reset();
        if (pointerEvent.pointerDrag && pointerEvent.dragging) {
            ExecuteEvents::Execute(pointerEvent.pointerDrag.Get(), pointerEvent, &IEndDragHandler::OnEndDrag);
        }
        pointerEvent.dragging = false;
        pointerEvent.pointerDrag.Reset();
        // A lifted finger hovers over nothing. The mouse doesn't come through here, since its
        // calls pass released as false.
        ExecuteEvents::ExecuteHierarchy(pointerEvent.pointerEnter.Get(), pointerEvent,
                                        &IPointerExitHandler::OnPointerExit);
        pointerEvent.pointerEnter.Reset();
        pointerEvent.hovered.clear();
    }
}

// The mouse's version of the release: the pointer stays on screen, so its hover is kept and not
// ended.
void StandaloneInputModule::ProcessMousePress(PointerEventData& pointerEvent, bool pressed, bool released) {
    GameObject* currentOverGo = pointerEvent.pointerCurrentRaycast.gameObject.Get();
    if (released) {
        // Handles a press that falls in the same frame as the release, so a quick click has its
        // down before its up.
        ProcessTouchPress(pointerEvent, pressed, false);
        // The mouse stays where it is: it leaves the pressed object only if it is elsewhere.
        ExecuteEvents::Execute(pointerEvent.pointerPress(), pointerEvent, &IPointerUpHandler::OnPointerUp);
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        if (pointerEvent.pointerPress() && pointerEvent.pointerPress() == clickHandler &&
            pointerEvent.eligibleForClick) {
            ExecuteEvents::Execute(pointerEvent.pointerPress(), pointerEvent,
                                   &IPointerClickHandler::OnPointerClick);
        } else if (pointerEvent.pointerDrag && pointerEvent.dragging) {
            ExecuteEvents::ExecuteHierarchy(currentOverGo, pointerEvent, &IDropHandler::OnDrop);
        }
        pointerEvent.eligibleForClick = false;
        pointerEvent.SetPointerPress(nullptr);
        pointerEvent.rawPointerPress.Reset();
        pointerEvent.pointerClick.Reset();
        if (pointerEvent.pointerDrag && pointerEvent.dragging) {
            ExecuteEvents::Execute(pointerEvent.pointerDrag.Get(), pointerEvent, &IEndDragHandler::OnEndDrag);
        }
        pointerEvent.dragging = false;
        pointerEvent.pointerDrag.Reset();
        // The first call leaves everything that was hovered and the second enters the new object
        // with all its ancestors. Ancestors common to both therefore get an exit followed by an
        // enter.
        if (currentOverGo != pointerEvent.pointerEnter.Get()) {
            HandlePointerExitAndEnter(pointerEvent, nullptr);
            HandlePointerExitAndEnter(pointerEvent, currentOverGo);
        }
        return;
    }
    ProcessTouchPress(pointerEvent, pressed, false);
}

// The mouse is one pointer with a fixed id. Its entry stays after a release, so lastPress and
// clickTime are there for the next press to count on.
void StandaloneInputModule::ProcessMouseEvent() {
    std::shared_ptr<PointerEventData> data;
    bool created = GetPointerData(kMouseLeftId, data, true);
    data->Reset();
    Vector3 mp = Input::mousePosition();
    Vector2 pos{mp.x, mp.y};
    // On first sight the position is filled in beforehand, so the delta is zero and not a jump
    // from the origin.
    if (created) {
        data->position = pos;
    }
    data->delta = pos - data->position;
    data->position = pos;
    data->scrollDelta = Input::mouseScrollDelta();
    data->button = PointerEventData::InputButton::Left;
    if (EventSystem* es = eventSystem()) {
        es->RaycastAll(*data, m_RaycastResultCache);
        data->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache);
        m_RaycastResultCache.clear();
    }
    // The press has to come first, since ProcessDrag works from the position and drag object it
    // stores.
    ProcessMousePress(*data, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
    ProcessMove(*data);
    ProcessDrag(*data);
    if (data->IsScrolling()) {
        GameObject* over = data->pointerCurrentRaycast.gameObject.Get();
        ExecuteEvents::ExecuteHierarchy(over, *data, &IScrollHandler::OnScroll);
    }
}

// Sent every frame while something is selected, whether or not a key is down. The result tells
// Process whether the object used it.
bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected) {
        return false;
    }
    BaseEventData& data = GetBaseEventData();
    ExecuteEvents::Execute(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
    return data.used();
}

bool StandaloneInputModule::SendMoveEventToSelectedObject() {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    // Acts only in the frame a direction goes down, so holding it doesn't repeat the move.
    if (!selected || (!Input::GetButtonDown("Horizontal") && !Input::GetButtonDown("Vertical"))) {
        return false;
    }
    AxisEventData& data =
        GetAxisEventData(Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical"), 0.6f);
    // An axis inside the dead zone sends nothing and leaves the event unused, so submit still gets
    // its turn.
    if (data.moveDir != MoveDirection::None) {
        ExecuteEvents::Execute(selected, data, &IMoveHandler::OnMove);
    }
    return data.used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected) {
        return false;
    }
    // Submit and cancel share one event. If both go down in one frame both are sent, and either
    // handler can mark it used.
    BaseEventData& data = GetBaseEventData();
    if (Input::GetButtonDown("Submit")) {
        ExecuteEvents::Execute(selected, data, &ISubmitHandler::OnSubmit);
    }
    if (Input::GetButtonDown("Cancel")) {
        ExecuteEvents::Execute(selected, data, &ICancelHandler::OnCancel);
    }
    return data.used();
}

} // namespace Engine
