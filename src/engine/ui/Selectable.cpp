/*
 * Drives the look and the values of clickable and draggable controls. Event handlers record
 * pointer and selection flags, and a state derived from them picks a tint, sprite or trigger.
 * Toggle, Slider and Scrollbar pass value changes through a Set method that compares, stores,
 * redraws and only then notifies, so an unchanged value raises no event. A toggle and its group
 * call each other, which works because the toggle stores its new state first. Slider and Scrollbar
 * show their value through anchors and read drags back in the space of the parent rectangle.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace Engine {

namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

bool LeftButton(const PointerEventData& e) {
    return e.button == PointerEventData::InputButton::Left;
}
} // namespace

// --- Selectable -----------------------------------------------------------------------------------

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) {
        return;
    }
    interactable_ = value;
    if (!interactable_) {
        // A control that can no longer be used gives up the selection, but only if it is the one
        // holding it.
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject()) {
            es->SetSelectedGameObject(nullptr);
        }
    }
    EvaluateAndTransitionToSelectionState();
}

// Both the control's own flag and the canvas groups around it must allow interaction.
bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_.Reset(graphic);
    EvaluateAndTransitionToSelectionState();
}

// Null when the target graphic is not an Image, in which case a sprite swap does nothing.
Image* Selectable::image() const {
    return dynamic_cast<Image*>(targetGraphic_.Get());
}

// The order of the tests is the priority. A selected control under the pointer shows Selected, and
// one that cannot be used shows Disabled even while held down.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (IsPressed()) {
        return SelectionState::Pressed;
    }
    if (hasSelection_) {
        return SelectionState::Selected;
    }
    if (IsHighlighted()) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

// Picks the values for the state first and then applies the one the transition mode uses. Normal
// sets no sprite, so SpriteSwap passes a null override for it. The instant flag matters to the
// colour tint alone, where it makes the fade time zero.
void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        return;
    }
    Color tint;
    std::shared_ptr<Sprite> sprite;
    std::string trigger;
    switch (state) {
    case SelectionState::Normal:
        tint = colors.normalColor;
        trigger = animationTriggers.normalTrigger;
        break;
    case SelectionState::Highlighted:
        tint = colors.highlightedColor;
        sprite = spriteState.highlightedSprite;
        trigger = animationTriggers.highlightedTrigger;
        break;
    case SelectionState::Pressed:
        tint = colors.pressedColor;
        sprite = spriteState.pressedSprite;
        trigger = animationTriggers.pressedTrigger;
        break;
    case SelectionState::Selected:
        tint = colors.selectedColor;
        sprite = spriteState.selectedSprite;
        trigger = animationTriggers.selectedTrigger;
        break;
    case SelectionState::Disabled:
        tint = colors.disabledColor;
        sprite = spriteState.disabledSprite;
        trigger = animationTriggers.disabledTrigger;
        break;
    }
    switch (transition) {
    case Transition::ColorTint:
        if (Graphic* g = targetGraphic()) {
            g->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true,
                              true);
        }
        break;
    case Transition::SpriteSwap:
        if (Image* img = image()) {
            img->SetOverrideSprite(sprite);
        }
        break;
    case Transition::Animation:
        // The trigger name is only recorded here; nothing is played.
        lastAnimationTrigger = trigger;
        break;
    case Transition::None:
        break;
    }
}

// Later changes fade, while OnEnable and OnDisable call DoStateTransition directly with instant
// set.
void Selectable::EvaluateAndTransitionToSelectionState() {
    if (isActiveAndEnabled()) {
        DoStateTransition(currentSelectionState(), false);
    }
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // Asking for a selection while the event system is already changing one would nest the two
    // changes.
    if (!es || es->alreadySelecting()) {
        return;
    }
    es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (!LeftButton(eventData)) {
        return;
    }
    if (IsInteractable()) {
        if (EventSystem* es = EventSystem::current(); es && !es->alreadySelecting()) {
            es->SetSelectedGameObject(gameObject(), &eventData);
        }
    }
    // Set even when the control is not interactable. The state still comes out as Disabled then,
    // because that is tested before the press.
    isPointerDown_ = true;
    EvaluateAndTransitionToSelectionState();
}

// Interactability is not checked, so a control disabled while held still drops its pressed flag.
void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (!LeftButton(eventData)) {
        return;
    }
    isPointerDown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnMove(AxisEventData&) {}

void Selectable::OnCanvasGroupChanged() {
    EvaluateAndTransitionToSelectionState();
}

void Selectable::Awake() {
    // A graphic assigned beforehand is kept; otherwise one on the same object is used.
    if (!targetGraphic_) {
        targetGraphic_.Reset(GetComponent<Graphic>());
    }
}

void Selectable::OnEnable() {
    EventSystem* es = EventSystem::current();
    // OnDisable cleared the flag, so it is read again from the event system, which may already
    // have this object selected.
    hasSelection_ = es && es->currentSelectedGameObject() == gameObject();
    DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() {
    // Clearing the flags keeps an old press or hover from showing when the control is enabled
    // again. The Normal look is applied only if the object itself is still active, as when just
    // this component is switched off.
    isPointerInside_ = isPointerDown_ = hasSelection_ = false;
    if (gameObject()->activeInHierarchy()) {
        DoStateTransition(SelectionState::Normal, true);
    }
}

// --- Button ---------------------------------------------------------------------------------------

void Button::Press() {
    // Clicks and submits both come through here, so these checks hold for either.
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (LeftButton(eventData)) {
        Press();
    }
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

// --- Toggle ---------------------------------------------------------------------------------------

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

// Stores the new state, lets the group react, then plays the effect and notifies. When this toggle
// goes on, the others' callbacks run before its own.
void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) {
        return;
    }
    bool old = isOn_;
    // Must be stored before the group is told. The others call Set(false) in turn and may go off
    // only because AnyTogglesOn already finds this one on.
    isOn_ = value;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The second case is switching off the last toggle of a group that needs one. AnyTogglesOn
        // is false by now, so the toggle goes back on and no callback follows.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect();
    // The last toggle of a group that may not be all off stays on: nothing changed.
    if (sendCallback && isOn_ != old) {
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::PlayEffect() {
    if (Graphic* g = graphic.Get()) {
        // The mark is hidden by fading its alpha over 0.1 seconds, or at once when the transition
        // is None; the graphic itself stays enabled.
        g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, toggleTransition == ToggleTransition::None ? 0.0f : 0.1f,
                          true);
    }
}

// Leaves the old group before joining the new one. An inactive toggle only stores the group, and
// OnEnable registers it. One that arrives switched on turns the others off.
void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group_.Get()) {
        old->UnregisterToggle(this);
    }
    group_.Reset(newGroup);
    if (newGroup && isActiveAndEnabled()) {
        newGroup->RegisterToggle(this);
        if (isOn_) {
            newGroup->NotifyToggleOn(this);
        }
    }
}

void Toggle::InternalToggle() {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (LeftButton(eventData)) {
        InternalToggle();
    }
}

void Toggle::OnSubmit(BaseEventData&) {
    InternalToggle();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        // Registration comes first, so the group already counts this toggle when the others are
        // told to go off.
        g->RegisterToggle(this);
        if (isOn_) {
            g->NotifyToggleOn(this);
        }
    }
    PlayEffect();
}

void Toggle::Start() {
    PlayEffect();
}

// The group reference is kept so OnEnable can rejoin. Until then this toggle does not count in the
// group's checks.
void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) {
        g->UnregisterToggle(this);
    }
    Selectable::OnDisable();
}

// --- ToggleGroup ----------------------------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::toggles() const {
    // Builds a new list in registration order, skipping references that yield null. Callers loop
    // over this copy, so a callback that registers or unregisters a toggle does not invalidate
    // their loop.
    std::vector<Toggle*> out;
    for (const auto& ref : toggles_) {
        if (Toggle* t = ref.Get()) {
            out.push_back(t);
        }
    }
    return out;
}

// Turns off every registered toggle except the given one. The calls back into Toggle::Set end
// quickly, because toggles already off return at once.
void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : toggles()) {
        if (t == toggle) {
            continue;
        }
        if (sendCallback) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // OnEnable and SetGroup can both register the same toggle, so a duplicate is ignored.
    for (const auto& ref : toggles_) {
        if (ref.Get() == toggle) {
            return;
        }
    }
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Empty references are swept out on the same pass.
    std::erase_if(toggles_, [&](const Ref<Toggle>& ref) { return !ref || ref.Get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles()) {
        if (t->isOn()) {
            return true;
        }
    }
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles()) {
        // Active here means switched on, not that the object is active.
        if (t->isOn()) {
            out.push_back(t);
        }
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto active = ActiveToggles();
    return active.empty() ? nullptr : active.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Raised for the length of the loop, or the last toggle would switch itself back on in
    // Toggle::Set. The earlier setting is restored afterwards.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (sendCallback) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = old;
}

// Enforces two rules in turn: at least one toggle on, unless all may be off, and then at most one.
// If the second and third of three are on, the second stays on and the third goes off.
void ToggleGroup::EnsureValidState() {
    auto list = toggles();
    if (!allowSwitchOff && !AnyTogglesOn() && !list.empty()) {
        list.front()->SetIsOn(true);
        // Toggle::Set skips the group when either side is inactive, so the others are told
        // directly.
        NotifyToggleOn(list.front());
    }
    auto active = ActiveToggles();
    if (active.size() > 1) {
        Toggle* first = active.front();
        for (Toggle* t : active) {
            if (t != first) {
                t->SetIsOn(false);
            }
        }
    }
}

void ToggleGroup::Start() {
    EnsureValidState();
}
void ToggleGroup::OnEnable() {
    EnsureValidState();
}

// --- Slider ---------------------------------------------------------------------------------------

// Whole numbers round half to even, as the rest of the UI does.
float Slider::ClampValue(float v) const {
    // Sorting the limits allows a minimum above the maximum: 10 and 0 still clamp to the range 0
    // to 10.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers_ ? std::rint(v) : v;
}

float Slider::value() const {
    return wholeNumbers_ ? std::rint(value_) : value_;
}
void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float input, bool sendCallback) {
    // The comparison uses the clamped value. On a range of 0 to 10 already at 10, an input of 12
    // becomes 10 and raises no event.
    float v = ClampValue(input);
    if (v == value_) {
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (sendCallback) {
        onValueChanged.Invoke(v);
    }
}

float Slider::normalizedValue() const {
    // Equal limits leave no range to measure against, so the position is 0.
    if (Mathf::Approximately(minValue_, maxValue_)) {
        return 0;
    }
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, v));
}

void Slider::SetDirection(Direction v) {
    direction_ = v;
    UpdateVisuals();
}
// Set clamps the value to the new range and notifies if that changed it. The visuals are refreshed
// regardless, since the fraction moves even when the value does not: value 5 on 0 to 10 sits at
// 0.5, but on 4 to 10 at about 0.17.
void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

// Shows the value without changing it. A Filled image gets its fill amount; any other fill is
// stretched by its anchors, so its size follows the parent. At 0.3 it spans 0 to 0.3, or 0.7 to 1
// when reversed.
void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.Get()) {
        auto* img = fill->gameObject()->GetComponent<Image>();
        if (img && img->type == Image::Type::Filled) {
            img->SetFillAmount(n);
        } else {
            Vector2 lo{0, 0}, hi{1, 1};
            if (reverseValue()) {
                At(lo, a) = 1 - n;
            } else {
                At(hi, a) = n;
            }
            fill->SetAnchorMin(lo);
            fill->SetAnchorMax(hi);
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // Both anchors meet at one point on the slider's axis, so the handle keeps its own length
        // there and only its place changes.
        At(lo, a) = At(hi, a) = reverseValue() ? 1 - n : n;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

// Measures the pointer within the handle's parent, or the fill's parent when there is no handle or
// it has no parent. With neither there is no track, and the value stays as it is.
void Slider::UpdateDrag(PointerEventData& eventData, const Camera* camera) {
    RectTransform* container = nullptr;
    if (RectTransform* h = handleRect.Get()) {
        container = h->parentRect();
    }
    if (!container) {
        if (RectTransform* f = fillRect.Get()) {
            container = f->parentRect();
        }
    }
    if (!container) {
        return;
    }
    Rect r = container->rect();
    int a = axis();
    float size = a == 0 ? r.width : r.height;
    // A track without length would mean dividing by zero below.
    if (size <= 0) {
        return;
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(container, eventData.position, camera,
                                                                  local)) {
        return;
    }
    // Distance from the track's low edge as a fraction. For a track 200 wide starting at -100, a
    // pointer at -50 gives 0.25, or 0.75 when reversed. Pointers beyond the ends are clamped.
    float along = (a == 0 ? local.x - r.x : local.y - r.y) / size;
    float v = Mathf::Clamp01(along);
    SetNormalizedValue(reverseValue() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable() || !LeftButton(eventData)) {
        return;
    }
    // The base handles selection and the pressed look first; then the value jumps to the pointer,
    // without waiting for a drag.
    Selectable::OnPointerDown(eventData);
    UpdateDrag(eventData, eventData.pressEventCamera());
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable() || !LeftButton(eventData)) {
        return;
    }
    UpdateDrag(eventData, eventData.pressEventCamera());
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Lets the drag begin without first covering a minimum distance, so small movements count.
    eventData.useDragThreshold = false;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings a stored value into range without raising onValueChanged.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

// --- Scrollbar ------------------------------------------------------------------------------------

float Scrollbar::value() const {
    if (numberOfSteps_ > 1) {
        // Steps are counted at both ends, so n steps leave n - 1 gaps. With 5 steps, 0.3 gives
        // 1.2, rounds to 1 and reads as 0.25. The raw value stays in value_.
        float steps = float(numberOfSteps_ - 1);
        return std::rint(value_ * steps) / steps;
    }
    return value_;
}

void Scrollbar::SetValue(float v) {
    Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::Set(float input, bool sendCallback) {
    // Compares what value() reports before and after, so a move within one step is stored but
    // raises no event. With 5 steps, 0.30 and 0.35 both read as 0.25.
    float old = value();
    value_ = Mathf::Clamp01(input);
    if (old == value()) {
        return;
    }
    UpdateVisuals();
    if (sendCallback) {
        onValueChanged.Invoke(value());
    }
}

void Scrollbar::SetSize(float v) {
    size_ = Mathf::Clamp01(v);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int v) {
    // Settings of 0 and 1 both mean free movement, because value() rounds only above 1.
    numberOfSteps_ = std::clamp(v, 0, 11);
    Set(value_, true);
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction v) {
    direction_ = v;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle) {
        return;
    }
    int a = axis();
    Vector2 lo{0, 0}, hi{1, 1};
    // The handle takes up size_ of the track, so its low edge travels only the rest. With value
    // 0.25 and size 0.2 it spans 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    float movement = Mathf::Clamp01(value()) * (1 - size_);
    if (reverseValue()) {
        At(lo, a) = 1 - movement - size_;
        At(hi, a) = 1 - movement;
    } else {
        At(lo, a) = movement;
        At(hi, a) = movement + size_;
    }
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* handle = handleRect.Get();
    if (!isActiveAndEnabled() || !IsInteractable() || !LeftButton(eventData) || !handle ||
        !handle->parentRect()) {
        return;
    }
    // Remembers where the handle was gripped, relative to its centre, so it does not jump under
    // the pointer. A press outside the handle leaves zero, and the handle then centres on the
    // pointer.
    offset_ = {};
    if (RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.pressPosition,
                                                           eventData.pressEventCamera())) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.pressPosition,
                                                                     eventData.pressEventCamera(), local)) {
            offset_ = local - handle->rect().center();
        }
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable() || !LeftButton(eventData)) {
        return;
    }
    UpdateDrag(eventData);
}

void Scrollbar::UpdateDrag(PointerEventData& eventData) {
    RectTransform* handle = handleRect.Get();
    RectTransform* container = handle ? handle->parentRect() : nullptr;
    if (!container) {
        return;
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(container, eventData.position,
                                                                  eventData.pressEventCamera(), local)) {
        return;
    }
    Rect r = container->rect();
    // Removes the grip and the track's origin, then half the handle's length beyond its sizeDelta,
    // to get the handle's low edge. On a track of 100 starting at 0, with size 0.2, a handle 20
    // long and zero sizeDelta, a pointer at 50 gives 40; 40 of the 80 left to travel is 0.5.
    Vector2 corner = local - offset_ - r.position() - (handle->rect().size() - handle->sizeDelta()) * 0.5f;
    int a = axis();
    float remaining = (a == 0 ? r.width : r.height) * (1 - size_);
    // A handle that fills the track has nowhere to go, and the division below would be by zero.
    if (remaining <= 0) {
        return;
    }
    float t = (a == 0 ? corner.x : corner.y) / remaining;
    SetValue(Mathf::Clamp01(reverseValue() ? 1 - t : t));
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    // Places the handle from the stored value and size without notifying listeners.
    UpdateVisuals();
}

} // namespace Engine
