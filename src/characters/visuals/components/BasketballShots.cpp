// The shooter's flight: the hand-over from the rigged ball to physics, the shot's kind, aim,
// launch angle and spin, the steering of a made shot into the basket and the guard that keeps a
// missed one out of the ring, and the pass formulas.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/CharacterModelScript.h"
#include "engine/components/AnimationClip.h"
#include "engine/components/Animator.h"
#include "engine/components/PhysicsBody.h"
#include "engine/objects/Routine.h"
#include "engine/util/Enum.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Find.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/util/Log.h"

namespace {

constexpr float kDegrees = 57.29578f;

// Returns null when no court instance exists, so callers have to test the result before they use
// it.
BattleWorldController* Court() {
    return BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
}

// The hoop that this side shoots at, which the court stores as the opponent's detector. Null
// without a court, which is why FixedUpdate and LaunchShot both test for it.
VRNBasketballScoreDetector* AttackedDetector(int side) {
    BattleWorldController* court = Court();
    return court ? court->GetOpponentScoreDetector(side) : nullptr;
}

// Accepts a null ball, so callers can pass physicsBall.Get() straight in and make one test on the
// body for both cases.
Engine::PhysicsBody* BodyOf(const VRNBasketballPhysics* ball) {
    return ball ? ball->gameObject()->GetComponent<Engine::PhysicsBody>() : nullptr;
}

Engine::Vector3 Flat(Engine::Vector3 v) { return {v.x, 0, v.z}; }

// The catch points by name, as the catch clips are named.
std::string CatchTargetName(int target) {
    // The order must match the numbers behind CatchTargetEnum, because ThrowBall casts the same
    // index to that enum. An index outside 0 to 6 gives an empty name rather than reading past the
    // table.
    static const char* const names[] = {"AboveHead", "High_L", "Mid_L", "Low_L", "High_R", "Mid_R", "Low_R"};
    return target >= 0 && target < 7 ? names[target] : std::string();
}

} // namespace

// Grows linearly from MinShootSpeed at distance 0 to MaxShootSpeed at 10 and stays there beyond.
// At distance 5 it is halfway between the two.
float BallShooterController::ShootingSpeed(float distance) const {
    return MinShootSpeed + (MaxShootSpeed - MinShootSpeed) * std::clamp(distance / 10.0f, 0.0f, 1.0f);
}

// Turns two weights into a percentage: a rim weight of 30 and a swish weight of 90 give 25. The
// weights need not add up to 100. If their sum is zero or less the result is 0, which also avoids
// the division.
float BallShooterController::GetRimShotVsSwishChance(ShotType type) const {
    const bool layup = type == ShotType::Layup;
    const float rim = float(layup ? layupRimShotWeight : rimShotWeight);
    const float all = rim + float(layup ? layupSwishWeight : swishWeight);
    return all <= 0 ? 0.0f : rim * 100.0f / all;
}

// Draws how far along the flight the aim is shifted, in percent of the hoop radius. It reads
// shotMissed, shotType and shotSubType, so LaunchShot has to set all three before calling it.
float BallShooterController::GetShotOffsetPercent() {
    const bool layup = shotType == ShotType::Layup;
    // Tested first, so a miss uses the miss ranges whatever sub type was drawn.
    if (shotMissed) {
        return layup ? shotDraws.Range(minMissedLayupOffsetPercent, maxMissedLayupOffsetPercent)
                     : shotDraws.Range(minMissedOffsetPercent, maxMissedOffsetPercent);
    }
    // A made layup has one range for both rim shots and swishes, hence the test before the sub
    // type.
    if (layup) {
        return shotDraws.Range(minLayupOffsetPercent, maxLayupOffsetPercent);
    }
    if (shotSubType == ShotSubType::Swish) {
        return shotDraws.Range(minSwishOffsetPercent, maxSwishOffsetPercent);
    }
    if (shotSubType == ShotSubType::RimShot) {
        return shotDraws.Range(minShotOffsetPercent, maxShotOffsetPercent);
    }
    return 0;
}

