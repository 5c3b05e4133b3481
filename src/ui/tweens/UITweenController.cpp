/*
 * Plays the tweens of one object as a group and reports a single end, that of the longest one-shot
 * tween. Awake gathers the tweens, picks the longest and hooks OnLongestTweenFinished to it; the
 * play methods all lead to one PlayWithCallback, which ends the earlier play, stores the
 * callbacks, takes the input lock and starts the tweens. awaitingLongest_ and completedThisPlay_
 * record whether that end is still owed, and CompleteAbandonedPlay settles it when the longest
 * tween is not running. TweenVisibility uses two such groups to show and hide an element.
 */
#include "ui/tweens/UITweenController.h"

#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "ui/input/InputLock.h"
#include "ui/tweens/Tweens.h"

using namespace Engine;

namespace {
// Nearly zero, so an event tween weighs in the search for the longest by its delay alone: a delay
// of 0.5 counts as 0.501.
constexpr float kEventTweenDuration = 0.001f;

// Null when the tween has no target; the tween's own object is not used instead, so such a tween
// is never started by the group.
GameObject* ElementOf(const UITweener& tween) {
    RectTransform* t = tween.target.Get();
    return t ? t->gameObject() : nullptr;
}
} // namespace

// Copies the settings only. The gathered tweens, the longest tween, the stored callbacks and the
// lock flag are left out, so the copy needs its own Awake and does not release a lock that the
// source holds.
UITweenController::UITweenController(const UITweenController& other)
    : Behaviour(other), OrvCore::ITweenGroup(other), DisableInput(other.DisableInput),
      EnableOnPlayIfDisabled(other.EnableOnPlayIfDisabled), ResetOnPlay(other.ResetOnPlay),
      DisableWhenFinished(other.DisableWhenFinished), AutoPlayOnEnable(other.AutoPlayOnEnable),
      TweenToCancel(other.TweenToCancel), AdditionalTweensToCancel(other.AdditionalTweensToCancel),
      OnFinished(EventDelegate::CopyList(other.OnFinished)) {}

// Progress of the group, measured on its longest tween; 0 when there is none.
float UITweenController::tweenFactor() const {
    UITweener* longest = mLongestTween.Get();
    return longest ? longest->mFactor : 0.0f;
}

// --- set-up ------------------------------------------------------------------------------------

void UITweenController::Awake() {
    std::vector<Ref<UITweener>> tweens;
    for (UITweener* t : GetComponents<UITweener>()) {
        tweens.emplace_back(t);
    }
    mTweens = std::move(tweens);
    // Finish callbacks configured on the tweens themselves belong to the group now.
    for (auto& ref : *mTweens) {
        UITweener* t = ref.Get();
        // Has to come before the hooks added further down, which it would otherwise wipe out.
        t->onFinished = {};
        if (dynamic_cast<TweenEvent*>(t)) {
            t->duration = kEventTweenDuration;
        }
    }
    std::vector<Ref<UITweenPlayTrigger>> spawns;
    for (UITweenPlayTrigger* s : GetComponents<UITweenPlayTrigger>()) {
        spawns.emplace_back(s);
    }
    mVFXSpawns = std::move(spawns);
    std::vector<Ref<AudioSource>> sources;
    for (AudioSource* s : GetComponents<AudioSource>()) {
        sources.emplace_back(s);
    }
    mAudioSources = std::move(sources);

    for (auto& ref : *mTweens) {
        UITweener* t = ref.Get();
        // A looping tween has no end to wait for, and one without a target is skipped by
        // PlayWithCallback, so neither can mark the end of the group.
        if (!t->target || t->style != UITweener::Style::Once) {
            continue;
        }
        // Delay counts as well as duration: 0.3 + 0.4 beats 0 + 0.5, although the second tween
        // runs longer once started.
        UITweener* longest = mLongestTween.Get();
        // A tie goes to the later tween.
        if (!longest || t->delay + t->duration >= longest->delay + longest->duration) {
            mLongestTween = t;
        }
        // Either flag is enough. Each tween disables its object at its own finish, not at the end
        // of the group.
        if (DisableWhenFinished || t->disableWhenFinished) {
            t->AddOnFinished(
                EventDelegate::Callback(t, &UITweener::DisableParentObject, "DisableParentObject"));
        }
    }
    for (auto& ref : *mTweens) {
        // Tweens stay off until the group is played; AnyTweenPlaying reads this same flag.
        ref->SetEnabled(false);
    }
    if (UITweener* longest = mLongestTween.Get()) {
        longest->AddOnFinished(EventDelegate::Callback(this, &UITweenController::OnLongestTweenFinished,
                                                       "OnLongestTweenFinished"));
    } else {
        // Without a longest tween PlayWithCallback takes no lock, and OnFinished fires at once,
        // within the play call.
        if (DisableInput) {
            Debug::LogError("UITweenController " + gameObject()->name +
                                " was set to disable input, but has no non-looping tweens",
                            gameObject());
        }
        if (!OnFinished.empty()) {
            Debug::LogError("UITweenController " + gameObject()->name +
                                " was given an OnFinished callback, but has no non-looping tweens",
                            gameObject());
        }
    }
}

