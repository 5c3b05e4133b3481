// A kart of the race. So far it holds the least of it: its place in the race and the operations
// the track's triggers call; the kart's motion, actions and presentation come with the race. The
// operations do nothing yet (a test records them by overriding).
#pragma once
#include "engine/Component.h"

namespace ZUProto {

class JumpLaunchTrigger;

class RacingGameVehicle : public Engine::Behaviour {
public:
    enum class WheelPosition { RightFront = 0, LeftFront = 1, RightBack = 2, LeftBack = 3 };
    enum class ExhaustPosition { Left = 0, Right = 1 };

    // The kart's place in the race's car array; 0 is the player's.
    int VehicleIndex = 0;
    // The player drives this kart.
    bool IsUserControlled = false;

    virtual void OnHitJumpTrigger(JumpLaunchTrigger* trigger) { (void)trigger; }
    virtual void ApplyLaunchVelocity(float height, float minDistance, float maxDistance) {
        (void)height, (void)minDistance, (void)maxDistance;
    }
    virtual void AddTurboCharge() {}
    virtual void PlayJumpVFX() {}
};

} // namespace ZUProto
