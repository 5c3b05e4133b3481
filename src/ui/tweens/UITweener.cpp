/*
 * Drives one tween by moving mFactor between 0 and 1, shaping it and handing the result to the
 * subclass through OnUpdate. Start, Update, Play and End all go through DoUpdate, which reads the
 * clock, waits out the delay, advances mFactor and calls Sample. A one-shot pass that reaches its
 * end switches the component off and then raises its callbacks through CallEvents. The sign of
 * mAmountPerDelta holds the direction, and clearing mStarted makes the next update begin the delay
 * again. Callbacks may destroy the tween, so code that runs after them first tests a Ref to
 * itself.
 */
#include "ui/tweens/UITweener.h"

#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"
#include "engine/objects/Time.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

namespace {

// The bounce of the Bounce methods. Its first piece has its own factor, so the curve overshoots
// 1 by a hair just before the first bounce; screens are tuned to that.
float Bounce(float x) {
    // Each later piece is a parabola with its low point in the middle: 0.75 at x = 0.545, 0.9375
    // at 0.818 and 0.984375 at 0.9545, ending at 1 for x = 1.
    if (x < 0.363636f) {
        return 7.5685f * x * x;
    }
    if (x < 0.727272f) {
        x -= 0.545454f;
        return 7.5625f * x * x + 0.75f;
    }
    if (x < 0.90909f) {
        x -= 0.818181f;
        return 7.5625f * x * x + 0.9375f;
    }
    x -= 0.9545454f;
    return 7.5625f * x * x + 0.984375f;
}

} // namespace

// mTemp and isEnding keep their defaults, since they describe a call in progress on the source.
UITweener::UITweener(const UITweener& other)
    : Behaviour(other), target(other.target), method(other.method), style(other.style),
      animationCurve(other.animationCurve), ignoreTimeScale(other.ignoreTimeScale), delay(other.delay),
      duration(other.duration), steeperCurves(other.steeperCurves), tweenGroup(other.tweenGroup),
      disableWhenFinished(other.disableWhenFinished), onFinished(EventDelegate::CopyList(other.onFinished)),
      eventReceiver(other.eventReceiver), callWhenFinished(other.callWhenFinished), mStarted(other.mStarted),
      mStartTime(other.mStartTime), mDuration(other.mDuration), mAmountPerDelta(other.mAmountPerDelta),
      mFactor(other.mFactor), mRestoreValueSet(other.mRestoreValueSet), prevTime(other.prevTime) {}

AnimationCurve UITweener::DefaultCurve() {
    return AnimationCurve{{0, 0, 0, 1}, {1, 1, 1, 0}};
}

float UITweener::Clock() const {
    return ignoreTimeScale ? Time::realtimeSinceStartup() : Time::time();
}

GameObject* UITweener::TargetObject() const {
    if (RectTransform* t = target.Get()) {
        return t->gameObject();
    }
    return gameObject();
}

void UITweener::Start() {
    DoUpdate();
}

void UITweener::DoUpdate() {
    if (!enabled()) {
        return;
    }
    const float clock = Clock();
    const float prev = prevTime < 0 ? clock : prevTime;
    prevTime = clock;
    float step = 0.0f;
    // The first update only fixes the start time and leaves the step at 0, so time that passed
    // while the tween was off is not counted.
    if (!mStarted) {
        mStarted = true;
        mStartTime = clock + delay;
    } else {
        float d = clock - prev;
        if (d <= MaxDelta) {
            step = d;
        } else {
            step = MaxDelta;
            // A delay is measured in clamped time too.
            if (prev + MaxDelta < mStartTime) {
                // With prev 10, a start time of 10.5 and a clock of 11, the start moves to about
                // 11.433, so the stall uses up only 0.067 of the delay.
                mStartTime += d - MaxDelta;
            }
        }
    }
    if (clock < mStartTime) {
        return;
    }
    // A tween of no duration covers its whole pass at its first update after the delay, so that it
    // ends at its end value (its start in reverse) rather than where the zero first step left it.
    if (duration == 0.0f) {
        mFactor += amountPerDelta() < 0.0f ? -1.0f : 1.0f;
    } else {
        mFactor += step * amountPerDelta();
    }
    if (style == Style::Loop) {
        // Keeps the overshoot, so the pace stays even: 1.25 continues at 0.25.
        if (mFactor > 1.0f) {
            mFactor -= std::floor(mFactor);
        }
    } else if (style == Style::PingPong) {
        // Reflects the overshoot and turns round: 1.25 becomes 0.75 going down, and -0.25 becomes
        // 0.25 going up.
        if (mFactor > 1.0f) {
            mFactor = 1.0f - (mFactor - std::floor(mFactor));
            mAmountPerDelta = -mAmountPerDelta;
        } else if (mFactor < 0.0f) {
            mFactor = -mFactor;
            mFactor -= std::floor(mFactor);
            mAmountPerDelta = -mAmountPerDelta;
        }
    }
    if (style != Style::Once) {
        Sample(mFactor, false);
        return;
    }
    // The comparisons are strict, so a factor landing exactly on 1 is sampled as unfinished and
    // completes at the next update.
    if (duration == 0.0f || mFactor > 1.0f || mFactor < 0.0f) {
        mFactor = Mathf::Clamp01(mFactor);
        Sample(mFactor, true);
        Ref<UITweener> self(this);
        if (duration == 0.0f || (mFactor == 1.0f && mAmountPerDelta > 0.0f) ||
            (mFactor == 0.0f && mAmountPerDelta < 0.0f)) {
            SetEnabled(false);
        }
        if (self) {
            CallEvents();
        }
    } else {
        Sample(mFactor, false);
    }
}

