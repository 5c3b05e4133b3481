// A scroll view: content moved inside a viewport by dragging, with elastic or clamped edges,
// inertia and optional scrollbars.
//
// normalizedPosition runs 0..1 on each axis; horizontal 0 is the left end, vertical 1 the top.
// Bounds are the content's rectangle seen in the viewport's space; content smaller than the
// viewport cannot scroll. With Clamped movement a position set from code is clamped to 0..1 at
// once; with Elastic it springs back in LateUpdate; Unrestricted keeps it. The drag handlers are
// virtual so that a subclass can pass drags on (to an enclosing scroll view, for example).
#pragma once
#include "engine/objects/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* value) { content_.Reset(value); }
    // The viewport, or this object's rectangle when none is set.
    RectTransform* viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* value) { viewport_.Reset(value); }
    RectTransform* viewRect() const;

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    UIEvent<Vector2> onValueChanged;

    Scrollbar* horizontalScrollbar() const { return horizontalScrollbar_.Get(); }
    void SetHorizontalScrollbar(Scrollbar* value);
    Scrollbar* verticalScrollbar() const { return verticalScrollbar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* value);

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 value) { velocity_ = value; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    struct Bounds2 {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        Vector2 center() const { return (min + max) * 0.5f; }
        bool operator==(const Bounds2&) const = default;
    };
    // Recomputes the view and content bounds (in the viewport's space).
    void UpdateBounds() const;
    // How far the content must move (after moving by delta) to stay within the view.
    Vector2 CalculateOffset(Vector2 delta) const;
    virtual void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    void UpdateScrollbars(Vector2 offset);
    static float RubberDelta(float overStretching, float viewSize);

    mutable Bounds2 viewBounds_, contentBounds_;

private:
    void UpdatePrevData();
    void EnsureLayoutHasRebuilt() const;
    float NormalizedAlong(int axis) const;
    void HookScrollbar(Ref<Scrollbar>& slot, SubscriptionToken& token, Scrollbar* value, int axis);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;
    SubscriptionToken horizontalToken_ = 0, verticalToken_ = 0;
    Vector2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    Bounds2 prevViewBounds_, prevContentBounds_;
};

} // namespace Engine
