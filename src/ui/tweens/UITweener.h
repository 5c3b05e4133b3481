// The base of the small UI animation components. One tween moves one property of one element from
// `from` to `to`: while the component is enabled it advances a factor from 0 to 1 by the elapsed
// time over `duration` (after `delay`), shapes it by an easing method and a curve, and writes the
// value. A one-shot play switches the component off at its end and raises its finish callbacks.
//
// The clock is real time since start-up by default (ignoreTimeScale), else the scaled game time; one
// update never applies more than MaxDelta of it, so a stall cannot jump a tween.
#pragma once
#include <memory>
#include <string>

#include "engine/util/AnimationCurve.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/EventDelegate.h"

namespace AnimationOrTween {
enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };
}

class UITweener : public Engine::Behaviour {
public:
    enum class Method { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };

    static constexpr float MaxDelta = 0.06666667f;

    // The tween whose finish callbacks are being raised; none otherwise.
    static inline Engine::Ref<UITweener> current;

    UITweener() = default;
    // A copy gets copies of the finish records, so that a copied layout's callbacks are its own.
    UITweener(const UITweener& other);

    // The default curve: the straight line from (0, 0) to (1, 1).
    static Engine::AnimationCurve DefaultCurve();

    Engine::Ref<Engine::RectTransform> target;
    Method method = Method::Linear;
    Style style = Style::Once;
    Engine::AnimationCurve animationCurve = DefaultCurve();
    bool ignoreTimeScale = true;
    float delay = 0.0f;
    float duration = 1.0f;
    bool steeperCurves = false;
    int tweenGroup = 0;
    bool disableWhenFinished = false;
    EventDelegate::List onFinished;
    Engine::Ref<Engine::GameObject> eventReceiver;
    std::string callWhenFinished;

    bool mStarted = false;
    float mStartTime = 0.0f;
    float mDuration = 0.0f;
    float mAmountPerDelta = 1000.0f;
    float mFactor = 0.0f;
    bool mRestoreValueSet = false;
    float prevTime = -1.0f;
    std::shared_ptr<EventDelegate::List> mTemp;
    bool isEnding = false;

    // Lifecycle: the first-frame hook runs one update; the disable hook ends a started tween.
    void Start() override;
    void Update() override { DoUpdate(); }
    void OnDisable() override;

    // Writes the value for a shaped factor.
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}
    virtual void StoreInitialValue() {}
    virtual void RestorePrevious() {}
    virtual void Cache() {}

    // One step of the tween (each frame while enabled, and at once from Play, End and Start).
    void DoUpdate();

    void Play(bool forward);
    void Play() { Play(true); }
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Toggle();
    void ResetToBeginning();
    void ResetToZero();
    // Finishes a started, enabled tween at once.
    void End();
    void Sample(float factor, bool isFinished);

    float tweenFactor() const { return mFactor; }
    void SetTweenFactor(float value);
    float amountPerDelta();
    AnimationOrTween::Direction direction() {
        return amountPerDelta() < 0 ? AnimationOrTween::Direction::Reverse
                                    : AnimationOrTween::Direction::Forward;
    }

    void SetOnFinished(EventDelegate::Callback callback);
    void SetOnFinished(std::shared_ptr<EventDelegate> record);
    void AddOnFinished(EventDelegate::Callback callback);
    void AddOnFinished(const std::shared_ptr<EventDelegate>& record);
    void RemoveOnFinished(const std::shared_ptr<EventDelegate>& record);

    // Deactivates the target's object, or this tween's own object without a target.
    void DisableParentObject();

    // A tween of kind T on the object ready to play: the first T whose tweenGroup is 0, or a new one.
    template <class T> static T* Begin(Engine::GameObject* go, float duration);

protected:
    // The clock this tween runs on.
    float Clock() const;
    // The object the tween acts on: the target's, or its own.
    Engine::GameObject* TargetObject() const;
    void CallEvents();

private:
    void ResetForBegin(float newDuration);
};

template <class T> T* UITweener::Begin(Engine::GameObject* go, float newDuration) {
    static_assert(std::is_base_of_v<UITweener, T>);
    if (!go) {
        return nullptr;
    }
    T* comp = go->GetComponent<T>();
    if (comp && comp->tweenGroup != 0) {
        comp = nullptr;
        for (T* candidate : go->GetComponents<T>()) {
            if (candidate->tweenGroup == 0) {
                comp = candidate;
                break;
            }
        }
    }
    if (!comp) {
        comp = go->AddComponent<T>();
    }
    comp->ResetForBegin(newDuration);
    return comp;
}