// Factor change per second, recomputed only when duration has changed and keeping its sign: a
// duration of 0.25 gives 4, or -4 in reverse. Code that sets the direction calls this first, so
// that a later recomputation starts from the right sign.
float UITweener::amountPerDelta() {
    if (mDuration != duration) {
        mDuration = duration;
        float magnitude = std::fabs(duration > 0.0f ? 1.0f / duration : 1000.0f);
        mAmountPerDelta = mAmountPerDelta < 0.0f ? -magnitude : magnitude;
    }
    return mAmountPerDelta;
}

void UITweener::SetTweenFactor(float value) {
    mFactor = Mathf::Clamp01(value);
}

// Easing comes first and the curve is applied to its result. At 0.5, EaseIn gives 0.25 with
// steeperCurves and about 0.293 without; EaseOut gives 0.75 and about 0.707.
void UITweener::Sample(float factor, bool isFinished) {
    float val = Mathf::Clamp01(factor);
    switch (method) {
    case Method::Linear:
        break;
    case Method::EaseIn:
        val = steeperCurves ? val * val : 1.0f - std::sin(0.5f * Mathf::PI * (1.0f - val));
        break;
    case Method::EaseOut:
        val = steeperCurves ? 1.0f - (1.0f - val) * (1.0f - val) : std::sin(0.5f * Mathf::PI * val);
        break;
    case Method::EaseInOut:
        if (steeperCurves) {
            float v = val * 2.0f - 1.0f;
            float s = v < 0.0f ? -1.0f : 1.0f;
            float w = 1.0f - std::fabs(v);
            val = 0.5f + 0.5f * s * (1.0f - w * w);
        } else {
            constexpr float pi2 = Mathf::PI * 2.0f;
            val = val - std::sin(val * pi2) / pi2;
        }
        break;
    case Method::BounceIn:
        val = Bounce(val);
        break;
    case Method::BounceOut:
        val = 1.0f - Bounce(1.0f - val);
        break;
    }
    // The value from before the tween must be stored before OnUpdate overwrites it. Nothing here
    // sets the flag, so an override of StoreInitialValue has to, or it is called again at the next
    // sample.
    if (!mRestoreValueSet) {
        StoreInitialValue();
    }
    if (animationCurve.length() > 0) {
        val = animationCurve.Evaluate(val);
    }
    OnUpdate(val, isFinished);
}

// Continues from the present mFactor. A one-shot tween resting at 1 and played forward stays at
// its end value and finishes, so call ResetToBeginning first to replay it.
void UITweener::Play(bool forward) {
    mAmountPerDelta = std::fabs(amountPerDelta());
    if (!forward) {
        mAmountPerDelta = -mAmountPerDelta;
    }
    // Must come before DoUpdate, which returns at once on a disabled tween.
    SetEnabled(true);
    DoUpdate();
}

// Turns round a tween that has left 0 and sends one at 0 forward; the first movement waits for the
// next update.
void UITweener::Toggle() {
    if (mFactor > 0.0f) {
        mAmountPerDelta = -amountPerDelta();
    } else {
        mAmountPerDelta = std::fabs(amountPerDelta());
    }
    SetEnabled(true);
}

// The beginning depends on direction: a reversed tween goes back to 1. The value is written at
// once, even if the component is disabled.
void UITweener::ResetToBeginning() {
    mStarted = false;
    mFactor = amountPerDelta() < 0.0f ? 1.0f : 0.0f;
    Sample(mFactor, false);
}

