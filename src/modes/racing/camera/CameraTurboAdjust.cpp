/*
 * Turns the player kart's turbo, slide and jump states into one offset, lens, roll and shake
 * change on a virtual camera. Each effect has its own percentage that moves towards a target every
 * frame and is eased before use. The three offsets are summed, clamped per axis, and then raised
 * by a ground clearance lift found with a downward ray. Results are written relative to base
 * values saved on the first adjusted frame, so nothing adds up from frame to frame.
 */
#include "modes/racing/camera/CameraTurboAdjust.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/components/Camera.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/components/VirtualCamera.h"
#include "engine/objects/Time.h"
#include "engine/util/Noise.h"
#include "modes/racing/camera/RacingGameVantelCamera.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RaceRandomStreams.h"
#include "modes/racing/race/RacingGame.h"
#include "modes/racing/track/RacingGameTrack.h"

namespace ZUProto {

namespace {

using Engine::Vector3;
using Engine::Mathf::Lerp;
using Engine::Mathf::SmoothStep;

// The range spanned by 0 and the three extremes on one axis.
float ClampAxis(float v, float a, float b, float c) {
    // Including 0 keeps the range valid when the three values share a sign: 0.5, 0.4 and 0.2 give
    // 0 to 0.5.
    const float lo = std::min({0.0f, a, b, c});
    const float hi = std::max({0.0f, a, b, c});
    return std::clamp(v, lo, hi);
}

} // namespace

RacingGameVehicle* CameraTurboAdjust::Player() const {
    if (player) {
        return player;
    }
    RacingGame* race = RacingGame::HasInstance() ? RacingGame::Instance() : nullptr;
    return race ? race->playerCar() : nullptr;
}

void CameraTurboAdjust::Update() {
    Adjust(Engine::Time::deltaTime());
}

void CameraTurboAdjust::Adjust(float dt) {
    RacingGameVehicle* kart = Player();
    auto* camera = GetComponent<Engine::VirtualCamera>();
    if (!kart || !camera) {
        return;
    }
    // The bases must be read before the first write below, or the camera's own changes would
    // become part of them.
    if (!mInitialized) {
        mInitialized = true;
        mBaseOffset = camera->offset;
        mBaseFOV = camera->lens.fieldOfView;
        mBaseNoiseAmp = camera->noiseAmplitude;
        mBaseNoiseFreq = camera->noiseFrequency;
    }

    // Turbo: a linear move at 1 / transition time per second, eased.
    const float turboTarget = kart->IsTurboActive() ? 1.0f : 0.0f;
    const bool rising = turboTarget > mTurboPercent;
    const float time = rising ? TransitionTimeIn : TransitionTimeOut;
    // With the default 0.5 s in time and a dt of 0.1 the step is 0.2, so full turbo takes five
    // frames. A time of 0 gives an infinite step, which reaches the target at once.
    const float rate = time > 0 ? dt / time : std::numeric_limits<float>::infinity();
    mTurboPercent = Engine::Mathf::MoveTowards(mTurboPercent, turboTarget, rate);
    const float t = SmoothStep(0.0f, 1.0f, mTurboPercent);
    Vector3 offset = Offset * t;
    camera->lens.fieldOfView = mBaseFOV + FOV * t;

    // Cornering: the roll follows the bend while sliding.
    using TurnState = RacingGameVehicle::TurnState;
    const bool sliding = kart->CurrentTurnState == TurnState::Powerslide || kart->CurrentTurnState == TurnState::Drift;
    const float tiltTarget = sliding ? float(kart->CurrentCurveDirection) : 0.0f;
    const float tiltRate = sliding ? CornerTiltTransitionSpeedIn : CornerTiltTransitionSpeedOut;
    // Covers a share of what is left, not a fixed step: speed 2 and dt 0.1 close 20 percent of the
    // gap per frame.
    mTurnTiltPercent = Lerp(mTurnTiltPercent, tiltTarget, tiltRate * dt);
    // Eases the magnitude and puts the sign back, so both bend directions behave alike: -0.25
    // becomes about -0.156.
    const float c = SmoothStep(0.0f, 1.0f, std::fabs(mTurnTiltPercent)) * Engine::Mathf::Sign(mTurnTiltPercent);
    if (c != 0.0f) {
        mTurnTiltNoiseTimer += dt;
        const float noise = Engine::Mathf::PerlinNoise(mTurnTiltNoiseTimer * CornerTiltNoiseFreq, 0.0f);
        // Noise picks a roll between the two CornerTilt values, and the signed percentage scales
        // it. Values 2 and 4 with noise 0.5 and percentage -0.5 give a roll of -1.5.
        camera->lens.roll = (CornerTilt.x + (CornerTilt.y - CornerTilt.x) * noise) * mTurnTiltPercent;
    } else {
        camera->lens.roll = 0.0f;
    }
    offset = offset + CornerOffset * std::fabs(c);

    // Jump: one side drawn per jump from the race's presentation stream.
    const bool airborne = kart->IsAirborneFromProperJump;
    const float jumpTarget = airborne ? 1.0f : 0.0f;
    if (mJumpPercent != jumpTarget) {
        const float speed = jumpTarget > mJumpPercent ? JumpTransitionSpeedIn : JumpTransitionSpeedOut;
        mJumpPercent = Lerp(mJumpPercent, jumpTarget, dt * speed);
    }
    // Side 0 means none is drawn yet. The side is kept through the fade-out, so a new jump before
    // that ends reuses it.
    if (airborne && mJumpSideOffset == 0) {
        RacingGame* race = RacingGame::HasInstance() ? RacingGame::Instance() : nullptr;
        const bool left = race ? race->Streams().Presentation().NextFloat() < 0.5f : true;
        mJumpSideOffset = left ? -1 : 1;
    }
    // The Lerp only creeps towards 0, so a small rest is snapped to 0 and the side released for
    // the next draw.
    if (!airborne && mJumpPercent < 0.001f) {
        mJumpPercent = 0.0f;
        mJumpSideOffset = 0;
    }
    const Vector3 sidedJump{JumpOffset.x * float(mJumpSideOffset), JumpOffset.y, JumpOffset.z};
    offset = offset + sidedJump * SmoothStep(0.0f, 1.0f, mJumpPercent);

    // Effects pulling the same way do not stack past the largest one: 0.5 and 0.4 on an axis add
    // to 0.9 and are cut to 0.5.
    offset.x = ClampAxis(offset.x, Offset.x, CornerOffset.x, sidedJump.x);
    offset.y = ClampAxis(offset.y, Offset.y, CornerOffset.y, sidedJump.y);
    offset.z = ClampAxis(offset.z, Offset.z, CornerOffset.z, sidedJump.z);

    // Ground clearance under the real camera.
    mTrackCollisionOffset = Engine::Mathf::MoveTowards(mTrackCollisionOffset, 0.0f, TrackCollisionDecay * dt);
    const Engine::Camera* real = RacingGameVantelCamera::HasInstance()
                                     ? RacingGameVantelCamera::Instance()->RaceCamera.Get()
                                     : nullptr;
    // Starting 5 above the camera still finds road that is level with it or slightly over it; the
    // ray length and the clearance both account for those 5.
    const Vector3 from = (real ? real->transform()->position() : camera->Position()) + Vector3::up() * 5.0f;
    Engine::RayHit hit;
    if (Engine::Physics::CastRay(from, Vector3(0, -1, 0), TrackCollisionDistance * 2 + 5,
                                 RacingGameTrack::TrackCollisionMask(), Engine::TriggerFilter::Ignore, hit)) {
        // Takes out the present lift to get the height the camera would have without it. At
        // distance 1, a hit at 6 with a lift of 0.4 gives clearance 0.6, so the lift stays at 0.4.
        const float clearance = hit.distance - 5 - mTrackCollisionOffset;
        if (clearance < TrackCollisionDistance) {
            mTrackCollisionOffset = std::max(mTrackCollisionOffset, TrackCollisionDistance - clearance);
        }
    }
    // Added after the clamp, which would otherwise cut the lift off.
    offset.y += mTrackCollisionOffset;

    mAdded = offset;
    camera->offset = mBaseOffset + offset;
    camera->noiseAmplitude = (CornerNoiseAmpMult * std::sqrt(std::fabs(c)) + 1) * (NoiseAmp * t + mBaseNoiseAmp);
    camera->noiseFrequency = NoiseFreq * t + std::fabs(c) * CornerNoiseFreq + mBaseNoiseFreq;
}

} // namespace ZUProto