Engine::Vector3 BallShooterController::GetShotAngularVelocity() {
    const bool layup = shotType == ShotType::Layup;
    const Engine::Vector3 lo = layup ? minLayupAngularVelocity : minAngularVelocity;
    const Engine::Vector3 hi = layup ? maxLayupAngularVelocity : maxAngularVelocity;
    // Braces evaluate from left to right, so the three draws are taken in the order x, y, z. As
    // plain function arguments their order would not be fixed.
    return {shotDraws.Range(lo.x, hi.x), shotDraws.Range(lo.y, hi.y), shotDraws.Range(lo.z, hi.z)};
}

// Gives the start velocity that covers the offset in the given time: constant speed sideways, and
// upwards the climb plus a share for gravity. With gravity 10, a multiplier of 0.5, an offset of
// (4, 1, 0) and a time of 1, the result is (4, 6, 0). A time of zero or less gives zero velocity
// instead of a division by zero.
Engine::Vector3 BallShooterController::CalculateVelocity(Engine::Vector3 target, Engine::Vector3 origin, float time) const {
    if (time <= 0) {
        return Engine::Vector3::zero();
    }
    const Engine::Vector3 offset = target - origin;
    const float g = std::fabs(Engine::PhysicsBody::gravity.y);
    float up = offset.y / time + gravityMultiplier * g * time;
    if (isBouncePass) {
        // A bounce pass starts with less lift. The flag is read here, so ThrowBall sets it before
        // calling and LaunchShot clears it.
        up -= bounceStrength();
    }
    return {offset.x / time, up, offset.z / time};
}

// Solves the drag-free arc for a fixed launch angle in radians, with gravity.y taken as negative.
// For gravity -10, a target 4 away and 1 up, and 45 degrees, the denominator is -2 * (4 - 1) = -6
// and u2 is 16 * -10 / -6 = 26.7, so both components come out near 5.16. The x component is
// horizontal speed towards the target, because only the size of dx is used.
std::optional<Engine::Vector2> BallShooterController::CalculateVelocityGivenAngle(Engine::Vector2 origin,
                                                                                  Engine::Vector2 target, float angle) {
    const float g = Engine::PhysicsBody::gravity.y;
    const float dx = target.x - origin.x;
    const float dy = target.y - origin.y;
    const float denominator = -2.0f * (std::fabs(dx) * std::tan(angle) - dy);
    // u2 is the square of the horizontal speed. A zero denominator is mapped to -1 so that the
    // test below rejects it.
    const float u2 = denominator != 0 ? dx * dx * g / denominator : -1.0f;
    // A target on or above the straight line of launch gives no positive u2, since gravity only
    // bends the path down. Writing the test as a negated comparison also rejects NaN.
    if (!(u2 > 0) || std::cos(angle) == 0) {
        return std::nullopt;
    }
    const float speed = std::sqrt(u2) / std::cos(angle);
    return Engine::Vector2{speed * std::cos(angle), speed * std::sin(angle)};
}

// The inverse problem: the low and then the high launch angle, in degrees, that reach the target
// at a given speed. With gravity -10, speed 10 and a level target 10 away, disc is 0 and both
// angles are 45. Note that CalculateVelocityGivenAngle takes radians.
std::pair<float, float> BallShooterController::CalculateAnglesGivenVelocity(Engine::Vector2 origin, Engine::Vector2 target,
                                                                            float speed) {
    const float g = Engine::PhysicsBody::gravity.y;
    const float dx = target.x - origin.x;
    const float dy = target.y - origin.y;
    const float k = speed * speed;
    const float disc = k * k - dx * dx * g * g + k * dy * 2 * g;
    // A target out of reach makes disc negative. Clamping it to 0 avoids a NaN root and makes the
    // two angles equal, so the result alone does not show that the target is reachable.
    const float root = std::sqrt(std::max(0.0f, disc));
    return {-std::atan((k - root) / (dx * g)) * kDegrees, -std::atan((k + root) / (dx * g)) * kDegrees};
}

