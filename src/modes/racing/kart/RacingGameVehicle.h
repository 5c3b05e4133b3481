// A kart of the race: its stat block, its place on the track (a race distance along the spline and
// a sideways offset), its speed, height and facing, and what quick-time events, turbos, oil, jumps
// and coins do to it. The race state machine steps it once per frame in two passes (the sideways
// pass of every kart, then the main step of every kart); a kart has no per-frame motion of its own.
// Computer-driven karts make their own decisions inside the main step.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/components/Physics.h"
#include "engine/objects/Component.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"
#include "modes/racing/kart/CarStats.h"
#include "modes/racing/kart/KartPresentation.h"
#include "modes/racing/race/RacingGame.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "modes/racing/track/RacingGameTrackEventHandler.h"

namespace ZUProto {

class JumpLaunchTrigger;
class TrackTriggerExecutorBase;
class ISteeringTarget;
class RacingGameVehicleReferences;
class RacingGameWheelsReferences;
class RacingGameExhaustReferences;
class RacingGameEngineReferences;

// A kart's blob shadow: a projection straight down of this size (half its depth) and width to
// depth ratio, as data.
class BlobShadowProjector : public Engine::Behaviour {
public:
    float orthographicSize = 1;
    float aspectRatio = 1;
};

class RacingGameVehicle : public Engine::Behaviour {
public:
    using QTEResult = RacingGame::QTEResult;
    using TrackCurve = RacingGameTrackEventHandler::TrackCurve;

    enum class VehicleState { None = 0, Countdown = 1, Racing = 2, RaceOver = 3 };
    enum class TurnState { None = 0, Basic = 1, Powerslide = 2, Drift = 3 };
    enum class WheelPosition { RightFront = 0, LeftFront = 1, RightBack = 2, LeftBack = 3 };
    enum class ExhaustPosition { Left = 0, Right = 1 };

    static constexpr float kNoSteeringTarget = std::numeric_limits<float>::lowest();
    static constexpr float kNoJump = std::numeric_limits<float>::max();
    // The shared result buffer of every overlap query of every kart.
    static constexpr int kColliderHits = 32;

    // ---- public state ----
    int VehicleIndex = 0;
    bool IsUserControlled = false;
    VehicleState State = VehicleState::None;
    bool Finished = false;
    float ActualDistanceOnTrack = 0;
    int BoostPoints = 0;
    float TotalSideOffset = 0;
    TurnState CurrentTurnState = TurnState::None;
    int CurrentCurveDirection = 0;
    Engine::Vector3 TrackVerticalNormal = Engine::Vector3::up();
    Engine::Ref<Engine::Transform> CameraFollow;
    Engine::Ref<Engine::Transform> CameraLookAt;
    // Where the race camera looks, given by the camera: the track distance ahead of the kart, and
    // as shares of it the height added and the most the point may stand above or below the kart.
    struct CameraLookAhead {
        float trackDistance = 0;
        float yOffsetRatio = 0;
        float maxVerticalRatio = 0;
    };
    CameraLookAhead cameraLookAhead;
    // The template's blob shadow (a projection straight down, as data) and how much larger than
    // the car mesh it is cast, per axis.
    Engine::Ref<BlobShadowProjector> ShadowProjector;
    Engine::Vector3 BlobShadowSizeMult{1, 1, 1};
    // The template's node at the middle of the kart's body: the cameras orbit and aim at it and
    // the HUD's player marker follows it. Without one, readers use the kart's own node.
    Engine::Ref<Engine::Transform> CenterPosition;
    // The look-at point for the kart's own track sample (distance, sideways normal) and height.
    Engine::Vector3 CameraLookAtPoint(float sampleDistance, bool pastEnd, Engine::Vector3 sampleNormal, float kartHeight);
    // The blob shadow under the body pivot, sized from the car mesh; off without a strong processor.
    void SetupBlobShadow(Engine::Transform* pivot);
    bool IsAirborne = false;
    bool IsAirborneFromProperJump = false;
    float TimeUntilNextJump = kNoJump;
    float VerticalSpeed = 0;
    float VerticalAcceleration = 0;
    int ComboStreak = 0;
    // The player's steering, -1 .. 1 (the HUD's steering control sets it).
    float SteeringPosition = 0;

