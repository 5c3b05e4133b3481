// The kart's presentation as the race calls it: body animation and effects, sound, and the
// driver's animation. Each records the calls the race makes; the race never reads them back, so
// switching recording off cannot change a result. The body animation also acts on them.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/components/Animator.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"
#include "modes/racing/kart/DriftParticleController.h"
#include "modes/racing/kart/KartPresentationRecorder.h"
#include "modes/racing/kart/TireTrack.h"
#include "modes/racing/race/RacingGame.h"

namespace ZUProto {

class RacingGameVehicle;
class RacingGameVehicleReferences;
class RacingGameWheelsReferences;
class RacingGameExhaustReferences;
class RacingGameEngineReferences;

// Body animation and effects of a kart: the body, engine and exhaust animation states, wheel spin
// and hang, the body's yaw, pitch, roll and bounce, and the kart's effects. It only looks: the
// race never reads what it moves, except the body pivot's yaw for the burnout smoke.
class RacingGameVehicleAnimation : public KartPresentationRecorder {
public:
    // An effect copy; the effect on it (if any) plays and stops.
    using Effect = Engine::Ref<Engine::GameObject>;

    float MaxSuspensionDropDistance = 0.3f;
    float SuspensionDropSpeed = 2.0f;
    float SuspensionBounceDistance = 0.01f;
    float SuspensionBounceSpeed = 40.0f;
    float SuspensionBounceDamping = 8.0f;
    float SuspensionBounceThreshold = 5.0f;
    // Object template paths; empty means none.
    std::string TurboRechargeParticles;
    Effect JumpVFX;
    std::string OilParticles;
    static constexpr int MAX_TIRE_TRACKS = 2;
    // Off when nothing draws the kart (a headless race): no body animation, wheel or effect work
    // is done, each frame or for the race's calls (which are still recorded). The race never reads
    // it back, so switching it off changes no result.
    bool presenting = true;

    // The race's calls: recorded, then the effect each names.
    void Call(std::string_view what) override;

    void ResetForRaceStart();
    void PlayDriveAnimation(const std::string& state);
    void PlayShiftVFX();
    void OnQTEFail();
    void OnUseTurbo();
    void PlayTurboReadyVFX();
    void PlayJumpVFX();
    void OnQTESuccess(bool perfect);
    // A green start shows the shift exhaust.
    void OnStartRace(RacingGame::QTEResult result);
    void OnRechargeTurbo();
    void OnLandJump();
    void OnHitOil();
    // On, with no growing ribbons: a new pair under the rear wheels. Off: the growing pair stops
    // and joins the finished ones, of which the kart keeps the newest kMaxFinishedTireTracks.
    void EnableTireTracks(bool on);
    bool TireTracksOn() const { return mTireTracksOn; }
    void CreateTireTracks();
    // Destroys every growing and finished ribbon of the kart.
    void DestroyTireTracks();
    static constexpr int kMaxFinishedTireTracks = 8;
    static constexpr int kTireTrackPositions = 1000;
    const std::vector<Engine::Ref<TireTrack>>& GrowingTireTracks() const { return mTireTracks; }
    const std::vector<Engine::Ref<TireTrack>>& FinishedTireTracks() const { return mAllTireTracks; }
    // Ribbons that stopped growing since the kart was set up (dropped ones included).
    int TireTracksFinished() const { return mTireTracksFinished; }
    // Every non-empty suspension bone with a non-empty wheel of the same index takes that wheel's
    // world position.
    static void UpdateSuspension(const RacingGameVehicleReferences* refs, const RacingGameWheelsReferences* wheels);

    // Finds the kart's parts and makes the effect copies; runs once, at the first frame, or when
    // called after a model was attached.
    void SetUp();
    // One frame of motion and effects of dt seconds, after the race step placed the kart.
    void Step(float dt);

    // ---- read back ----
    bool IsDriving() const { return mDriving; }
    bool IsBoosting() const { return mBoosting; }
    Engine::Quaternion PitchRotation() const { return mCurrentPitchRotation; }
    Engine::Quaternion DriftRotation() const { return mCurrentDriftRotation; }
    bool IsPitchingQuickly() const { return mPitchingQuickly; }
    float BounceVelocity() const { return mSuspensionBounceVelocity; }
    float FishtailNoiseTimer() const { return mFishtailNoiseTimer; }
    float TurboFishtailTimeLeft() const { return mTurboFishtailTime; }
    float ShiftExhaustTimeLeft() const { return mShiftExhaustTimer; }
    const std::array<Engine::Ref<DriftParticleController>, 2>& LeftDriftControllers() const {
        return mLeftDriftVFXController;
    }
    const std::array<Engine::Ref<DriftParticleController>, 2>& RightDriftControllers() const {
        return mRightDriftVFXController;
    }
    const std::array<Effect, 2>& BurnoutSmoke() const { return mBurnoutSmoke; }
    const std::vector<Effect>& StandardExhaust() const { return mStandardExhaust; }
    const std::vector<Effect>& TurboReadyExhaust() const { return mTurboReadyExhaust; }
    const std::vector<Effect>& TurboExhaust() const { return mTurboExhaust; }
    const std::vector<Effect>& QTEFailFX() const { return mQTEFailFX; }
    const Effect& EngineTurboFX() const { return mEngineTurboFX; }
    const Effect& QTESuccessFX() const { return mQTESuccessFX; }
    const Effect& JumpLandFX() const { return mJumpLandFX; }
    const Effect& TurboRechargeFX() const { return mTurboRechargeParticles; }
    const Effect& OilFX() const { return mOilParticles; }

    // Whether an effect copy plays; false for an empty one or one without an effect.
    static bool IsPlaying(const Effect& effect);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void DriveAnimation(bool turbo);
    void Exhaust(bool turbo);
    void Drift();
    float Wheels(float dt);
    void Yaw(float dt);
    void Pitch(float dt, float ground);
    void Roll(float dt);
    void Bounce(float dt);

    Engine::Ref<RacingGameVehicle> mVehicle;
    RacingGameVehicleReferences* mRefs = nullptr;
    RacingGameWheelsReferences* mWheels = nullptr;
    bool mDriving = false, mBoosting = false;
    bool mTireTracksOn = false;
    std::vector<Engine::Ref<TireTrack>> mTireTracks, mAllTireTracks;
    int mTireTracksFinished = 0;
    RacingGameEngineReferences* mEngine = nullptr;
    RacingGameExhaustReferences* mExhaust = nullptr;
    float mShiftExhaustTimer = 0;
    std::array<Effect, 2> mBurnoutSmoke, mLeftDriftFX, mRightDriftFX;
    std::array<Engine::Ref<DriftParticleController>, 2> mLeftDriftVFXController, mRightDriftVFXController;
    std::vector<Effect> mStandardExhaust, mTurboReadyExhaust, mTurboExhaust, mQTEFailFX;
    Effect mEngineTurboFX;
    Engine::Quaternion mCurrentPitchRotation, mCurrentDriftRotation;
    Effect mQTESuccessFX, mJumpLandFX, mTurboRechargeParticles, mOilParticles;
    float mSuspensionBounceVelocity = 0;
    bool mPitchingQuickly = false;
    float mFishtailNoiseTimer = 0;
    bool mFishtailTimerDrawn = false;
    float mTurboFishtailTime = 0;
    bool mSetUp = false;
    // The kart has parts or effects to move: a kart without a model shows nothing.
    bool mHasLooks = false;
};

} // namespace ZUProto

#include "modes/racing/kart/RacingGameCharacterAnimation.h"
#include "modes/racing/kart/RacingGameVehicleSound.h"