// True holds the ball for carrying: no gravity and a locked position. False frees it. The body is
// non-kinematic and its collider enabled in both cases.
void BallShooterController::DisableBallPhysics(bool disable) {
    Engine::PhysicsBody* body = BodyOf(physicsBall.Get());
    if (!body) {
        return;
    }
    body->isKinematic = false;
    body->freezeRotation = false;
    body->useGravity = !disable;
    body->SetPositionLocked(disable);
    if (physicsBall->collider) {
        physicsBall->collider->SetEnabled(true);
    }
}

// Hands the ball over from the rig to physics with the rig's last pose and sampled motion. Callers
// that want a velocity of their own must set it afterwards, as LaunchShot and ThrowBall do, or
// this one replaces it.
void BallShooterController::DetachBall() {
    // Cleared before anything else, even if there is no body, because LateUpdate would otherwise
    // keep moving the ball and zeroing its velocity.
    ballAttachMode = BallAttachMode::None;
    VRNBasketballPhysics* ball = physicsBall.Get();
    Engine::PhysicsBody* body = BodyOf(ball);
    if (!body) {
        return;
    }
    SwitchBallVisibilityBetweenRigAndRB(true, false);
    DisableBallPhysics(false);
    Engine::Vector3 v = Engine::Vector3::zero();
    Engine::Vector3 spin = Engine::Vector3::zero();
    if (const VRNBasketballRigged* rig = riggedBall.Get()) {
        body->MovePosition(rig->GetPosition());
        body->transform()->SetRotation(rig->GetRotation());
        v = rig->SampledVelocity();
        // The spin comes from the rig's last two sampled rotations and the time between them.
        // Without a rig both velocity and spin stay zero and the ball starts where its body is.
        spin = CalcAngularVelocity(rig->prevRotation, rig->currRotation, rig->currTime - rig->prevTime);
    }
    // A ball on its way up is let go without its rise.
    v.y = std::min(v.y, 0.0f);
    body->velocity = v * detachVelocityScale;
    body->angularVelocity = spin;
    // The ball goes on a physics step and a frame from the rig's last pose, as if it had been
    // free since then.
    const float step = Engine::Time::fixedDeltaTime();
    body->MovePosition(body->transform()->position() + v * step);
    body->transform()->SetRotation(Engine::Quaternion::Euler(body->transform()->rotation().eulerAngles() + spin * step));
    const float frame = Engine::Time::deltaTime();
    body->transform()->SetPosition(body->transform()->position() + v * frame);
    body->transform()->SetRotation(Engine::Quaternion::Euler(body->transform()->rotation().eulerAngles() + spin * frame));
}

// Prepares for the next shot. Clearing shot also ends the guard in FixedUpdate that keeps a missed
// ball out of the ring.
void BallShooterController::ResetScoreDetectors() {
    shot = false;
    // The scene is searched on the first call only, and later calls reuse the list. The references
    // are tested before use because an object may have gone since.
    if (!scoreDetectorsFound) {
        scoreDetectorsFound = true;
        for (VRNBasketballScoreDetector* detector : Engine::FindObjectsOfType<VRNBasketballScoreDetector>(true)) {
            scoreDetectors.emplace_back(detector);
        }
    }
    for (const auto& detector : scoreDetectors) {
        if (detector) {
            detector->Reset();
        }
    }
    if (BattleWorldController* court = Court()) {
        court->ResetForShot();
    }
}

