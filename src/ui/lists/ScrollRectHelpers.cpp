/*
 * Moves scroll views from code and adjusts how they react to drags and short content. The centring
 * component and the auto-scroll functions convert world or content units to normalized positions
 * and write each step back to the view, while the percentage scroller drives the scrollbar from
 * its own routine. These paths span several frames, so they hold Ref handles and test them again
 * after waiting. The bubbling view and the spacer work on their own, from drag events and
 * per-frame size checks.
 */
#include "ui/lists/ScrollRectHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "engine/util/Log.h"
#include "engine/objects/Time.h"
#include "ui/input/InputLock.h"
#include "ui/tweens/UITweenController.h"

using namespace Engine;

namespace {

std::string Text(Vector2 v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", double(v.x), double(v.y));
    return buffer;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A missing rectangle counts as zero size, so callers can subtract sizes without testing for null.
Vector2 SizeOf(const RectTransform* rect) {
    if (!rect) {
        return {};
    }
    Rect r = rect->rect();
    return {r.width, r.height};
}

} // namespace

// --- centring an item ----------------------------------------------------------------------------

Vector3 ScrollRectEnsureVisible::GetWidgetWorldPoint(const RectTransform* rect) {
    Rect r = rect->rect();
    Vector2 pivot = rect->pivot();
    Vector3 local = rect->localPosition();
    // The local position is that of the pivot, so the offset from pivot to centre is added: a
    // width of 100 with pivot.x 0 at x = 20 has its centre at 70. The point is in the parent's
    // space, hence the parent's transform below.
    Vector3 point{local.x + (0.5f - pivot.x) * r.width, local.y + (0.5f - pivot.y) * r.height, local.z};
    Transform* parent = rect->parent();
    return parent ? parent->TransformPoint(point) : point;
}

void ScrollRectEnsureVisible::Awake() {
    _mScrollRect.Reset(GetComponent<ScrollRect>());
    _mScrollTransform.Reset(AsRectTransform(transform()));
    if (_mScrollRect) {
        _mContent.Reset(_mScrollRect->content());
    }
}

void ScrollRectEnsureVisible::OnEnable() {
    if (_mScrollRect && _mContent) {
        // Each enable starts again at the left and top edges; a normalized y of 1 is the top.
        normalizedPosition = {0, 1};
        _mScrollRect->SetNormalizedPosition(normalizedPosition);
    }
}

void ScrollRectEnsureVisible::Update() {
    if (_mScrollRect) {
        NormalizedY = _mScrollRect->verticalNormalizedPosition();
    }
}

// Requires a valid target, _mScrollRect and _mScrollTransform; the callers test the target and the
// scroll view before each call.
Vector2 ScrollRectEnsureVisible::Compute(const RectTransform* target, bool log) const {
    ScrollRect* scroll = _mScrollRect.Get();
    RectTransform* own = _mScrollTransform.Get();
    // Both centres are brought into the scroll view's own space, so their difference is in the
    // same units as the sizes below. Without a MaskTransform the goal is that space's origin,
    // which is the view's pivot.
    Vector3 item = own->InverseTransformPoint(GetWidgetWorldPoint(target));
    Vector3 mask =
        MaskTransform ? own->InverseTransformPoint(GetWidgetWorldPoint(MaskTransform.Get())) : Vector3{};
    Vector2 d{mask.x - item.x, mask.y - item.y};
    // Only the part of the content that exceeds the view can scroll. With content 1000 high and a
    // view of 400 the range is 600, so an item 150 below the goal gives n.y = 0.25 and moves the
    // position from 1 to 0.75.
    Vector2 range = SizeOf(_mContent.Get()) - SizeOf(own);
    // An axis that has no range or is switched off contributes 0: this avoids dividing by zero and
    // keeps that axis where it is.
    Vector2 n{range.x != 0 && scroll->horizontal ? d.x / range.x : 0,
              range.y != 0 && scroll->vertical ? d.y / range.y : 0};
    Vector2 p = scroll->normalizedPosition() - n;
    if (log) {
        Debug::Log("Normalized difference: " + Text(n));
        Debug::Log("New normalized position: " + Text(p));
    }
    // Other movement types stop at the content's edges, so an item near an end comes as close to
    // the goal as the range permits.
    if (scroll->movementType != ScrollRect::MovementType::Unrestricted) {
        p = {Clamp01(p.x), Clamp01(p.y)};
        if (log) {
            Debug::Log("Clamped normalized position: " + Text(p));
        }
    }
    return p;
}

void ScrollRectEnsureVisible::TweenedFloatValue(float value) {
    if (_mScrollRect) {
        // Only the vertical part is driven; the horizontal position is read anew on each step, so
        // it is left as it is.
        _mScrollRect->SetNormalizedPosition({_mScrollRect->horizontalNormalizedPosition(), value});
    }
    Debug::Log("rect pos : " + std::to_string(value));
}

void ScrollRectEnsureVisible::Settle(float toY) {
    TweenArgs args;
    args.from = _mScrollRect->verticalNormalizedPosition();
    args.to = toY;
    args.time = AnimTime;
    args.easeType = EaseType::linear;
    // The tween is started on the game object and calls back later, so the callback holds a Ref
    // and tests it instead of using a bare this.
    Ref<ScrollRectEnsureVisible> self(this);
    args.onupdate = [self](float value) {
        if (auto* s = self.Get()) {
            s->TweenedFloatValue(value);
        }
    };
    Tween::ValueTo(gameObject(), args);
}

void ScrollRectEnsureVisible::CenterOnItem(RectTransform* target) {
    if (!target || !_mScrollRect || !_mContent || !gameObject()->activeInHierarchy()) {
        return;
    }
    StartRoutine(CenterAfterLayout(Ref<RectTransform>(target)));
}

Routine ScrollRectEnsureVisible::CenterAfterLayout(Ref<RectTransform> target) {
    co_await WaitForEndOfFrame{};
    // The target or the view may have gone during the wait, so the tests made before the start are
    // repeated.
    if (!target || !_mScrollRect) {
        co_return;
    }
    Vector2 p = Compute(target.Get(), true);
    // Snapping applies both axes at once, while the animated way moves only the vertical one.
    if (Snap) {
        _mScrollRect->SetNormalizedPosition(p);
    } else {
        Settle(p.y);
    }
}

void ScrollRectEnsureVisible::CenterOnItem(RectTransform* target, UITweenController* tween) {
    if (!tween || !target || !_mScrollRect || !_mContent || !gameObject()->activeInHierarchy()) {
        return;
    }
    StartRoutine(Chase(Ref<RectTransform>(target), Ref<UITweenController>(tween)));
}

// Follows a target that a running tween is still moving: the goal is computed anew each frame, and
// once the tween stops, or is gone, Settle covers the remaining distance to the last goal.
Routine ScrollRectEnsureVisible::Chase(Ref<RectTransform> target, Ref<UITweenController> tween) {
    Vector2 p = _mScrollRect->normalizedPosition();
    for (int frames = 0;; ++frames) {
        if (!target || !_mScrollRect) {
            co_return;
        }
        // Requiring frames > 0 guarantees at least one computed goal even when no tween is playing
        // yet; otherwise p would still be the starting position.
        if ((!tween || !tween->AnyTweenPlaying()) && frames > 0) {
            Settle(p.y);
            co_return;
        }
        p = Compute(target.Get(), false);
        Vector2 now = _mScrollRect->normalizedPosition();
        // Without Snap each frame covers half of the remaining vertical distance: from 1 towards
        // 0.6 it goes to 0.8, then 0.7, then 0.65.
        _mScrollRect->SetNormalizedPosition(Snap ? p : Vector2{now.x, (now.y + p.y) / 2});
        co_await NextFrame{};
    }
}

// --- automatic scrolls in content units ------------------------------------------------------

namespace ScrollRectAutoScroll {

void ScrollRectAutoScrollUpdater::OnUpdateAutoScroll(Vector2 value) {
    if (scrollRect) {
        scrollRect->SetNormalizedPosition(Normalize(scrollRect.Get(), value.x, value.y));
    }
}

void ScrollRectAutoScrollUpdater::OnCompleteAutoScroll() {
    // Set before the destroy, so the waiting routine sees the end whether or not this component
    // still exists on its next check.
    complete_ = true;
    Object::Destroy(this);
}

Vector2 GetScrollMax(const ScrollRect* scroll) {
    return SizeOf(scroll->content()) - SizeOf(scroll->viewRect());
}

// Content units grow rightwards from 0 and run downwards from 0 to -max.y. With max = (200, 600),
// h = 0.5 gives x = 100 and v = 0.25 gives y = -450.
Vector2 Denormalize(const ScrollRect* scroll, float h, float v) {
    Vector2 max = GetScrollMax(scroll);
    return {h * max.x, v * max.y - max.y};
}

// The inverse of Denormalize, held within the ends: with max.y = 600, y = -450 gives 0.25, and y =
// 50 is clamped to 1.
Vector2 Normalize(const ScrollRect* scroll, float x, float y) {
    Vector2 max = GetScrollMax(scroll);
    return {Clamp01(x / max.x), Clamp01((y + max.y) / max.y)};
}

Vector2 GetDenormalizedPosition(const ScrollRect* scroll) {
    return Denormalize(scroll, scroll->horizontalNormalizedPosition(), scroll->verticalNormalizedPosition());
}

float GetHorizontalDenormalizedPosition(const ScrollRect* scroll) {
    return GetDenormalizedPosition(scroll).x;
}

float GetVerticalDenormalizedPosition(const ScrollRect* scroll) {
    return GetDenormalizedPosition(scroll).y;
}

bool IsEqual(float a, float b) {
    // This is the smallest subnormal float, lost to rounding when added to ordinary values, so the
    // test is in effect exact equality. A NaN on either side compares unequal.
    const float e = std::numeric_limits<float>::denorm_min();
    return b - e <= a && a <= b + e;
}

bool IsEqual(Vector2 a, Vector2 b) {
    return IsEqual(a.x, b.x) && IsEqual(a.y, b.y);
}

Routine AutoScrollToLocalPosition(ScrollRect* scroll, Vector2 position, float duration, EaseType easeType) {
    if (!scroll) {
        co_return;
    }
    Vector2 current = GetDenormalizedPosition(scroll);
    // A switched-off axis keeps its current value, so a request that differs only on that axis
    // ends at the test below without a tween.
    Vector2 target{scroll->horizontal ? position.x : current.x, scroll->vertical ? position.y : current.y};
    if (IsEqual(target, current)) {
        co_return;
    }
    auto* updater = scroll->gameObject()->AddComponent<ScrollRectAutoScrollUpdater>();
    updater->scrollRect.Reset(scroll);
    // The tween callbacks and the loop below share this updater through Refs. If it is destroyed
    // early, the callbacks do nothing and the loop ends instead of waiting forever.
    Ref<ScrollRectAutoScrollUpdater> ref(updater);
    TweenArgs args;
    args.from = current;
    args.to = target;
    args.time = duration;
    args.easeType = easeType;
    args.onupdate = [ref](Vector2 value) {
        if (auto* u = ref.Get()) {
            u->OnUpdateAutoScroll(value);
        }
    };
    args.oncomplete = [ref]() {
        if (auto* u = ref.Get()) {
            u->OnCompleteAutoScroll();
        }
    };
    Tween::ValueTo(scroll->gameObject(), args);
    while (ref && !ref->IsComplete()) {
        co_await NextFrame{};
    }
}

Routine AutoScrollToWorldPosition(ScrollRect* scroll, Vector3 worldPosition, float duration,
                                  EaseType easeType) {
    // Tested here as well as in the inner routine, because the transform is used before that
    // routine starts.
    if (!scroll) {
        co_return;
    }
    // The point is expressed in the scroll view's own local space, with its world z replaced by 0,
    // and then taken as a position in content units.
    Vector3 local = scroll->transform()->InverseTransformPoint({worldPosition.x, worldPosition.y, 0});
    co_await AutoScrollToLocalPosition(scroll, {local.x, local.y}, duration, easeType);
}

} // namespace ScrollRectAutoScroll

// --- scripted scroll between normalized positions -------------------------------------------

PercentageAutoScroller* PercentageAutoScroller::CreateAutoScroll(ScrollRect* scroller, bool isVertical,
                                                                 float autoScrollTarget,
                                                                 float autoScrollStart, float animTime,
                                                                 float startDelay, bool lockInput,
                                                                 GameObject* targetObj) {
    if (!scroller) {
        return nullptr;
    }
    // The component is reused, so a view has one scroller and a new request replaces the routine
    // already running rather than competing with it for the scrollbar.
    auto* c = scroller->GetComponent<PercentageAutoScroller>();
    if (!c) {
        c = scroller->gameObject()->AddComponent<PercentageAutoScroller>();
    }
    c->StartAutoScroll(scroller, isVertical, autoScrollTarget, autoScrollStart, animTime, startDelay,
                       lockInput, targetObj);
    return c;
}

Scrollbar* PercentageAutoScroller::Bar() const {
    ScrollRect* s = scroller.Get();
    return s ? (isVertial ? s->verticalScrollbar() : s->horizontalScrollbar()) : nullptr;
}

float PercentageAutoScroller::GetTargetPercent(GameObject* targetObj) const {
    RectTransform* content = scroller ? scroller->content() : nullptr;
    if (!content || !targetObj) {
        return 0;
    }
    Rect r = content->rect();
    float s = isVertial ? r.height : r.width;
    Vector3 local = targetObj->transform()->localPosition();
    // Reads the position as an offset from the content's centre: with a height of 1000, y = -250
    // gives 0.25 and y = 0 gives 0.5. A zero size gives 0 instead of a division by zero.
    return s == 0 ? 0 : (s * 0.5f + (isVertial ? local.y : local.x)) / s;
}

void PercentageAutoScroller::StartAutoScroll(ScrollRect* scrollView, bool isVertical, float autoScrollTarget,
                                             float start, float time, float delay, bool lock,
                                             GameObject* targetObj) {
    // The view and direction are stored first because Bar and GetTargetPercent read them.
    scroller.Reset(scrollView);
    animTime = time;
    startDelay = delay;
    isVertial = isVertical;
    lockInput = lock;
    Scrollbar* bar = Bar();
    // The scroll is driven through the scrollbar: without one there is nothing to move.
    if (!bar) {
        return;
    }
    // A start of -1 or less means "from where the bar is now". A target object, when given, takes
    // precedence over autoScrollTarget.
    autoScrollStart = start > -1 ? start : bar->value();
    float target = targetObj ? GetTargetPercent(targetObj) : autoScrollTarget;
    StopRoutine(autoScrollCo);
    autoScrollCo = StartRoutine(Run(target));
}

Routine PercentageAutoScroller::Run(float target) {
    // Held by the routine's frame: a scroll stopped, or ended with its screen, gives the input back.
    std::optional<InputLock::Scope> lock;
    if (lockInput) {
        lock.emplace();
        hasLockedInput = true;
    }
    // Inertia is off for the whole scroll, so leftover speed from a drag can't add to the scripted
    // movement.
    FreezeScrollerIntertia();
    co_await WaitForSeconds{startDelay};
    co_await WaitForEndOfFrame{};
    if (Scrollbar* bar = Bar()) {
        bar->SetValue(autoScrollStart);
    }
    co_await WaitForSeconds{0.2f};
    float t = 0, progress = 0;
    do {
        t += Time::deltaTime();
        progress = Clamp01(t / animTime);
        // Quadratic ease in and out, with a running from 0 to 2 over animTime: a quarter of the
        // time gives a = 0.5 and eased = 0.125, and half the time gives 0.5 from either branch.
        float a = t / (animTime * 0.5f);
        float eased = a < 1 ? 0.5f * a * a : -0.5f * ((a - 1) * (a - 3) - 1);
        float value = autoScrollStart + (target - autoScrollStart) * Clamp01(eased);
        co_await WaitForEndOfFrame{};
        if (Scrollbar* bar = Bar()) {
            bar->SetValue(value);
        }
        co_await NextFrame{};
    } while (progress < 1);
    lock.reset();
    hasLockedInput = false;
    co_await NextFrame{};
    // The last step can run past animTime, where the curve turns back down (a = 2.2 gives 0.98),
    // so the exact target is written once more.
    if (Scrollbar* bar = Bar()) {
        bar->SetValue(target);
    }
    UnfreezeScrollerIntertia();
}

// Stopping the routine also skips its final step, so inertia stays off until
// UnfreezeScrollerIntertia is called or a later scroll runs to its end.
void PercentageAutoScroller::AbortAutoScroll() {
    hasLockedInput = false;
    FreezeScrollerIntertia();
    // The stopped routine's frame lets its input lock go.
    StopRoutine(autoScrollCo);
}

void PercentageAutoScroller::FreezeScrollerIntertia() {
    if (scroller) {
        scroller->inertia = false;
    }
}

void PercentageAutoScroller::UnfreezeScrollerIntertia() {
    if (scroller) {
        scroller->inertia = true;
    }
}

// --- drags handed on ---------------------------------------------------------------------------

void ScrollRectBubbleUp::Start() {
    // A target set on the view itself wins; otherwise the target and threshold are taken together
    // from the field component, replacing this view's own threshold.
    if (!BubbleToScrollRect) {
        if (auto* field = GetComponent<ScrollRectBubbleUpField>(); field && field->BubbleToScrollRect) {
            BubbleToScrollRect = field->BubbleToScrollRect;
            threshold = field->threshold;
        }
    }
}

bool ScrollRectBubbleUp::PassesOn(Vector2 delta) const {
    if (threshold == -1) {
        return true;
    }
    // The 0.01 floor prevents a division by zero on a purely horizontal or vertical step. r tells
    // which direction dominates, and s, between 0 and 1, how diagonal the step is.
    float r = std::max(std::abs(delta.x), 0.01f) / std::max(std::abs(delta.y), 0.01f);
    float s = r > 1 ? 1 / r : r;
    // A horizontal-only view keeps steps that are clearly its own: with a threshold of 0.5, (10,
    // 2) gives s = 0.2 and stays here, while (10, 8) gives 0.8 and is handed on. At the default of
    // 1, every mainly horizontal step stays. The next test mirrors this for vertical-only views.
    if (r >= 1 && s <= threshold && horizontal && !vertical) {
        return false;
    }
    if (r <= 1 && s <= threshold && vertical && !horizontal) {
        return false;
    }
    return true;
}

void ScrollRectBubbleUp::OnBeginDrag(PointerEventData& eventData) {
    ScrollRect::OnBeginDrag(eventData);
    if (ScrollRect* outer = BubbleToScrollRect.Get()) {
        // Begin and end are passed on without asking PassesOn, so the enclosing view gets a
        // complete drag even when the steps between are held back.
        outer->OnBeginDrag(eventData);
    }
}

void ScrollRectBubbleUp::OnDrag(PointerEventData& eventData) {
    ScrollRect::OnDrag(eventData);
    if (ScrollRect* outer = BubbleToScrollRect.Get(); outer && PassesOn(eventData.delta)) {
        outer->OnDrag(eventData);
    }
}

void ScrollRectBubbleUp::OnEndDrag(PointerEventData& eventData) {
    ScrollRect::OnEndDrag(eventData);
    if (ScrollRect* outer = BubbleToScrollRect.Get()) {
        outer->OnEndDrag(eventData);
    }
}

// --- centring spacer ---------------------------------------------------------------------------

void ScrollRectCenterSpacer::Start() {
    auto* layout = GetComponent<LayoutElement>();
    if (!layout) {
        layout = gameObject()->AddComponent<LayoutElement>();
    }
    layoutElement.Reset(layout);
    if (ScrollRect* s = scrollRect.Get()) {
        // The axis is remembered once, because Update switches the view's own flags off and on and
        // they no longer tell the direction afterwards. A view with both axes or neither sets no
        // flag and gets no spacer.
        isSetVertical = s->vertical && !s->horizontal;
        isSetHorizontal = s->horizontal && !s->vertical;
    }
}

void ScrollRectCenterSpacer::Update() {
    ScrollRect* s = scrollRect.Get();
    LayoutElement* layout = layoutElement.Get();
    if (!s || !layout) {
        return;
    }
    Vector2 view = SizeOf(s->viewRect());
    Vector2 content = SizeOf(s->content());
    if (isSetHorizontal) {
        // The content size includes this spacer, so it is subtracted to get the real length. With
        // a view of 500 and items of 300 the spacer becomes 100; next frame the content measures
        // 400, less 100 is again 300, and the result holds steady. A negative minimum counts as no
        // spacer.
        float spacer = std::max(0.0f, layout->minWidth());
        bool fits = view.x > content.x - spacer;
        layout->SetMinWidth(fits ? (view.x - (content.x - spacer)) / 2 : 0);
        // Set on every update, so scrolling comes back as soon as the content grows to the view's
        // size or beyond.
        s->horizontal = !fits;
    } else if (isSetVertical) {
        float spacer = std::max(0.0f, layout->minHeight());
        bool fits = view.y > content.y - spacer;
        layout->SetMinHeight(fits ? (view.y - (content.y - spacer)) / 2 : 0);
        s->vertical = !fits;
    } else {
        layout->SetMinWidth(0);
        layout->SetMinHeight(0);
    }
}
