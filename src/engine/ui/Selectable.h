// Interactive widgets: the Selectable base (interactable, transitions, states), buttons, toggles
// and toggle groups, sliders and scrollbars.
//
// Transitions are data applied at once: ColorTint tints the target graphic (its tint colour, not
// its colour), SpriteSwap sets the target image's override sprite, Animation records the trigger
// name. A widget is interactable when its own flag is set and no enclosing canvas group forbids it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    static ColorBlock defaultColorBlock() { return {}; }
};

struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string selectedTrigger = "Selected";
    std::string disabledTrigger = "Disabled";
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // The own flag and the enclosing canvas groups.
    virtual bool IsInteractable() const;

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    AnimationTriggers animationTriggers;
    // The Animation transition's last trigger (data: no animator runs it here).
    std::string lastAnimationTrigger;

    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    // The target graphic when it is an image.
    Image* image() const;

    SelectionState currentSelectionState() const;
    // Makes this the event system's selected object.
    virtual void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    // No navigation between widgets: the move event is accepted and ignored.
    void OnMove(AxisEventData& eventData) override;

    // Told by canvas groups above when their interactable state may have changed.
    void OnCanvasGroupChanged();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransitionToSelectionState();
    bool IsPressed() const { return isActiveAndEnabled() && isPointerDown_; }
    bool IsHighlighted() const { return isActiveAndEnabled() && isPointerInside_ && !isPointerDown_; }
    bool hasSelection() const { return hasSelection_; }

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<> onClick;

    // A left click on an active, interactable button invokes onClick.
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    enum class ToggleTransition { None = 0, Fade = 1 };

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    // The check mark: shown (tint alpha 1) while on, hidden (0) while off.
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the state and calls onValueChanged when it changed. In a group that may not be all
    // off, the last toggle on cannot be switched off.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    // Shows the check mark as the state says (it may have been set after the toggle was enabled).
    void Start() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool sendCallback);
    void PlayEffect();
    void InternalToggle();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

// At most one of its toggles is on; with allowSwitchOff false, exactly one once any is.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns the first toggle on when none is and the group may not be all off, and keeps only the
    // first active toggle on when several are.
    void EnsureValidState();
    bool AnyTogglesOn() const;
    // The toggles that are on, in registration order.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    std::vector<Toggle*> toggles() const;

    void Start() override;
    void OnEnable() override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

// A value between a minimum and a maximum set by dragging along a container.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    Direction direction() const { return direction_; }
    void SetDirection(Direction value);
    float minValue() const { return minValue_; }
    void SetMinValue(float value);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    float value() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void OnEnable() override;

private:
    void Set(float value, bool sendCallback);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& eventData, const Camera* camera);
    int axis() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }
    bool reverseValue() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }
    Direction direction_ = Direction::LeftToRight;
    float minValue_ = 0, maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

// A handle sized to the visible part of some content, its position the scroll position (0..1).
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    Direction direction() const { return direction_; }
    void SetDirection(Direction value);
    float value() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float size() const { return size_; }
    void SetSize(float value);
    // 0 or 1: continuous; else the value snaps to that many steps.
    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int value);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void OnEnable() override;

private:
    void Set(float value, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& eventData);
    int axis() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }
    bool reverseValue() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    Vector2 offset_;
};

} // namespace Engine