// Only fills the tween list: finish callbacks and durations stay as configured, and no longest
// tween is chosen.
void UITweenController::AwakeForPreview() {
    std::vector<Ref<UITweener>> tweens;
    for (UITweener* t : GetComponents<UITweener>()) {
        tweens.emplace_back(t);
    }
    mTweens = std::move(tweens);
}

void UITweenController::OnEnable() {
    if (AutoPlayOnEnable) {
        Play(true);
    }
}

void UITweenController::OnDisable() {
    if (didLockInput) {
        Debug::LogWarning(
            "Warning!! : UITweenController is being disabled while its tween is still playing. Name[" +
                gameObject()->name + "]",
            gameObject());
        // Update does not run while disabled, so the lock is given back here. awaitingLongest_ is
        // left set, so the play can still complete through a later Update or End.
        UnlockInput();
    }
}

void UITweenController::OnDestroy() {
    if (didLockInput) {
        UnlockInput();
    }
}

void UITweenController::Update() {
    CompleteAbandonedPlay();
}

// Completes a play whose longest tween is absent or no longer enabled, and returns whether it did.
// It does nothing when no play is owed an end or the end was already raised. The callbacks may
// destroy this object, so no member is read after the call.
bool UITweenController::CompleteAbandonedPlay() {
    UITweener* longest = mLongestTween.Get();
    if (!awaitingLongest_ || completedThisPlay_ || (longest && longest->enabled())) {
        return false;
    }
    OnLongestTweenFinished();
    return true;
}

// --- playing -----------------------------------------------------------------------------------

void UITweenController::Play(bool playSounds) {
    PlayWithCallback(EventDelegate::Callback(), playSounds, {}, {});
}

void UITweenController::PlayWithCallback(std::function<void()> onFinished, bool playSounds) {
    EventDelegate::Callback callback;
    // An empty function leaves the callback empty, so later checks treat it as not given.
    if (onFinished) {
        callback = EventDelegate::Callback(std::move(onFinished));
    }
    PlayWithCallback(std::move(callback), playSounds, {}, {});
}

void UITweenController::PlayThen(UITweenController* tween, Engine::Object* owner,
                                 std::function<void()> then) {
    // With no tween to wait for, the continuation runs at once and the owner is not checked.
    if (!tween) {
        if (then) {
            then();
        }
        return;
    }
    Engine::Ref<Engine::Object> alive(owner);
    tween->PlayWithCallback(
        [alive, then = std::move(then)] {
            // The continuation is dropped if the owner was destroyed during the play; a null owner
            // counts as gone.
            if (alive && then) {
                then();
            }
        },
        true);
}