// Chooses the aim, sub type, angle and spin, then launches the physics ball. False means no launch
// velocity was set, so a caller should not wait for a result at the hoop.
bool BallShooterController::LaunchShot(int side, Engine::GameObject* target, ShotType type) {
    VRNBasketballPhysics* ball = physicsBall.Get();
    Engine::PhysicsBody* body = BodyOf(ball);
    if (!body || !target) {
        // Nothing can fly: the shot is refused, so nobody waits for it to reach the hoop.
        Engine::Debug::LogError(std::string("VRN : shot without ") + (body ? "a target" : "a physics ball"));
        return false;
    }
    shotType = type;
    applyForceToBall = false;
    isBouncePass = false;
    shot = true;
    shootBallPlayerType = side;
    shootBallTarget = Engine::Ref<Engine::GameObject>(target);
    // Without a cinema controller the shot counts as made.
    shotMissed = CinemaTLController::HasInstance() ? !CinemaTLController::Instance()->isAbilitySuccess : false;
    // Dropped before the hand-over, so that a contact while the ball is being placed cannot set
    // applyForceToBall through the previous shot's callback.
    ball->collisionCallback = nullptr;
    DetachBall();
    // Read after DetachBall, which moves the ball. An earlier position would leave the arc
    // starting from the wrong point.
    const Engine::Vector3 from = body->transform()->position();
    VRNBasketballScoreDetector* detector = AttackedDetector(side);
    const auto* targetDetector = target->GetComponent<VRNBasketballScoreDetector>();
    // If the target is the attacked hoop itself, the detector supplies the aim point. For other
    // targets, such as one without a detector, the object's own position is used.
    const Engine::Vector3 aim = targetDetector && targetDetector == detector ? detector->GetShotTargetPos()
                                                                             : target->transform()->position();
    Engine::Vector3 v = aim - from;
    const float dist = v.magnitude();
    // Computed from the unshifted aim, as a speed to use if no arc fits. The floor of 0.01 keeps
    // the flight time finite.
    const float fallbackSpeed =
        CalculateVelocity(aim, from, dist / std::max(0.01f, ShootingSpeed(dist))).magnitude();
    shotSubType = ShotSubType::None;
    if (detector) {
        detector->detectMiss = shotMissed;
        // A ball already inside the detector is not launched. It has been let go by now and keeps
        // the velocity from DetachBall, with no contact callback set.
        if (detector->IsBallInScoreDetector(ball) || (riggedBall && detector->IsBallInScoreDetector(riggedBall.Get()))) {
            return false;
        }
    }
    ball->collisionCallback = [this](const Engine::Collision& collision) { OnBallContact(collision); };
    if (targetDetector) {
        const int r = shotDraws.Next(0, 100);
        shotSubType = float(r) < GetRimShotVsSwishChance(type) ? ShotSubType::RimShot : ShotSubType::Swish;
        const Engine::Vector3 h = Flat(v).normalized();
        // Moves the aim along the horizontal line of flight, so a positive percentage is long and
        // a negative one short. With a hoop radius of 0.2 and 50 percent the shift is 0.1.
        v += h * (targetDetector->hoopRadius * GetShotOffsetPercent() * 0.01f);
        if (shotMissed) {
            const bool layup = type == ShotType::Layup;
            const float p = layup ? shotDraws.Range(minMissedLayupLateralOffsetPercent, maxMissedLayupLateralOffsetPercent)
                                  : shotDraws.Range(minMissedLateralOffsetPercent, maxMissedLateralOffsetPercent);
            // A miss is also shifted along world z, to either side with a drawn sign.
            const float sign = shotDraws.Next(0, 100) < 50 ? 1.0f : -1.0f;
            v.z += p * targetDetector->hoopRadius * 0.01f * sign;
        }
    } else {
        shotSubType = ShotSubType::BankShot;
        const float o = shotDraws.Range(minBankShotOffset, maxBankShotOffset);
        const float dz = from.z - target->transform()->position().z;
        // The bool difference is the sign of dz: 1, -1, or 0 when level. The aim moves towards the
        // shooter's side of the target: from z 2 with the target at 0.5, the offset is added.
        v.z += o * float((dz > 0) - (dz < 0));
    }
    // In the vertical plane of the shot: x the horizontal distance, y the height to climb.
    const Engine::Quaternion R = Engine::Quaternion::AngleAxis(std::atan2(v.z, v.x) * kDegrees, Engine::Vector3::up());
    // Turns the offset about the vertical until its z is gone: (3, 1, 4) becomes (5, 1, 0). The
    // arc can then be solved in two dimensions, and R.Inverse() turns the result back.
    const Engine::Vector3 p = R * v;
    const bool layup = type == ShotType::Layup;
    float lo = minShotAngle, hi = maxShotAngle;
    // Bank shots are tested before layups, so a layup aimed at a target without a detector uses
    // the bank angles.
    if (shotSubType == ShotSubType::BankShot) {
        lo = minBankShotAngle, hi = maxBankShotAngle;
    } else if (layup) {
        lo = shotMissed ? minMissedLayupAngle : minLayupAngle;
        hi = shotMissed ? maxMissedLayupAngle : maxLayupAngle;
    } else if (shotSubType == ShotSubType::Swish) {
        lo = minSwishAngle, hi = maxSwishAngle;
    }
    const float theta = shotDraws.Range(lo, hi) * 0.01745329f;
    const std::optional<Engine::Vector2> u =
        std::isnan(lo) ? std::nullopt : CalculateVelocityGivenAngle({0, 0}, {p.x, p.y}, theta);
    // No arc at that angle reaches the aim (or no angle is set): the flight-time speed, upwards.
    const Engine::Vector2 launch = u ? *u : Engine::Vector2{-0.6156615f, 0.7880107f} * fallbackSpeed;
    body->velocity = R.Inverse() * Engine::Vector3{launch.x, launch.y, 0};
    // The limit is raised before the torque is applied, so that a strong drawn spin is not cut
    // off. Clearing the spin next removes what DetachBall carried over from the rig.
    body->maxAngularVelocity = 1000;
    body->angularVelocity = Engine::Vector3::zero();
    body->AddTorque(R.Inverse() * GetShotAngularVelocity());
    return true;
}