    // The kart's turn about the vertical over its last step, degrees per second (for its looks).
    // Worked out when first asked after the step, from the two rotations the step kept.
    float CurrentTurnRate() const;
    void SetCurrentTurnRate(float rate) {
        mTurnRate = rate;
        mTurnRatePending = false;
    }

    float TravelledDistance() const { return travelledDistance_; }
    // Also sets ActualDistanceOnTrack.
    void SetTravelledDistance(float d);

    // ---- set-up ----
    // Sets the kart up for its racer; the race state machine must know the karts already.
    void Init(const RacerStats& racer, int index, bool isUserControlled);
    void InitForRaceStart();
    void ResetForRaceRestart();
    void StartRacing();
    void StopRacing();
    // Kart assembly: the model's references found, the body box moved onto the body pivot on the
    // layer "Car" with a kinematic body, the camera nodes made (one node for both in the home
    // screen's race). Runs once per kart.
    void OnVisualsAttached(bool frontEnd);
    // Attaches a kart model: the model itself under the kart when it came from the bundles
    // (useODB), else a copy of it; then the set-up after attaching.
    // frontEnd comes from the race controller: the kart's race is not set yet when it loads.
    void InstantiateVisuals(RacingGameVehicleReferences* visuals, bool useODB, bool frontEnd = false);
    // Fits the parts onto a model's nodes; any of them may be missing.
    static void SetupVisuals(Engine::Transform* kart, RacingGameVehicleReferences* vehicleParent,
                             RacingGameWheelsReferences* wheels, RacingGameExhaustReferences* exhaust,
                             RacingGameEngineReferences* engine);
    void SetRace(RacingGame* race) {
        race_ = race;
        mBodyCentrePass = 0; // no pass of the new race has that number
    }

    // ---- presentation passes ----
    void PlayStartingLineAnimation();
    void StopAudioOnForfeit();
    void TurnOffVehicleAudio();
    void TurnOnVehicleAudio();
    RacingGameVehicleSound* GetVehicleSound() const { return mSound.Get(); }
    RacingGameCharacterAnimation* GetDriverAnimation() const { return CharacterAnimation.Get(); }
    RacingGameVehicleAnimation* GetVehicleAnimation() const { return mVehicleAnimation.Get(); }

    // ---- the two passes ----
    void FixedUpdateSideOffset();
    void RacingGameFixedUpdate();

    // ---- actions ----
    void OnStartQTEComplete(QTEResult result);
    void OnEndCorneringQTE(QTEResult result, const TrackCurve& curve);
    void OnEndJumpQTE(QTEResult result);
    bool UseTurbo();
    bool CanUseTurbo() const;
    bool IsInTurboAllowedState() const;
    bool HasEnoughForTurbo() const;
    void ApplyTurboEffect(bool fromPad, float duration);
    void AddSpecialTurboChargeAmount(float amount);
    void ApplyOilSlowdown();
    void ChangeBoostPoints(int change);
    float GetTimeUntilNextQTEStart() const;
    void ApplyCollisionBounce(const Engine::BoxCollider* otherCollider);
    // The landing distance speed: -1 when the distance cannot be reached from vertical speed v.
    float GetSpeedNeededForLandingDistance(float v, float distance) const;
    QTEResult PickAIQTEResult(float relevantStat, float skillBonus);
    float DetermineAITurboWillingness() const;

    // Track triggers call these.
    virtual void OnHitJumpTrigger(JumpLaunchTrigger* trigger);
    virtual void ApplyLaunchVelocity(float height, float minDistance, float maxDistance);
    virtual void AddTurboCharge();
    virtual void PlayJumpVFX();

