// The arena's crowd: a reaction state (idle, clapping, cheering, booing) with its sound, changed at
// once or after a delay. Its members are never generated; the state is what the match drives.
#pragma once
#include <optional>

#include "core/Singleton.h"
#include "engine/objects/Component.h"

class CrowdController : public OrvCore::Singleton<CrowdController> {
public:
    enum class AnimState { Idle = 0, Clap = 1, Cheer = 2, Boo = 3 };

    float AnimBlendTimeMin = 0.5f;
    float AnimBlendTimeMax = 1.0f;
    bool mInitialized = false;
    AnimState mCurrentAnimState = AnimState::Idle;

    static bool ShouldEnableCrowd() { return false; }
    // Once, when the court's arena is loaded (logged and left uninitialised before).
    void Initialize();
    // The state now (logged `basketball crowd <state>`, its sound played); a pending delayed
    // change is dropped; with next, a change to it after delay seconds becomes the pending one.
    void PlayAnimation(AnimState animation, std::optional<AnimState> next = std::nullopt, float delay = 0);
    void PlayAnimationAfterDelay(AnimState animation, float delay);
    void PlayCrowdSFX(AnimState animation);
    bool HasPendingChange() const { return pending_.has_value(); }

    void Update() override;

    static const char* NameOf(AnimState state);

private:
    std::optional<AnimState> pending_;
    float pendingLeft_ = 0;
};