// Arms the steering in FixedUpdate. A made shot needs only its first contact, so the callback is
// removed. A missed one keeps it, and each further contact arms one more push.
void BallShooterController::OnBallContact(const Engine::Collision&) {
    if (!shotMissed && physicsBall) {
        physicsBall->collisionCallback = nullptr;
    }
    applyForceToBall = true;
}

// Works after contact: a made shot is drawn towards the basket on each physics step, while a
// missed one gets one push per contact and is held out of the ring by position.
void BallShooterController::FixedUpdate() {
    Engine::PhysicsBody* body = BodyOf(physicsBall.Get());
    VRNBasketballScoreDetector* detector = AttackedDetector(shootBallPlayerType);
    if (!body || !detector) {
        return;
    }
    const Engine::Vector3 centre = detector->transform()->position();
    const float radius = detector->hoopRadius;
    if (applyForceToBall) {
        const Engine::Vector3 at = body->transform()->position();
        // Steering acts only above the ring's centre and until the detector has judged the shot.
        // The damping further down is outside this test and goes on.
        if (at.y > centre.y && !detector->Judged()) {
            const float pct = shotSubType == ShotSubType::Swish
                                  ? shotDraws.Range(minForcedSwishOffsetPercent, maxForcedSwishOffsetPercent)
                                  : shotDraws.Range(minForcedShotOffsetPercent, maxForcedShotOffsetPercent);
            const BattleWorldController* court = Court();
            Engine::GameObject* targetObject = court ? const_cast<BattleWorldController*>(court)->GetShootTarget(shootBallPlayerType, ShotType::None) : nullptr;
            const Engine::Vector3 right =
                targetObject ? targetObject->transform()->TransformDirection(Engine::Vector3::right()) : Engine::Vector3::right();
            // The point steered at lies off the centre by a percentage of the radius, drawn anew
            // on each step, along the shoot target's right axis or world right if there is no
            // target.
            const Engine::Vector3 aim = centre - right.normalized() * (radius * pct * 0.01f);
            const Engine::Vector3 dir = (aim - at).normalized();
            if (shotMissed) {
                const float push = shotType == ShotType::Layup ? forceAmount_missedLayup : forceAmount_missed;
                if (push != 0) {
                    body->AddImpulse(-dir * push);
                }
            } else if (shotSubType == ShotSubType::BankShot) {
                // A bank shot is redirected at unchanged speed, whereas the other made shots get
                // an impulse that depends on whether the ball is rising or falling.
                body->velocity = dir * body->velocity.magnitude();
            } else {
                body->AddImpulse(dir * (body->velocity.y < 0 ? forceAmount_down : forceAmount_up));
            }
        }
        if (shotMissed) {
            // One push per contact. For a made shot the flag stays set, and LaunchShot or
            // ThrowBall clears it.
            applyForceToBall = false;
        } else {
            Engine::Vector3 v = body->velocity;
            // Removes any rise, so a made ball cannot bounce back out. The sideways scale applies
            // on each step and so compounds: at 0.9, ten steps leave about 35 percent, leaving new
            // impulses aside.
            v.y = std::min(v.y, 0.0f);
            v.x *= inBasketVelocityScale;
            v.z *= inBasketVelocityScale;
            if (v.magnitude() > inBasketMaxVelocity) {
                v = v.normalized() * inBasketMaxVelocity;
            }
            body->velocity = v;
        }
    }
    // A missed ball is never let through the ring.
    if (shot && shotMissed && physicsBall->gameObject()->activeInHierarchy()) {
        Engine::Vector3 off = body->transform()->position() - centre;
        // The smallest distance allowed between the centres of ball and ring. A ball radius of
        // 0.12, a hoop radius of 0.2 and 50 percent give 0.22.
        const float a = physicsBall->ballRadius + missedInBasketRadiusPercent * radius * 0.01f;
        if (off.magnitude() < a) {
            if (body->transform()->position().y < centre.y) {
                // A ball below the centre is mirrored to the upper side, so it is put back above
                // the ring instead of being pushed down through it. Only its position changes, not
                // its velocity.
                off = -off;
            }
            body->MovePosition(centre + off.normalized() * a);
        }
    }
}