    // ---- read-only ----
    float Speed() const;
    float TopSpeed() const { return mStatBlock.TopSpeed; }
    float SpeedPercent() const { return TopSpeed() != 0 ? Speed() / TopSpeed() : 0; }
    bool IsMoving() const { return Speed() > 0; }
    bool IsTurboActive() const { return mTurboDuration > 0; }
    // Whether some camera sees any of the kart's renderers; false before the visuals are set up.
    bool IsVisible() const;
    int MaxBoostPoints() const { return mStatBlock.BoostPoints; }
    // The kart has no gears, so its whole speed range is the current gear's.
    float CappedSpeedPercentForCurrentGear() const { return 1; }
    // Where the driver model is placed: the model's spawn point, none before the model is fitted.
    Engine::Transform* CharacterSpawnRoot() const;
    // Depth of the union of the kart's renderer bounds.
    float CarLength() const { return mBounds.size().z; }
    float PercentThroughRace() const;
    float DistanceToFinishLine() const;
    float TimeUntilEndOfRace() const;
    bool StoppedAtFinishLine() const;
    float GetDistanceToTrackObject(float objectTrackDistance) const;
    float GetFractionalLapsRemaining() const;
    float TurboChargePercent() const;
    float TurboCharge() const { return mTurboCharge; }
    bool HasCurrentOrUpcomingCurve() const {
        return mIsInCorneringQTE || mNextCurveQTEResult != QTEResult::None || mInCurve.has_value();
    }
    bool IsInAnyQTE() const { return mIsInCorneringQTE || mIsInJumpQTE; }
    bool HasUpcomingCurve() const { return mNextCurve.has_value(); }
    // The curve the kart is in, if any.
    const std::optional<TrackCurve>& CurrentCurve() const { return mInCurve; }
    // Whether the curve's cornering QTE has started in this race.
    bool CornerQTEStarted(const TrackCurve& curve) const;
    float DistanceUntilNextCurve() const;
    float TimeUntilNextCurve() const;
    bool HasUpcomingJump() const { return mNextJump != nullptr; }
    bool ShowBurnoutSmoke() const;
    bool IsAIControlled() const { return mAIControlled; }
    const CarStats& StatBlock() const { return mStatBlock; }
    float BaseSpeed() const { return mBaseSpeed; }
    float RubberbandSpeed() const { return mRubberbandSpeed; }
    float CollisionBounce() const { return mCollisionBounce; }
    float AvoidanceSideOffset() const { return mAvoidanceSideOffset; }
    Engine::BoxCollider* BodyCollider() const { return mCollider.Get(); }
    RacingGame* Race() const { return race_; }

    // Test and tuning access to the speed state.
    void SetBaseSpeed(float v) { mBaseSpeed = v; }

protected:
    // The body pivot (the model's RotateParent, or the kart itself).
    Engine::Transform* BodyNode() const;
    RacingGameTrack* Track() const;
    RacingGameTrackEventHandler* Handler() const;
    float Dt() const;
    bool InFrontEnd() const;
    void Present(RacingGameVehicleAnimation* target, const char* what) const;

    void AIStep();
    void StartLaunch();
    void UpdateBaseSpeed(float dt);
    void Placement(float dt, Engine::Vector3 oldPosition);
    bool AirborneCheck(Engine::Vector3 position, float y, float h);
    void Facing(float dt, Engine::Vector3 oldPosition);
    void SteerFrontWheels();
    // For the player: announces a corner or jump QTE a little before it starts.
    void QTEWarning();
    // Starts a tutorial block the player meets on the road, unless it is done or the race is over.
    void StartConditionalTutorial(const char* block) const;
    void CoinMagnet();
    void CurveCheck();
    void JumpQTECheck();
    void ApplyCurveQTEResult();
    void ApplyJumpQTEResult();
    void OnLandedFromJump();
    // Boost points and the success or fail effect of a result.
    void QTEResultEffects(QTEResult result);
    // Every skill told of a finished QTE.
    void OnAnyQTECompleted(QTEResult result);
    void CommonResultEffects(QTEResult result);
    // Runs a QTE-start hook on every skill and sums their bonus for it.
    float SkillsQTEStarted(void (IKartSkill::*hook)(RacingGameVehicle&), float (IKartSkill::*bonus)() const);
    void UpdateComboStreak(QTEResult result);
    void ComputeCatchUp();
    void CheckForNextSteeringTarget();
    bool GroundRay(Engine::Vector3 origin, Engine::Vector3 dir, float length, Engine::RayHit& hit) const;
    // The middle of the body box's bounds; read once per side pass while it runs (no kart moves
    // then), for the bumps of a crowd.
    Engine::Vector3 BodyCentre();
    // The bump itself, from the gap between the two karts' body boxes.
    void BounceAway(Engine::Vector3 diff);

