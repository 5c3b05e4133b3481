/*
 * Keeps the crowd's reaction state and turns it into a sound and into blend weights for the crowd
 * materials. Initialize needs a loaded arena and then disables the component, so the per-frame
 * blending rests while reactions still work. PlayAnimation applies a state at once and may queue a
 * second one through a routine whose handle is kept in pending_. The two static seat functions use
 * none of this state: they work from a layout, a row and the caller's random stream.
 */
#include "modes/basketball/court/CrowdController.h"

#include <algorithm>
#include <optional>
#include <string>

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"

const char* CrowdController::NameOf(AnimState state) {
    switch (state) {
    case AnimState::Clap:
        return "Clap";
    case AnimState::Cheer:
        return "Cheer";
    case AnimState::Boo:
        return "Boo";
    default:
        return "Idle";
    }
}

void CrowdController::Initialize(Engine::Color /*crowdTeamColor*/) {
    if (mInitialized) {
        return;
    }
    const BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    if (!world || !world->BattleBGObject) {
        Engine::Debug::LogError("cannot initialize crowd b/c arena isn't loaded yet");
        return;
    }
    // Set only past the arena check, so a call that came too early can be repeated later.
    mInitialized = true;
    mLayout = Engine::Ref<CrowdPackage>(world->BattleBGObject->GetComponentInChildren<CrowdPackage>(true));
    // No members are made, so nothing blends: the component rests (its delayed changes still run).
    SetEnabled(false);
}

void CrowdController::PlayAnimation(AnimState animation, std::optional<AnimState> next, float delay) {
    // Without this stop, an older queued change would fire later and replace the new reaction.
    if (pending_) {
        StopRoutine(pending_);
    }
    pending_ = {};
    mCurrentAnimState = animation;
    Engine::Journey::Log(std::string("basketball crowd ") + NameOf(animation));
    PlayCrowdSFX(animation);
    if (next) {
        PlayAnimationAfterDelay(*next, delay);
    }
}

void CrowdController::PlayAnimationAfterDelay(AnimState animation, float delay) {
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // parameters into its frame while captures would die with the temporary lambda.
    pending_ = StartRoutine([](CrowdController* self, AnimState state, float seconds) -> Engine::Routine {
        co_await Engine::WaitForSeconds{seconds};
        // Cleared before the call, or PlayAnimation would stop the very routine that is running
        // it.
        self->pending_ = {};
        self->PlayAnimation(state);
    }(this, animation, delay));
}

void CrowdController::PlayCrowdSFX(AnimState animation) {
    const std::shared_ptr<Engine::AudioClip>* clip = animation == AnimState::Clap    ? &crowdClapSound
                                                     : animation == AnimState::Cheer ? &crowdCheerSound
                                                     : animation == AnimState::Boo   ? &crowdBooSound
                                                                                     : nullptr;
    // The first test covers idle, the second a reaction whose clip was not set.
    if (!clip || !*clip) {
        return;
    }
    OrvCore::OrvSoundPlayer::PlaySound(*clip, true, false, false, 1.0f, 20, 1.0f);
    Engine::Journey::Log("basketball crowd sound " + (*clip)->name);
}

void CrowdController::Update() {
    if (!mInitialized || !mLayout) {
        return;
    }
    if (TestAnimationIndex != -1) {
        mCurrentAnimState = AnimState(TestAnimationIndex);
    }
    const float dt = Engine::Time::deltaTime();
    // Moves linearly without passing the target: at dt 0.1 a time of 0.5 gives steps of 0.2, so
    // five frames for a full change. A time of 0 jumps at once.
    const auto toward = [dt](float& value, float target, float time) {
        const float step = time > 0 ? dt / time : 1.0f;
        value = value < target ? std::min(target, value + step) : std::max(target, value - step);
    };
    // Slot k must match the AnimState value k, as the loop compares the two.
    float* mins[4] = {&mAnimBlendMin.x, &mAnimBlendMin.y, &mAnimBlendMin.z, &mAnimBlendMin.w};
    float* maxs[4] = {&mAnimBlendMax.x, &mAnimBlendMax.y, &mAnimBlendMax.z, &mAnimBlendMax.w};
    for (int k = 0; k < 4; ++k) {
        const float target = k == int(mCurrentAnimState) ? 1.0f : 0.0f;
        toward(*mins[k], target, AnimBlendTimeMin);
        toward(*maxs[k], target, AnimBlendTimeMax);
    }
    for (const auto& material : mCrowdMats) {
        if (material) {
            material->SetVector("_AnimBlend", mAnimBlendMin);
            material->SetVector("_AnimBlendAlt", mAnimBlendMax);
        }
    }
}

float CrowdController::GetDistanceToFrontRow(const CrowdPackage& layout, const Engine::Transform& row) {
    const float height = row.position().y;
    std::optional<float> best;
    for (float front : layout.FrontRowHeights) {
        const float d = height - front;
        // Front rows above this row give a negative distance and are ignored: height 5 with fronts
        // 1, 4 and 6 yields 1.
        if (d >= 0 && (!best || d < *best)) {
            best = d;
        }
    }
    return best.value_or(0.0f);
}

bool CrowdController::GetMemberPositionAndScale(const CrowdPackage& layout, const Engine::Transform& row, int index,
                                                int memberCount, float distanceToFront, float rowScale,
                                                Engine::RandomStream& random, Engine::Vector3& position,
                                                float& randomScale) {
    const float falloff = layout.FilledSeatFalloffDistance;
    const float fraction = std::clamp(falloff != 0 ? distanceToFront / falloff : 1.0f, 0.0f, 1.0f);
    const float chance = layout.FilledSeatChanceRange.x + (layout.FilledSeatChanceRange.y - layout.FilledSeatChanceRange.x) * fraction;
    // The chance runs from range x at the front to y at the falloff distance: 0.9 to 0.5, halfway
    // back, is 0.7, so a draw of 0.8 leaves the seat empty. An empty seat uses one draw, a filled
    // one five, so changing the draws shifts all later seats.
    if (chance < random.NextFloat()) {
        position = Engine::Vector3::zero();
        randomScale = 0;
        return false;
    }
    const Engine::Vector3 right = row.TransformDirection({1, 0, 0});
    const Engine::Vector3 forward = row.TransformDirection({0, 0, 1});
    position = row.position();
    // Spreads members from edge to edge: on a width of 10, five members stand at -5, -2.5, 0, 2.5
    // and 5. A single member stays at the centre, which also avoids dividing by zero.
    if (memberCount > 1) {
        position = position + right * (row.lossyScale().x * (float(index) / float(memberCount - 1) - 0.5f));
    }
    const Engine::Vector3 r = layout.MemberPositionRandomness;
    const auto spread = [&random](float extent) { return -extent + 2 * extent * random.NextFloat(); };
    // Sideways randomness is a share of the member spacing, while height and depth are plain
    // distances.
    position = position + right * (layout.MemberSpacing * rowScale * spread(r.x));
    position.y += spread(r.y) * rowScale;
    position = position + forward * (spread(r.z) * rowScale);
    randomScale = 1 + spread(layout.ScaleRandomness);
    return true;
}