// ---- passes and holding the ball -------------------------------------------------------------

void BallShooterController::SetPassActors(CharacterModelScript* passThrower, CharacterModelScript* passCatcher, int target) {
    thrower = Engine::Ref<CharacterModelScript>(passThrower);
    catcher = Engine::Ref<CharacterModelScript>(passCatcher);
    catchTarget = target;
}

// The time of the "Catch" event within the catcher's clip; target 2 looks for "Pass_Catch_Mid_L".
// The clip must be among the animator's base clips. Without a catcher, animator, clip or event the
// result is 0, and the catch then starts just before the ball arrives.
float BallShooterController::GetCatchEventTime(int target) const {
    const CharacterModelScript* model = catcher.Get();
    const Engine::Animator* animator = model ? model->animator.Get() : nullptr;
    if (!animator) {
        return 0;
    }
    const std::string wanted = "Pass_Catch_" + CatchTargetName(target);
    for (const std::string& name : animator->baseClips) {
        if (name != wanted) {
            continue;
        }
        const auto clip = Engine::AnimationClip::Find(name);
        return clip ? clip->FirstEventTime("Catch").value_or(0.0f) : 0.0f;
    }
    return 0;
}

// Sends the ball from the thrower's right hand node to the catch point and schedules the catch
// animation. If an actor or the body is missing, nothing is thrown, though the two flags have been
// changed.
void BallShooterController::ThrowBall(bool bounce) {
    applyForceToBall = false;
    isBouncePass = bounce;
    CharacterModelScript* from = thrower.Get();
    CharacterModelScript* to = catcher.Get();
    Engine::PhysicsBody* body = BodyOf(physicsBall.Get());
    if (!from || !to || !body) {
        return;
    }
    const Engine::Transform* hand = from->ThrowCatchNodeR ? from->ThrowCatchNodeR.Get() : from->transform();
    const Engine::Transform* point = to->GetCatchTarget(CatchTargetEnum(catchTarget));
    const Engine::Vector3 start = hand->position();
    const Engine::Vector3 end = point ? point->position() : to->transform()->position();
    PassDistance = (end - start).magnitude();
    DetachBall();
    // Set after DetachBall, whose rig pose and velocity would otherwise win. The spin it sampled
    // from the rig is kept for the pass.
    body->MovePosition(start);
    body->velocity = CalculateVelocity(end, start, PassDuration());
    const float catchAt = GetCatchEventTime(catchTarget);
    // Only reported: the pass goes on, and the negative wait makes the catch start at once.
    if (PassDuration() - catchAt < 0) {
        Engine::Debug::LogError("PassDuration is shoter than pre-catch time " +
                                CatchTargetName(catchTarget));
    }
    // The catch starts so that its "Catch" event comes as the ball arrives.
    StartRoutine([](BallShooterController* shooter, Engine::Ref<CharacterModelScript> model, int target,
                    float wait) -> Engine::Routine {
        if (wait > 0) {
            co_await Engine::WaitForSeconds{wait};
        }
        // The catcher may have gone during the wait.
        if (model) {
            model->CatchBall(CatchTargetEnum(target));
        }
        (void)shooter;
    }(this, catcher, catchTarget, PassDuration() - catchAt - 0.05f));
}

