// Bends the virtual camera it sits on to the player's kart each frame: pulled back with a wider
// lens and more shake while the turbo runs, rolled and shifted in a power slide or drift, thrown
// to one side in a jump, and lifted to keep clear of the road.
#pragma once
#include "engine/objects/Component.h"
#include "engine/util/Math.h"

namespace Engine {
class VirtualCamera;
}

namespace ZUProto {

class RacingGameVehicle;

class CameraTurboAdjust : public Engine::Behaviour {
public:
    float TrackCollisionDistance = 1.0f;
    float TrackCollisionDecay = 1.0f;
    float TransitionTimeIn = 0.5f;
    float TransitionTimeOut = 1.0f;
    Engine::Vector3 Offset;
    float FOV = 0.0f;
    float NoiseAmp = 0.0f;
    float NoiseFreq = 0.0f;
    Engine::Vector2 CornerTilt;
    float CornerTiltNoiseFreq = 1.0f;
    float CornerTiltTransitionSpeedIn = 2.0f;
    float CornerTiltTransitionSpeedOut = 2.0f;
    Engine::Vector3 CornerOffset;
    float CornerNoiseAmpMult = 0.0f;
    float CornerNoiseFreq = 0.0f;
    Engine::Vector3 JumpOffset;
    float JumpTransitionSpeedIn = 2.0f;
    float JumpTransitionSpeedOut = 2.0f;

    // The kart it follows; the race's player kart when unset.
    RacingGameVehicle* player = nullptr;

    float TurboPercent() const { return mTurboPercent; }
    float TurnTiltPercent() const { return mTurnTiltPercent; }
    float JumpPercent() const { return mJumpPercent; }
    int JumpSide() const { return mJumpSideOffset; }
    float TrackCollisionOffset() const { return mTrackCollisionOffset; }
    // The offset this adds to the camera's base offset (after the clamp, with the lift).
    Engine::Vector3 AddedOffset() const { return mAdded; }

    // One frame of dt seconds.
    void Adjust(float dt);
    void Update() override;

private:
    RacingGameVehicle* Player() const;

    bool mInitialized = false;
    Engine::Vector3 mBaseOffset;
    float mBaseFOV = 60.0f;
    float mBaseNoiseAmp = 0.0f;
    float mBaseNoiseFreq = 0.0f;
    float mTurboPercent = 0.0f;
    float mTurnTiltPercent = 0.0f;
    float mTurnTiltNoiseTimer = 0.0f;
    float mJumpPercent = 0.0f;
    int mJumpSideOffset = 0;
    float mTrackCollisionOffset = 0.0f;
    Engine::Vector3 mAdded;
};

} // namespace ZUProto