void UITweenController::PlayWithCallbackAndParam(std::function<void(const std::any&)> onFinished,
                                                 std::any param, bool playSounds) {
    PlayWithCallback(EventDelegate::Callback(), playSounds, std::move(onFinished), std::move(param));
}

// One list shared by all controllers, oldest name first; PlayWithCallback drops the oldest once
// kPlayHistory is reached.
std::vector<std::string>& UITweenController::PlayHistory() {
    static std::vector<std::string> history;
    return history;
}

void UITweenController::PlayWithCallback(EventDelegate::Callback onFinished, bool playSounds,
                                         std::function<void(const std::any&)> cb, std::any param) {
    const std::string& name = gameObject()->name;
    // Callbacks run by End, by the cancelled groups or by the tweens may destroy this controller,
    // so self is tested again after those steps.
    Ref<UITweenController> self(this);

    // An earlier play still running completes now, before the new callbacks are stored.
    End();
    if (!self) {
        return;
    }
    // Reset only after End, which may have set it while completing the earlier play, and before
    // the tweens start, since one may finish at once and set it again.
    completedThisPlay_ = false;
    ++timesPlayed;
    std::vector<std::string>& history = PlayHistory();
    if (history.size() >= kPlayHistory) {
        history.erase(history.begin());
    }
    history.push_back(name);

    mScriptSetCallback = std::move(onFinished);
    if (mScriptSetCallback && !mLongestTween) {
        Debug::LogError("UITweenController " + name +
                        " was given an onFinished callback, but has no non-looping tweens");
    }
    mCallback = std::move(cb);
    mParam = std::move(param);
    if (mCallback && !mLongestTween) {
        Debug::LogError("UITweenController " + name +
                        " was given an onFinished callback, but has no non-looping tweens");
    }

    // The lock is tied to the longest tween because that tween's end releases it. It is taken
    // before the tweens start, so one that finishes at once finds the lock already held and can
    // release it.
    if (UITweener* longest = mLongestTween.Get(); DisableInput && longest) {
        GameObject* element = ElementOf(*longest);
        if ((element && element->activeSelf()) || EnableOnPlayIfDisabled) {
            if (gameObject()->activeInHierarchy()) {
                LockInput();
            } else {
                Debug::LogWarning(
                    "Warning!! : trying to play tween on deactivated screen in hierarchy, Name[" + name +
                    "]");
            }
        }
    }

    if (UITweenController* cancel = TweenToCancel.Get()) {
        cancel->End();
    }
    for (auto& ref : AdditionalTweensToCancel) {
        if (UITweenController* cancel = ref.Get()) {
            cancel->End();
        }
    }
    if (!self) {
        return;
    }

    if (playSounds) {
        if (mAudioSources) {
            for (auto& ref : *mAudioSources) {
                if (AudioSource* source = ref.Get()) {
                    source->Play();
                }
            }
        } else {
            Debug::LogWarning("Warning!! : mAudioSources List is NULL. Name[" + name + "]");
        }
    }

    if (mTweens) {
        // A snapshot: a tween that finishes at once runs callbacks that may play this group again.
        auto tweens = *mTweens;
        for (auto& ref : tweens) {
            UITweener* t = ref.Get();
            if (!t || !t->target) {
                continue;
            }
            GameObject* element = ElementOf(*t);
            if (!element) {
                continue;
            }
            if (!element->activeSelf() && EnableOnPlayIfDisabled) {
                element->SetActive(true);
            }
            // Activating the element may have run code that destroyed the tween, hence the second
            // test of ref. An element still inactive keeps its tween unstarted.
            if (!ref || !element->activeSelf()) {
                continue;
            }
            if (ResetOnPlay) {
                t->mStarted = false;
                t->mFactor = 0.0f;
                // Applies factor 0 right away, so the element does not keep its old look until the
                // tween's first update.
                t->Sample(0.0f, false);
            }
            t->Play(true);
        }
    } else {
        Debug::LogWarning("Warning!! : mTweens List is NULL. Name[" + name + "]  2");
    }
    if (!self) {
        return;
    }

    if (mVFXSpawns) {
        for (auto& ref : *mVFXSpawns) {
            if (UITweenPlayTrigger* spawn = ref.Get()) {
                spawn->Trigger();
            }
        }
    } else {
        Debug::LogWarning("Warning!! : mVFXSpawns List is NULL. Name[" + name + "]");
    }

    // A play with nothing to wait for (no one-shot tween with a target, or that tween's element
    // left inactive) calls back at once: a caller waiting for the end would wait for ever.
    awaitingLongest_ = !completedThisPlay_;
    // If the longest tween already finished inside the loop, completedThisPlay_ is set and this
    // does nothing; if it is still enabled, its finish callback will raise the end.
    CompleteAbandonedPlay();
}