// Shows one of the two balls and hides the other. keepRigColliderOff matters only when the rigged
// ball is shown.
void BallShooterController::SwitchBallVisibilityBetweenRigAndRB(bool showPhysicsBall, bool keepRigColliderOff) {
    if (riggedBall) {
        riggedBall->gameObject()->SetActive(!showPhysicsBall);
    }
    if (physicsBall) {
        physicsBall->gameObject()->SetActive(showPhysicsBall);
    }
    Engine::Collider* rigCollider = riggedBall ? riggedBall->gameObject()->GetComponentInChildren<Engine::Collider>(true) : nullptr;
    if (rigCollider) {
        if (showPhysicsBall) {
            rigCollider->SetEnabled(false);
        } else if (!keepRigColliderOff) {
            Engine::Ref<Engine::Collider> kept(rigCollider);
            // The rig's collider comes back a frame later, not in the frame in which the two balls
            // change places. The reference is tested again because the collider may be gone by
            // then.
            StartRoutine([kept]() -> Engine::Routine {
                co_await Engine::NextFrame{};
                if (kept) {
                    kept->SetEnabled(true);
                }
            });
        }
    }
    // Comes last because a net takes in only balls that are active with an enabled collider, so
    // the switch must be complete.
    if (BattleWorldController::HasInstance()) {
        BattleWorldController::Instance()->UpdateClothColliders();
    }
}

// Sets both balls alike, unlike the switch above, and leaves the attach mode and the colliders
// alone.
void BallShooterController::EnableBall(bool enable) {
    if (riggedBall) {
        riggedBall->gameObject()->SetActive(enable);
    }
    if (physicsBall) {
        physicsBall->gameObject()->SetActive(enable);
    }
}

// The physics ball is shown and held still, and LateUpdate then carries it to the character's hand
// until DetachBall or another mode takes over.
void BallShooterController::AttachBallToChar(CharacterModelScript* attachChar) {
    CharacterToAttachBall = Engine::Ref<CharacterModelScript>(attachChar);
    ballAttachMode = BallAttachMode::ToChar;
    SwitchBallVisibilityBetweenRigAndRB(true, true);
    DisableBallPhysics(true);
    if (Engine::PhysicsBody* body = BodyOf(physicsBall.Get())) {
        body->velocity = Engine::Vector3::zero();
        body->angularVelocity = Engine::Vector3::zero();
    }
}

// The rigged ball is the one shown. The hidden physics ball trails it through LateUpdate, so it is
// already in place for the next hand-over.
void BallShooterController::FollowBallRbToBallRig() {
    ballAttachMode = BallAttachMode::ToBallRig;
    SwitchBallVisibilityBetweenRigAndRB(false, false);
    DisableBallPhysics(true);
    if (Engine::PhysicsBody* body = BodyOf(physicsBall.Get())) {
        body->velocity = Engine::Vector3::zero();
    }
}