void UITweener::ResetToZero() {
    mStarted = false;
    mFactor = 0.0f;
    Sample(0.0f, false);
}

void UITweener::End() {
    if (!mStarted || !enabled()) {
        return;
    }
    // Keeps OnDisable from calling End again when the tween is switched off below.
    isEnding = true;
    Ref<UITweener> self(this);
    mFactor = amountPerDelta() < 0.0f ? 0.0f : 1.0f;
    // Cuts short any delay still running, which would otherwise make DoUpdate return before
    // sampling.
    mStartTime = ignoreTimeScale ? Time::unscaledTime() : Time::time();
    DoUpdate();
    if (!self) {
        return;
    }
    // A one-shot tween that was told to end has ended, even when its clock has not moved since its
    // last update (several calls within one frame): otherwise it would sit at its end, enabled,
    // and its finish callbacks, and the completion of its group, would never come.
    if (style == Style::Once && enabled() && mStarted) {
        Sample(mFactor, true);
        if (self) {
            SetEnabled(false);
        }
        if (self) {
            CallEvents();
        }
    }
    if (self) {
        isEnding = false;
    }
}

void UITweener::OnDisable() {
    if (mStarted && !isEnding) {
        // This tween may be disabled from inside another tween's callback. CallEvents returns
        // early while current is set, so it is cleared for the call to End and put back
        // afterwards.
        Ref<UITweener> saved = current;
        current = nullptr;
        Ref<UITweener> self(this);
        End();
        current = saved;
        if (!self) {
            return;
        }
    }
    mStarted = false;
}

void UITweener::CallEvents() {
    if (current) {
        return;
    }
    current = this;
    // Cleared on every way out, also when a callback throws or destroys this tween.
    struct ClearCurrent {
        ~ClearCurrent() { UITweener::current = nullptr; }
    } clearCurrent;
    Ref<UITweener> self(this);

    // The records run from a list of their own; callbacks add to the fresh onFinished meanwhile.
    auto temp = std::make_shared<EventDelegate::List>(std::move(onFinished));
    onFinished = {};
    // Lets RemoveOnFinished reach the records being run. The local shared pointer keeps the list
    // alive if a callback destroys this tween.
    mTemp = temp;
    EventDelegate::Execute(temp.get());
    if (!self) {
        return;
    }
    // Records still in the list go back for the next play, behind those the callbacks have just
    // added.
    for (const auto& record : *temp) {
        if (record) {
            EventDelegate::Add(&onFinished, record, record->oneShot);
        }
    }
    temp->clear();
    mTemp.reset();

    if (GameObject* receiver = eventReceiver.Get(); receiver && !callWhenFinished.empty()) {
        receiver->SendMessage(callWhenFinished, std::any(this));
    }
}

void UITweener::SetOnFinished(EventDelegate::Callback callback) {
    EventDelegate::Set(&onFinished, std::move(callback));
}

void UITweener::SetOnFinished(std::shared_ptr<EventDelegate> record) {
    EventDelegate::Set(&onFinished, std::move(record));
}

void UITweener::AddOnFinished(EventDelegate::Callback callback) {
    EventDelegate::Add(&onFinished, std::move(callback));
}

void UITweener::AddOnFinished(const std::shared_ptr<EventDelegate>& record) {
    EventDelegate::Add(&onFinished, record);
}

void UITweener::RemoveOnFinished(const std::shared_ptr<EventDelegate>& record) {
    EventDelegate::Remove(&onFinished, record);
    // Without this, a record removed during its own callback run would be put back by CallEvents.
    if (mTemp) {
        EventDelegate::Remove(mTemp.get(), record);
    }
}

void UITweener::DisableParentObject() {
    if (GameObject* go = TargetObject()) {
        go->SetActive(false);
    }
}

// Delay, method and finish records are left alone, so a reused component keeps them. The new
// duration must be set before amountPerDelta is called, which derives the speed from it.
void UITweener::ResetForBegin(float newDuration) {
    mStarted = false;
    duration = newDuration;
    mFactor = 0.0f;
    mAmountPerDelta = std::fabs(amountPerDelta());
    style = Style::Once;
    animationCurve = DefaultCurve();
    eventReceiver = nullptr;
    callWhenFinished.clear();
    SetEnabled(true);
    // With no time to run, the end value is written immediately and the component is switched off,
    // without a call to CallEvents here.
    if (newDuration <= 0.0f) {
        Sample(1.0f, true);
        SetEnabled(false);
    }
}
