/*
 * Moves a content rectangle inside a view rectangle in answer to drags, the wheel, scrollbars and
 * code, and lets it glide or spring back between frames. The maths compares two cached boxes in
 * the view's space, so the bounds are refreshed before they are read and again after the content
 * moves. Event handlers place the content or set a flag. LateUpdate then applies spring and
 * inertia and, when something differs from the last snapshot, refreshes the scrollbars and raises
 * onValueChanged. Scrollbars feed back through SetNormalizedPosition, which is why they are
 * updated without notifying.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace Engine {

namespace {
// Returns a reference, so loops over the axes can write a component in place. Axis 0 is x and any
// other value is y.
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Get(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Critically damped spring step towards target. It returns the new position and updates
// currentVelocity for the next frame. deltaTime must be above zero because the overshoot branch
// divides by it; LateUpdate calls this only when dt > 0.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime) {
    // The floor keeps omega finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step reached or passed the target. Snapping there, with a velocity that works
    // out as zero, keeps the spring from swinging to the other side.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = (output - originalTo) / deltaTime;
    }
    return output;
}

bool LeftButton(const PointerEventData& e) {
    return e.button == PointerEventData::InputButton::Left;
}
} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport_.Get()) {
        return v;
    }
    return AsRectTransform(transform());
}

void ScrollRect::EnsureLayoutHasRebuilt() const {
    // Sizes read while a rebuild is pending would be stale. The second test keeps a call made
    // during a rebuild from starting another one.
    if (LayoutRebuilder::HasPending() && !LayoutRebuilder::IsRebuilding()) {
        Canvas::ForceUpdateCanvases();
    }
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    if (!view) {
        return;
    }
    Rect vr = view->rect();
    viewBounds_ = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};
    RectTransform* c = content_.Get();
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // The corners go through world space, so scale or rotation between content and view is
    // included. The box is the axis-aligned hull of the four transformed points.
    auto corners = c->GetWorldCorners();
    Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 max{-min.x, -min.y};
    for (const Vector3& w : corners) {
        Vector3 p = view->InverseTransformPoint(w);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    // Content smaller than the view cannot scroll: its bounds grow to the view's size, away from
    // its pivot (content pinned at the top grows downwards).
    Vector2 size = max - min, center = (min + max) * 0.5f;
    Vector2 pivot = c->pivot();
    Vector2 viewSize = viewBounds_.size();
    for (int a = 0; a < 2; ++a) {
        float excess = Get(viewSize, a) - Get(size, a);
        if (excess > 0) {
            // Shifts the centre so the growth goes away from the pivot. For a view from -200 to 0
            // and content from -100 to 0 with pivot y 1, excess is 100 and the centre goes from
            // -50 to -100, giving bounds of -200 to 0.
            At(center, a) -= excess * (Get(pivot, a) - 0.5f);
            At(size, a) = Get(viewSize, a);
        }
    }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Works on the cached bounds, so callers run UpdateBounds first. An axis that is switched off gets
// no correction, and gaps within 0.001 count as none, so rounding does not start a spring.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    Vector2 min = contentBounds_.min, max = contentBounds_.max;
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        float maxOffset = viewBounds_.max.x - max.x;
        float minOffset = viewBounds_.min.x - min.x;
        // A gap at the left edge is tested first. With the view at 0 to 100 and content at 0 to
        // 300, a delta of 20 puts the content's left at 20, so the offset is -20.
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        float maxOffset = viewBounds_.max.y - max.y;
        float minOffset = viewBounds_.min.y - min.y;
        // Here the top edge is tested first, so the top takes precedence as the left does
        // horizontally.
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// Turns a pull past the edge into the smaller distance shown, which approaches viewSize but never
// reaches it. With a view of 200 and a pull of 100, the result is (1 - 1 / 1.275) * 200, about 43.
// The sign of the pull is kept.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0) {
        return 0;
    }
    float sign = overStretching < 0 ? -1.0f : 1.0f;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// Drags, the wheel and LateUpdate move the content through here, so an axis that is switched off
// keeps its coordinate. SetNormalizedPosition bypasses this method and is not limited by those
// flags.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.Get();
    if (!c) {
        return;
    }
    Vector2 current = c->anchoredPosition();
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    if (position != current) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

// --- normalized position --------------------------------------------------------------------------

float ScrollRect::NormalizedAlong(int axis) const {
    UpdateBounds();
    float cs = Get(contentBounds_.size(), axis), vs = Get(viewBounds_.size(), axis);
    // With nothing hidden the division below would be by zero or by a negative length, so the
    // answer is just one end or the other.
    if (cs <= vs || Mathf::Approximately(cs, vs)) {
        return Get(viewBounds_.min, axis) > Get(contentBounds_.min, axis) ? 1.0f : 0.0f;
    }
    // The share of the hidden length lying before the view's low edge. With the view starting at 0
    // and 100 long, and content starting at -50 and 300 long, it is 50 / 200 = 0.25.
    return (Get(viewBounds_.min, axis) - Get(contentBounds_.min, axis)) / (cs - vs);
}

float ScrollRect::horizontalNormalizedPosition() const {
    EnsureLayoutHasRebuilt();
    return NormalizedAlong(0);
}

float ScrollRect::verticalNormalizedPosition() const {
    EnsureLayoutHasRebuilt();
    return NormalizedAlong(1);
}

Vector2 ScrollRect::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

// The axes are set in turn. Each call refreshes the bounds, so the second works from the content
// as the first left it.
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition(value, 0);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition(value, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content_.Get();
    if (!c) {
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    if (movementType == MovementType::Clamped) {
        value = Mathf::Clamp01(value);
    }
    float hidden = Get(contentBounds_.size(), axis) - Get(viewBounds_.size(), axis);
    // Inverts NormalizedAlong: value 0.25 with 200 hidden and the view starting at 0 puts the
    // content's low edge at -50. The anchored position is then shifted by the difference between
    // that edge and the present one.
    float contentMin = Get(viewBounds_.min, axis) - value * hidden;
    Vector2 anchored = c->anchoredPosition();
    float target = Get(anchored, axis) + contentMin - Get(contentBounds_.min, axis);
    // Moves of 0.01 or less are ignored and leave the velocity alone. A real move clears it on
    // this axis, or inertia would carry the content away from the requested place.
    if (std::fabs(Get(anchored, axis) - target) > 0.01f) {
        At(anchored, axis) = target;
        c->SetAnchoredPosition(anchored);
        At(velocity_, axis) = 0;
        UpdateBounds();
    }
}

// --- scrollbars -----------------------------------------------------------------------------------

void ScrollRect::HookScrollbar(Ref<Scrollbar>& slot, SubscriptionToken& token, Scrollbar* value, int axis) {
    // A token of 0 means not subscribed. The old listener must go before the slot is overwritten,
    // since the slot is the way to reach the old scrollbar.
    if (Scrollbar* old = slot.Get(); old && token) {
        old->onValueChanged.RemoveListener(token);
    }
    token = 0;
    slot.Reset(value);
    // While the view is inactive only the slot is stored, and OnEnable subscribes later. The
    // listener holds a Ref instead of a raw pointer and does nothing when it yields null.
    if (value && isActiveAndEnabled()) {
        Ref<ScrollRect> self(this);
        token = value->onValueChanged.AddListener([self, axis](float v) {
            if (ScrollRect* s = self.Get()) {
                s->SetNormalizedPosition(v, axis);
            }
        });
    }
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* value) {
    HookScrollbar(horizontalScrollbar_, horizontalToken_, value, 0);
}
void ScrollRect::SetVerticalScrollbar(Scrollbar* value) {
    HookScrollbar(verticalScrollbar_, verticalToken_, value, 1);
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    if (Scrollbar* h = horizontalScrollbar_.Get()) {
        float cs = contentBounds_.size().x;
        // The handle shrinks while the content is pulled past an edge: a view of 100, content of
        // 400 and an offset of 20 give 0.2 instead of 0.25. Content without extent fills the bar.
        h->SetSize(cs > 0 ? Mathf::Clamp01((viewBounds_.size().x - std::fabs(offset.x)) / cs) : 1.0f);
        // Notifying here would run the listener from HookScrollbar, which could move the content
        // again and clear its velocity.
        h->SetValueWithoutNotify(NormalizedAlong(0));
    }
    if (Scrollbar* v = verticalScrollbar_.Get()) {
        float cs = contentBounds_.size().y;
        v->SetSize(cs > 0 ? Mathf::Clamp01((viewBounds_.size().y - std::fabs(offset.y)) / cs) : 1.0f);
        v->SetValueWithoutNotify(NormalizedAlong(1));
    }
}

// --- dragging -------------------------------------------------------------------------------------

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (LeftButton(eventData)) {
        velocity_ = {};
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!LeftButton(eventData) || !isActiveAndEnabled() || !content_) {
        return;
    }
    // The pointer and content positions recorded here stay fixed for the whole drag. OnDrag works
    // from them and not from the previous event, so the rubber resistance does not build up.
    UpdateBounds();
    pointerStartLocalCursor_ = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        viewRect(), eventData.position, eventData.pressEventCamera(), pointerStartLocalCursor_);
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !LeftButton(eventData) || !isActiveAndEnabled() || !content_) {
        return;
    }
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            viewRect(), eventData.position, eventData.pressEventCamera(), localCursor)) {
        return;
    }
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (localCursor - pointerStartLocalCursor_);
    // CalculateOffset expects a move relative to the cached bounds, hence the wanted position
    // minus the present one. Adding the offset puts the content exactly at the edge.
    Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    // Elastic gives back part of the overshoot. The offset points back towards the view, so
    // subtracting its rubber value leaves the content a damped distance beyond the edge.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) {
            position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        }
        if (offset.y != 0) {
            position.y -= RubberDelta(offset.y, viewBounds_.size().y);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (LeftButton(eventData)) {
        dragging_ = false;
    }
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content_) {
        return;
    }
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // A positive wheel y lowers the content's anchored y.
    delta.y *= -1;
    // A view that scrolls one way takes the larger wheel component, so a sideways wheel still
    // moves a vertical list: (3, -1) becomes (0, 3).
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0;
    }
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity;
    // Only Clamped is held at the edge here. Elastic may overshoot, and LateUpdate pulls it back.
    if (movementType == MovementType::Clamped) {
        position += CalculateOffset(position - content_->anchoredPosition());
    }
    scrolling_ = true;
    SetContentAnchoredPosition(position);
}

// --- the frame ------------------------------------------------------------------------------------

void ScrollRect::UpdatePrevData() {
    // The snapshot serves both the change test and the drag velocity in LateUpdate.
    prevPosition_ = content_ ? content_->anchoredPosition() : Vector2{};
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) {
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    // With no move added, this is how far the content is out of place now.
    Vector2 offset = CalculateOffset({});
    if (dt > 0) {
        if (!dragging_ && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
            Vector2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType == MovementType::Elastic && Get(offset, axis) != 0) {
                    float speed = Get(velocity_, axis);
                    // A wheel step since the last frame triples the spring time, 0.1 to 0.3 by
                    // default, so the return does not fight the wheel.
                    float smoothTime = scrolling_ ? elasticity * 3.0f : elasticity;
                    At(position, axis) = SmoothDamp(Get(c->anchoredPosition(), axis),
                                                    Get(c->anchoredPosition(), axis) + Get(offset, axis),
                                                    speed, smoothTime, dt);
                    if (std::fabs(speed) < 1) {
                        speed = 0;
                    }
                    At(velocity_, axis) = speed;
                } else if (inertia) {
                    // decelerationRate is the fraction of speed left after one second, whatever
                    // the frame rate: at 0.135, a speed of 1000 falls to 135. Speeds below 1 are
                    // cut to zero, or the decay would never end.
                    At(velocity_, axis) *= std::pow(decelerationRate, dt);
                    if (std::fabs(Get(velocity_, axis)) < 1) {
                        At(velocity_, axis) = 0;
                    }
                    At(position, axis) += Get(velocity_, axis) * dt;
                } else {
                    At(velocity_, axis) = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                // The remaining correction replaces offset, so the scrollbars below get the value
                // that matches the clamped position.
                offset = CalculateOffset(position - c->anchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia) {
            // Gathers the speed for the glide after release from the content's actual movement
            // since the snapshot. The blend evens out jerky frames: at dt 0.02 the velocity goes a
            // fifth of the way to the new one.
            Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
            velocity_ = velocity_ + (newVelocity - velocity_) * std::min(1.0f, dt * 10);
        }
    }
    if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        c->anchoredPosition() != prevPosition_) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(normalizedPosition());
        // Taken after the listeners have run, so a move they make through this view goes into the
        // snapshot and is not reported again next frame.
        UpdatePrevData();
    }
    scrolling_ = false;
}

void ScrollRect::OnEnable() {
    // Tokens copied from an original belong to its scrollbars' lists, not to these.
    horizontalToken_ = verticalToken_ = 0;
    // Passing each scrollbar through its own setter subscribes to it again. The snapshot at the
    // end keeps the starting position from being reported as a change.
    SetHorizontalScrollbar(horizontalScrollbar_.Get());
    SetVerticalScrollbar(verticalScrollbar_.Get());
    UpdateBounds();
    UpdatePrevData();
}

// Unsubscribes but keeps the scrollbar slots, so OnEnable can hook them again. Drag and velocity
// are dropped, so nothing resumes on re-enabling.
void ScrollRect::OnDisable() {
    if (Scrollbar* h = horizontalScrollbar_.Get(); h && horizontalToken_) {
        h->onValueChanged.RemoveListener(horizontalToken_);
    }
    if (Scrollbar* v = verticalScrollbar_.Get(); v && verticalToken_) {
        v->onValueChanged.RemoveListener(verticalToken_);
    }
    horizontalToken_ = verticalToken_ = 0;
    dragging_ = false;
    scrolling_ = false;
    velocity_ = {};
}

} // namespace Engine
