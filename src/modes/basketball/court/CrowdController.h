// The arena's crowd: a reaction state (idle, clapping, cheering, booing) with its sound, changed at
// once or after a delay, and the blend weights its materials would show. Its members are never
// generated; the state is what the match drives.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "content/AnimationPackages.h"
#include "core/Singleton.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Render.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "engine/util/Random.h"

namespace Engine {
class GameObject;
}

class CrowdController : public OrvCore::Singleton<CrowdController> {
public:
    enum class AnimState { Idle = 0, Clap = 1, Cheer = 2, Boo = 3 };

    float AnimBlendTimeMin = 0.5f;
    float AnimBlendTimeMax = 1.0f;
    // The crowd's member templates (the court gives them); kept for seating members, which the
    // crowd never does.
    std::vector<Engine::Ref<Engine::GameObject>> CrowdMemberPrefabs;
    // Not -1: that state is forced every frame (a tester's switch).
    int TestAnimationIndex = -1;
    bool mInitialized = false;
    AnimState mCurrentAnimState = AnimState::Idle;
    Engine::Ref<CrowdPackage> mLayout;
    std::vector<std::shared_ptr<Engine::Material>> mCrowdMats;
    // Per-state weights (idle, clap, cheer, boo) that follow the state at two speeds.
    Engine::Vector4 mAnimBlendMin{1, 0, 0, 0}, mAnimBlendMax{1, 0, 0, 0};
    std::shared_ptr<Engine::AudioClip> crowdClapSound, crowdCheerSound, crowdBooSound;

    static bool ShouldEnableCrowd() { return false; }
    // Once, when the court's arena is loaded (logged and left uninitialised before); the component
    // then rests disabled, as no members are generated. The crowd's team colour is taken and not
    // used: there are no members to dress in it.
    void Initialize(Engine::Color crowdTeamColor = Engine::Color::white());
    // The state now (logged `basketball crowd <state>`, its sound played); a pending delayed
    // change is dropped; with next, a change to it after delay seconds becomes the pending one.
    void PlayAnimation(AnimState animation, std::optional<AnimState> next = std::nullopt, float delay = 0);
    void PlayAnimationAfterDelay(AnimState animation, float delay);
    // The reaction's clip once (logged `basketball crowd sound <clip>`); idle is silent.
    void PlayCrowdSFX(AnimState animation);
    bool HasPendingChange() const { return bool(pending_); }

    // The weights move towards the state's (at most a frame's share of the blend times) and go to
    // every crowd material as "_AnimBlend" and "_AnimBlendAlt".
    void Update() override;

    static const char* NameOf(AnimState state);

    // The height of the row above the nearest front row below it; 0 without one.
    static float GetDistanceToFrontRow(const CrowdPackage& layout, const Engine::Transform& row);
    // A member's seat on the row, or false for a seat left empty.
    static bool GetMemberPositionAndScale(const CrowdPackage& layout, const Engine::Transform& row, int index,
                                          int memberCount, float distanceToFront, float rowScale,
                                          Engine::RandomStream& random, Engine::Vector3& position, float& randomScale);

private:
    Engine::RoutineHandle pending_;
};
