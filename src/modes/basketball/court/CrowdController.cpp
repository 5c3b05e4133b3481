#include "modes/basketball/court/CrowdController.h"

#include <string>

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "engine/objects/Time.h"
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

void CrowdController::Initialize() {
    if (mInitialized) {
        return;
    }
    const BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    if (!world || !world->BattleBGObject) {
        Engine::Debug::LogError("cannot initialize crowd b/c arena isn't loaded yet");
        return;
    }
    mInitialized = true;
}

void CrowdController::PlayAnimation(AnimState animation, std::optional<AnimState> next, float delay) {
    pending_.reset();
    mCurrentAnimState = animation;
    Engine::Journey::Log(std::string("basketball crowd ") + NameOf(animation));
    PlayCrowdSFX(animation);
    if (next) {
        PlayAnimationAfterDelay(*next, delay);
    }
}

void CrowdController::PlayAnimationAfterDelay(AnimState animation, float delay) {
    pending_ = animation;
    pendingLeft_ = delay;
}

void CrowdController::PlayCrowdSFX(AnimState animation) {
    // The arena's crowd clips are scene content not built here; the reaction is logged.
    if (animation != AnimState::Idle) {
        Engine::Debug::Log(std::string("crowd sound ") + NameOf(animation));
    }
}

void CrowdController::Update() {
    if (!pending_) {
        return;
    }
    pendingLeft_ -= Engine::Time::deltaTime();
    if (pendingLeft_ <= 0) {
        const AnimState state = *pending_;
        pending_.reset();
        PlayAnimation(state);
    }
}