    RacingGame* race_ = nullptr;
    RacingGameVehicleReferences* mRefs = nullptr;
    Engine::Ref<RacingGameVehicleAnimation> mVehicleAnimation;
    Engine::Ref<RacingGameVehicleSound> mSound;
    Engine::Ref<RacingGameCharacterAnimation> CharacterAnimation;
    Engine::Ref<Engine::BoxCollider> mCollider;
    bool mVisualsAttached = false;
    Engine::Bounds mBounds;
    // Every renderer under the kart, for the visibility test.
    std::vector<Engine::Ref<Engine::Renderer>> mRenderers;

    float travelledDistance_ = 0;
    float mSpeedAtRaceEnd = 0;
    bool mIsInCorneringQTE = false;
    std::optional<TrackCurve> mInCurve;
    std::optional<TrackCurve> mNextCurve;
    std::vector<TrackCurve> mCompletedCurves;
    float mSpeedChangeToApplyForThisCorner = 0;
    float mSpeedChangeAppliedForThisCorner = 0;
    QTEResult mNextCurveQTEResult = QTEResult::None;
    std::optional<TrackCurve> mPendingCurve;
    float mSpeedEnteringCurve = 0;
    float mAvoidanceSideOffset = 0;
    float mRandomSideOffsetTimer = 0;
    float mRandomSideOffsetRamp = 0;
    float mCollisionBounce = 0;
    // The kart's rotation the last bump was judged from, and the inverse of its yaw taken from it:
    // a kart in a crowd is bumped by several others in one pass, with the same rotation.
    std::array<std::uint32_t, 4> mBounceRotationBits{};
    Engine::Quaternion mBounceYawInverse;
    bool mBounceYawKnown = false;
    std::uint32_t mBodyCentrePass = 0;
    Engine::Vector3 mBodyCentre;
    float mCollisionSoundCooldown = 0;
    float mTurboCharge = 0;
    float mTurboDuration = 0;
    float mActiveTurboSkillBonus = 0;
    float mBaseSpeed = 0;
    float mAboveTopSpeedSlowdownTimer = -1;
    float mAboveTopSpeedStartPoint = 0;
    float mRubberbandSpeed = 0;
    float mStartLineBurnoutTime = 0;
    Engine::Quaternion mTargetRotation;
    CarStats mStatBlock;
    bool mFirstFrame = true;
    float mSmoothedVerticalSpeed = 0;
    bool mWaitingForStartQTE = true;
    QTEResult mStartQTEResult = QTEResult::None;
    TrackTriggerExecutorBase* mNextJump = nullptr;
    bool mNoJumpsLeftInTrack = false;
    bool mIsInJumpQTE = false;
    std::vector<const TrackTriggerExecutorBase*> mCompletedJumps;
    QTEResult mCurrentJumpQTEResult = QTEResult::None;
    bool mWaitingForJumpQTEResult = false;
    float mJumpMinimumTime = 0;
    float mJumpQTESpeedBoost = 0;
    float mJumpQTEMinimumSpeed = 0;
    float mSpeedOverrideForJump = -1;
    float mLastFrameVerticalSpeed = 0;
    float mRandomAITurboExponent = 1;
    QTEResult mAIQTEResult = QTEResult::None;
    bool mAIControlled = false;
    ISteeringTarget* mNextSteeringTarget = nullptr;
    bool mNoMoreSteeringTargets = false;
    float mAISteeringTargetPos = kNoSteeringTarget;
    bool mAISteeringQTEResult = false;
    float mAIQueuedTurboTime = 0;
    float mFakeAIQTETime = 0;
    std::optional<TrackCurve> mCurveForAIQTE;
    float mOilSlowdownTotalAmount = 0;
    float mOilSlowdownAmountLeft = 0;
    std::optional<Engine::Vector3> mCurrentRampNormal;
    // The last current and next curve, and the last next turbo gate, with the stretch of distances
    // where they stay the answer.
    RacingGameTrackEventHandler::LookAheadMemo mCurveMemo, mTurboGateMemo;
    // The same for the track's own curve list (the side pass's direction of the road).
    RacingGameTrack::CurveMemo mSideCurveMemo;
    // CurrentTurnRate: its value, or the rotations before and after the last turn and that step's
    // time while it is still to be worked out.
    mutable float mTurnRate = 0;
    mutable bool mTurnRatePending = false;
    Engine::Quaternion mTurnFrom, mTurnTo;
    float mTurnDt = 0;
    int lastLap_ = 0;
};

} // namespace ZUProto