// Both flags change before any callback runs, so a callback that calls End does not raise the same
// end twice. Input is released first, then come OnFinished, the play's own callback and the one
// with a parameter.
void UITweenController::OnLongestTweenFinished() {
    completedThisPlay_ = true;
    awaitingLongest_ = false;
    Ref<UITweenController> self(this);
    if (DisableInput) {
        UnlockInput();
    }
    if (!OnFinished.empty()) {
        EventDelegate::Execute(&OnFinished);
        if (!self) {
            return;
        }
    }
    // Copies: a callback may play the group again, which replaces the stored ones.
    EventDelegate::Callback script = mScriptSetCallback;
    auto cb = mCallback;
    auto param = mParam;
    if (script) {
        script();
        if (!self) {
            return;
        }
    }
    if (cb) {
        cb(param);
    }
}

// --- ending ------------------------------------------------------------------------------------

void UITweenController::End() {
    if (!mTweens) {
        Debug::LogWarning("Warning!! : mTweens List is NULL. Name[" + gameObject()->name + "]");
        return;
    }
    Ref<UITweenController> self(this);
    // A copy, because finish callbacks run inside the loop and may change the group.
    auto tweens = *mTweens;
    for (auto& ref : tweens) {
        if (UITweener* t = ref.Get()) {
            t->End();
            // The tween's own callbacks may have destroyed it.
            if (ref) {
                t->SetEnabled(false);
            }
        }
    }
    // A longest tween switched off from outside raised nothing: its play completes here.
    if (self) {
        CompleteAbandonedPlay();
    }
    // Tested again because completing the play runs callbacks too. UnlockInput does nothing if the
    // lock was already released.
    if (self) {
        UnlockInput();
    }
}

void UITweenController::ForceEnd() {
    if (!mTweens) {
        Debug::LogWarning("Warning!! : mTweens List is NULL. Name[" + gameObject()->name + "]");
        return;
    }
    // Cleared so that neither Update nor a later End raises this play's end: the tweens jump to
    // their final state and the group's completion is not called from here.
    awaitingLongest_ = false;
    auto tweens = *mTweens;
    for (auto& ref : tweens) {
        if (UITweener* t = ref.Get()) {
            t->Sample(1.0f, true);
            t->SetEnabled(false);
        }
    }
    UnlockInput();
}

void UITweenController::StopAndReset() {
    Ref<UITweenController> self(this);
    // Stops CompleteAbandonedPlay from raising the end, but does not hold back finish callbacks
    // that a tween raises from its own End.
    awaitingLongest_ = false;
    if (mTweens) {
        auto tweens = *mTweens;
        for (auto& ref : tweens) {
            if (UITweener* t = ref.Get()) {
                t->End();
                if (ref) {
                    // Restoring comes after End, whose final value would otherwise overwrite the
                    // restored one.
                    t->RestorePrevious();
                    t->SetEnabled(false);
                }
            }
        }
    }
    if (self) {
        UnlockInput();
    }
}