void BallShooterController::LateUpdate() {
    Engine::PhysicsBody* body = BodyOf(physicsBall.Get());
    if (!body || ballAttachMode == BallAttachMode::None) {
        return;
    }
    if (ballAttachMode == BallAttachMode::ToBallRig && riggedBall) {
        body->MovePosition(riggedBall->GetPosition());
        body->transform()->SetRotation(riggedBall->GetRotation());
    } else if (ballAttachMode == BallAttachMode::ToChar && CharacterToAttachBall) {
        const CharacterModelScript* holder = CharacterToAttachBall.Get();
        // If the character's ballAttachHand names neither hand, node is null and the ball stays
        // where it is. In this mode only the position follows, not the rotation.
        const Engine::Transform* node = holder->ballAttachHand == BallAttachHandEnum::RHand ? holder->ThrowCatchNodeR.Get()
                                        : holder->ballAttachHand == BallAttachHandEnum::LHand ? holder->ThrowCatchNodeL.Get()
                                                                                              : nullptr;
        if (node) {
            body->MovePosition(node->position());
        }
    }
    // Zeroed on each frame while held, so no motion builds up that would show once the ball is
    // free.
    body->velocity = Engine::Vector3::zero();
    body->angularVelocity = Engine::Vector3::zero();
}

void VRNBasketNet::UpdateClothColliders() {
    if (!cloth) {
        return;
    }
    // The list is rebuilt from nothing on each call, so without a shooter it ends up empty and
    // holds no stale ball.
    cloth->sphereColliders.clear();
    const BallShooterController* shooter = BallShooterController::HasInstance() ? BallShooterController::Instance() : nullptr;
    if (!shooter) {
        return;
    }
    // The casts give both pointers the common base type that the braced list needs.
    for (const VRNBasketball* ball : {static_cast<const VRNBasketball*>(shooter->physicsBall.Get()),
                                      static_cast<const VRNBasketball*>(shooter->riggedBall.Get())}) {
        if (!ball || !ball->gameObject()->activeInHierarchy()) {
            continue;
        }
        auto* sphere = ball->gameObject()->GetComponentInChildren<Engine::SphereCollider>();
        if (sphere && sphere->enabled()) {
            // An entry takes two spheres; the same one twice stands for a single ball.
            cloth->sphereColliders.push_back({Engine::Ref<Engine::Component>(sphere), Engine::Ref<Engine::Component>(sphere)});
        }
    }
}

// Eases the node's scale linearly to (1, size, 1). From (1, 1, 1) with size 0.8 and duration 0.5,
// y is 0.9 after 0.25. A call during a running change is ignored.
void BallShooterController::AdjustBallRigSize(float size, float duration) {
    Engine::Transform* node = !riggedBall                ? nullptr
                              : riggedBall->parentNode ? riggedBall->parentNode.Get()
                                                       : riggedBall->transform()->parent();
    if (rigSizing || !node) {
        return;
    }
    const Engine::Vector3 from = node->localScale();
    const Engine::Vector3 to{1, size, 1};
    // Set before the routine starts, because with a duration of zero the routine ends without
    // waiting and clears the flag itself.
    rigSizing = true;
    Engine::Ref<Engine::Transform> kept(node);
    StartRoutine([this, kept, from, to, duration]() -> Engine::Routine {
        for (float elapsed = 0;; elapsed += Engine::Time::deltaTime()) {
            // k is capped at 1 and applied before the exit test, so the last pass lands exactly on
            // the target scale.
            const float k = duration > 0 ? std::min(1.0f, elapsed / duration) : 1.0f;
            if (kept) {
                kept->SetLocalScale(from + (to - from) * k);
            }
            if (k >= 1) {
                break;
            }
            co_await Engine::NextFrame{};
        }
        rigSizing = false;
    });
}

// Play begins with the physics ball hidden; SwitchBallVisibilityBetweenRigAndRB or EnableBall
// brings it back.
void BallShooterController::Start() {
    if (physicsBall) {
        physicsBall->gameObject()->SetActive(false);
    }
    SetRigBallToBallLayer();
}

void BallShooterController::SetRigBallToBallLayer() {
    if (!riggedBall) {
        return;
    }
    const int layer = Engine::LayerMask::NameToLayer("Ball");
    auto* sphere = riggedBall->gameObject()->GetComponentInChildren<Engine::SphereCollider>(true);
    // A negative layer means the name is unknown, and the object then keeps its old layer. Only
    // the object that holds the sphere is changed, not the whole rig.
    if (sphere && layer >= 0) {
        sphere->gameObject()->layer = layer;
    }
}
