// Helpers around the scroll view: centring an item under a mask, animated scrolls to a position
// (in content units or world space) or between normalized positions, drags handed on to an
// enclosing scroll view, and a spacer that centres short content.
#pragma once
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"
#include "engine/objects/Routine.h"
#include "engine/components/Tween.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class UITweenController;

class ScrollRectEnsureVisible : public Engine::Behaviour {
public:
    float AnimTime = 0.15f;
    bool Snap = false;
    Engine::Ref<Engine::RectTransform> MaskTransform;
    Engine::Ref<Engine::ScrollRect> _mScrollRect;
    Engine::Ref<Engine::RectTransform> _mScrollTransform;
    Engine::Ref<Engine::RectTransform> _mContent;
    Engine::Vector2 normalizedPosition;
    float NormalizedY = 0;

    // Centres the target after this frame's layout.
    void CenterOnItem(Engine::RectTransform* target);
    // Keeps the target centred while the screen tween plays, then settles on it.
    void CenterOnItem(Engine::RectTransform* target, UITweenController* tween);
    void TweenedFloatValue(float value);

    // The centre of a rectangle in world space.
    static Engine::Vector3 GetWidgetWorldPoint(const Engine::RectTransform* rect);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // Steps 1-4 of a centring: the normalized position that centres the target.
    Engine::Vector2 Compute(const Engine::RectTransform* target, bool log) const;
    void Settle(float toY);
    Engine::Routine CenterAfterLayout(Engine::Ref<Engine::RectTransform> target);
    Engine::Routine Chase(Engine::Ref<Engine::RectTransform> target, Engine::Ref<UITweenController> tween);
};

namespace ScrollRectAutoScroll {

// Added to a scroll view's object for the length of one automatic scroll.
class ScrollRectAutoScrollUpdater : public Engine::Behaviour {
public:
    Engine::Ref<Engine::ScrollRect> scrollRect;
    bool IsComplete() const { return complete_; }
    void OnUpdateAutoScroll(Engine::Vector2 value);
    void OnCompleteAutoScroll();

private:
    bool complete_ = false;
};

// Scrollable range per axis: content size minus viewport size.
Engine::Vector2 GetScrollMax(const Engine::ScrollRect* scroll);
Engine::Vector2 Denormalize(const Engine::ScrollRect* scroll, float h, float v);
Engine::Vector2 Normalize(const Engine::ScrollRect* scroll, float x, float y);
// The current position in content units (top is y = 0, the bottom y = -max.y).
Engine::Vector2 GetDenormalizedPosition(const Engine::ScrollRect* scroll);
float GetHorizontalDenormalizedPosition(const Engine::ScrollRect* scroll);
float GetVerticalDenormalizedPosition(const Engine::ScrollRect* scroll);
bool IsEqual(float a, float b);
bool IsEqual(Engine::Vector2 a, Engine::Vector2 b);

// Routines for the caller to run (and wait on).
Engine::Routine AutoScrollToLocalPosition(Engine::ScrollRect* scroll, Engine::Vector2 position,
                                          float duration, Engine::EaseType easeType);
Engine::Routine AutoScrollToWorldPosition(Engine::ScrollRect* scroll, Engine::Vector3 worldPosition,
                                          float duration, Engine::EaseType easeType);

} // namespace ScrollRectAutoScroll

class PercentageAutoScroller : public Engine::Behaviour {
public:
    Engine::Ref<Engine::ScrollRect> scroller;
    float autoScrollStart = 1;
    bool isVertial = false;
    float animTime = 1;
    float startDelay = 0;
    bool lockInput = false;
    bool hasLockedInput = false;

    static PercentageAutoScroller* CreateAutoScroll(Engine::ScrollRect* scroller, bool isVertical,
                                                    float autoScrollTarget, float autoScrollStart,
                                                    float animTime, float startDelay, bool lockInput,
                                                    Engine::GameObject* targetObj = nullptr);
    void StartAutoScroll(Engine::ScrollRect* scroller, bool isVertical, float autoScrollTarget,
                         float autoScrollStart, float animTime, float startDelay, bool lockInput,
                         Engine::GameObject* targetObj = nullptr);
    void AbortAutoScroll();
    void FreezeScrollerIntertia();
    void UnfreezeScrollerIntertia();
    float GetTargetPercent(Engine::GameObject* targetObj) const;

private:
    Engine::Scrollbar* Bar() const;
    Engine::Routine Run(float target);
    Engine::RoutineHandle autoScrollCo;
};

// Settings of a bubbling scroll view, for layouts that cannot set them on the view itself.
class ScrollRectBubbleUpField : public Engine::Behaviour {
public:
    Engine::Ref<Engine::ScrollRect> BubbleToScrollRect;
    float threshold = 1;
};

// A scroll view that also hands drags to an enclosing one: steps across its own axis go to the
// enclosing view, so a horizontal strip inside a vertical page still scrolls the page.
class ScrollRectBubbleUp : public Engine::ScrollRect {
public:
    Engine::Ref<Engine::ScrollRect> BubbleToScrollRect;
    // -1 hands on every step.
    float threshold = 1;

    // Whether a drag step of this size goes to the enclosing view too.
    bool PassesOn(Engine::Vector2 delta) const;

    void Start() override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
};

// A scroll view with carousel settings that nothing reads: it behaves as the plain scroll view.
class ScrollRectCarousel : public Engine::ScrollRect {};

// A spacer placed first in the content: it centres content shorter than the viewport and
// switches scrolling off while it is.
class ScrollRectCenterSpacer : public Engine::Behaviour {
public:
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::Ref<Engine::LayoutElement> layoutElement;
    bool isSetVertical = false;
    bool isSetHorizontal = false;

    void Start() override;
    void Update() override;
};
