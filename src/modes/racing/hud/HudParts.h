// Small helpers of the race HUD's widgets: the running race and the player's kart (none outside a
// race), and tween groups a layout may leave out.
#pragma once
#include "engine/objects/Object.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RacingGame.h"
#include "ui/tweens/UITweenController.h"

namespace HudParts {

inline ZUProto::RacingGame* Race() {
    return ZUProto::RacingGame::HasInstance() ? ZUProto::RacingGame::Instance() : nullptr;
}
inline ZUProto::RacingGameVehicle* Player() {
    ZUProto::RacingGame* race = Race();
    return race ? race->playerCar() : nullptr;
}
inline void Play(const Engine::Ref<UITweenController>& tween) {
    if (tween) {
        tween->Play();
    }
}
// Stops the group and puts its parts back as they were, when it is playing.
inline void StopAndReset(const Engine::Ref<UITweenController>& tween) {
    if (tween && tween->AnyTweenPlaying()) {
        tween->StopAndReset();
    }
}

} // namespace HudParts
