// A group of the UI tweens on one object, played together with the sounds and click effects beside
// them. The group ends when its longest one-shot tween with a target ends; a play with no such
// tween to wait for ends at once. While it plays it can hold one count of the input lock, which it
// gives back on every path that ends or abandons the play (completion, End, ForceEnd,
// StopAndReset, ResetToBeginning, disable, destroy). A play whose longest tween is switched off
// or removed by other code completes all the same (at the next frame, or when the group is ended
// or played again), so nobody waits for ever and the lock is not kept.
//
// The group collects its tweens when it is created (its Awake): build its object with the tweens
// first, or inactive and activated once complete, as copies of templates are.
#pragma once
#include <any>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ITweenGroup.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/tweens/EventDelegate.h"
#include "ui/tweens/UITweenPlayTrigger.h"
#include "ui/tweens/UITweener.h"

class UITweenController : public Engine::Behaviour, public OrvCore::ITweenGroup {
public:
    UITweenController() = default;
    // A copy gets copies of the configured finish records (pointing into a copied layout).
    UITweenController(const UITweenController& other);

    bool DisableInput = true;
    bool EnableOnPlayIfDisabled = true;
    bool ResetOnPlay = false;
    bool DisableWhenFinished = false;
    bool AutoPlayOnEnable = false;
    Engine::Ref<UITweenController> TweenToCancel;
    std::vector<Engine::Ref<UITweenController>> AdditionalTweensToCancel;
    EventDelegate::List OnFinished;

    // Set at creation; absent before.
    std::optional<std::vector<Engine::Ref<UITweener>>> mTweens;
    std::optional<std::vector<Engine::Ref<UITweenPlayTrigger>>> mVFXSpawns;
    std::optional<std::vector<Engine::Ref<Engine::AudioSource>>> mAudioSources;
    Engine::Ref<UITweener> mLongestTween;
    EventDelegate::Callback mScriptSetCallback;
    std::function<void(const std::any&)> mCallback;
    std::any mParam;
    bool didLockInput = false;
    // Plays started on this group, and the names of the groups played lately (oldest first, the
    // latest kPlayHistory), so a presentation's order can be read back.
    int timesPlayed = 0;
    static constexpr std::size_t kPlayHistory = 256;
    static std::vector<std::string>& PlayHistory();

    const std::optional<std::vector<Engine::Ref<UITweener>>>& Tweens() const { return mTweens; }
    float tweenFactor() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Completes a play whose longest tween was switched off or removed from outside.
    void Update() override;

    // Plays with sounds and no callback.
    void Play() override { Play(true); }
    void Play(bool playSounds);
    // onFinished runs once when the group finishes.
    void PlayWithCallback(std::function<void()> onFinished, bool playSounds) override;
    void PlayWithCallbackAndParam(std::function<void(const std::any&)> onFinished, std::any param,
                                  bool playSounds);
    // Plays tween, with its sounds, and runs then when it ends, unless owner is gone by then;
    // without a tween then runs at once.
    static void PlayThen(UITweenController* tween, Engine::Object* owner, std::function<void()> then);

    // Ends every tween (started ones jump to their end and raise their finish callbacks).
    void End();
    // Every tween at its end value, with no finish callbacks.
    void ForceEnd() override;
    // Ends every tween and writes back what it had before it played.
    void StopAndReset() override;
    void ResetToBeginning();
    bool AnyTweenPlaying() const;
    // Only collects the tweens (for previews outside play).
    void AwakeForPreview();

    // Run among the longest tween's finish callbacks.
    void OnLongestTweenFinished();

private:
    void PlayWithCallback(EventDelegate::Callback onFinished, bool playSounds,
                          std::function<void(const std::any&)> cb, std::any param);
    void LockInput();
    void UnlockInput();
    // Completes the play when its longest tween is no longer running; false when none is due.
    bool CompleteAbandonedPlay();
    bool completedThisPlay_ = false;
    // A play is waiting for its longest tween to finish.
    bool awaitingLongest_ = false;
};

// Shows and hides an element through a pair of groups.
class TweenVisibility : public Engine::Behaviour {
public:
    bool isVisible = false;
    Engine::Ref<Engine::GameObject> target;
    std::vector<Engine::Ref<Engine::GameObject>> linkedTargets;
    Engine::Ref<UITweenController> ShowTween;
    Engine::Ref<UITweenController> HideTween;

    void Update() override;
    void SetVisible(bool isOn);
    void SetTargetActive(bool isOn);
    void HideComplete();
};

// An ordered list of groups, as layouts hold them.
class TweenSequencer : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<UITweenController>> TweenSequence;
};