void UITweenController::ResetToBeginning() {
    if (mTweens) {
        for (auto& ref : *mTweens) {
            if (UITweener* t = ref.Get()) {
                t->ResetToBeginning();
            }
        }
    }
    // The lock goes, but awaitingLongest_ is not touched here, so a play under way is still owed
    // its callbacks.
    UnlockInput();
}

// Any enabled tween counts, looping ones too, so a group with a loop reads as playing until that
// tween is switched off. False before the tweens are gathered.
bool UITweenController::AnyTweenPlaying() const {
    if (!mTweens) {
        return false;
    }
    for (const auto& ref : *mTweens) {
        if (UITweener* t = ref.Get(); t && t->enabled()) {
            return true;
        }
    }
    return false;
}

// --- the lock ----------------------------------------------------------------------------------

void UITweenController::LockInput() {
    // The flag limits each controller to one hold on InputLock, however often it is played.
    if (!didLockInput) {
        InputLock::Lock();
        didLockInput = true;
    }
}

void UITweenController::UnlockInput() {
    // Makes extra calls harmless to locks held by others, which is why the ending methods call
    // this without checking.
    if (didLockInput) {
        InputLock::Unlock();
        didLockInput = false;
    }
}

// --- TweenVisibility -----------------------------------------------------------------------------

void TweenVisibility::Update() {
    GameObject* t = target.Get();
    if (!t) {
        return;
    }
    bool showing = ShowTween && ShowTween->AnyTweenPlaying();
    bool hiding = HideTween && HideTween->AnyTweenPlaying();
    // At rest the flag follows the real active state, so changes made elsewhere are picked up.
    // During a play it keeps its old value: while showing, it stays false although the element is
    // already active.
    if (!showing && !hiding) {
        isVisible = t->activeSelf();
    }
}

void TweenVisibility::SetVisible(bool isOn) {
    if (!target) {
        return;
    }
    // The flag catches up only once both groups stop. A change of mind while the other group
    // still plays (shown again mid-hide, hidden again mid-show) would otherwise be dropped, and
    // the element left in the state the player no longer asked for: that group is ended first
    // (a hide ended so runs HideComplete) and the new one starts from there.
    if (isOn && isVisible && HideTween && HideTween->AnyTweenPlaying()) {
        HideTween->End();
        // Set by hand because Update has not run since; without it the show branch below would be
        // skipped. A show request mid-hide thus goes from true to false here and then plays
        // ShowTween.
        isVisible = false;
    } else if (!isOn && !isVisible && ShowTween && ShowTween->AnyTweenPlaying()) {
        ShowTween->End();
        isVisible = true;
    }
    if (isVisible && !isOn) {
        if (UITweenController* hide = HideTween.Get()) {
            // The hide group may outlive this object, so its callback checks before using it. The
            // target stays active until then, which keeps the animation visible.
            Ref<TweenVisibility> self(this);
            hide->PlayWithCallback(
                [self] {
                    if (self) {
                        self->HideComplete();
                    }
                },
                true);
        }
    } else if (!isVisible && isOn) {
        if (UITweenController* show = ShowTween.Get()) {
            show->Play();
        }
        // Only the linked objects are activated here; an inactive target relies on the show
        // group's EnableOnPlayIfDisabled.
        for (auto& ref : linkedTargets) {
            if (GameObject* go = ref.Get()) {
                go->SetActive(true);
            }
        }
    }
}

void TweenVisibility::HideComplete() {
    if (GameObject* t = target.Get()) {
        t->SetActive(false);
    }
    for (auto& ref : linkedTargets) {
        if (GameObject* go = ref.Get()) {
            go->SetActive(false);
        }
    }
}

// Switches at once, without playing or ending either group; isVisible follows in the next Update
// with both groups at rest.
void TweenVisibility::SetTargetActive(bool isOn) {
    if (GameObject* t = target.Get()) {
        t->SetActive(isOn);
    }
    for (auto& ref : linkedTargets) {
        if (GameObject* go = ref.Get()) {
            go->SetActive(isOn);
        }
    }
}
