/*
 * Picks and starts the driver's animation states from race events and from a per-frame step.
 * Events such as jumps, curves and the finish come in through public calls, while Step handles
 * what depends on time: grid behaviour before the race, then nitro poses, side looks and passing
 * poses during it. Both routes end in CrossFade or PlayNow, which record the state name first and
 * then drive the animator if there is one. Flags set by the events (jumping, in a curve) hold back
 * the looks that Step would start. Random choices use the race's presentation stream, so without a
 * race those parts do nothing.
 */
#include "modes/racing/kart/RacingGameCharacterAnimation.h"

#include <cmath>
#include <limits>

#include "engine/components/Animator.h"
#include "engine/objects/Time.h"
#include "modes/racing/MyExtensions.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"

namespace ZUProto {

void RacingGameCharacterAnimation::Awake() {
    FindKart();
}

void RacingGameCharacterAnimation::FindKart() {
    mVehicle.Reset(GetComponent<RacingGameVehicle>());
    mRefs = GetComponentInChildren<RacingGameVehicleReferences>(true);
}

// Looks the parts up again on each call until both the vehicle and the references are found, so a
// model attached late is picked up without a notification.
Engine::Animator* RacingGameCharacterAnimation::Driver() {
    // The model is attached after the kart wakes.
    if (!mRefs || !mVehicle) {
        FindKart();
    }
    return mRefs ? mRefs->CharacterAnimator() : nullptr;
}

Engine::RandomStream* RacingGameCharacterAnimation::Stream() const {
    RacingGame* race = mVehicle ? mVehicle->Race() : nullptr;
    return race ? &race->Streams().Presentation() : nullptr;
}

bool RacingGameCharacterAnimation::IsInIdleState() const {
    return MyExtensions::IsInState(mRefs ? mRefs->CharacterAnimator() : nullptr, kIdle);
}

bool RacingGameCharacterAnimation::InAcrobaticState() {
    Engine::Animator* driver = Driver();
    return MyExtensions::IsInState(driver, kJumpAcrobatic1) || MyExtensions::IsInState(driver, kJumpAcrobatic2);
}

// Does its work once per animator: mTimedAnimator remembers the last one handled, and a different
// animator gets its exits set again.
void RacingGameCharacterAnimation::TimeOneShots() {
    Engine::Animator* animator = Driver();
    if (!animator || mTimedAnimator.Get() == animator) {
        return;
    }
    mTimedAnimator.Reset(animator);
    // The driver's controller enters idle.
    if (animator->currentState().empty()) {
        animator->Play(kIdle);
    }
    // The nitro start, win and lose states are not in this list, so no way back to idle is added
    // for them here.
    std::vector<std::string> oneShots = {kNitroEnd,      kLookLeft,       kLookRight,        kJumpStart, kJumpEnd,
                                         kJumpAcrobatic1, kJumpAcrobatic2, kStartingLineIntro};
    if (mRefs) {
        oneShots.insert(oneShots.end(), mRefs->StartLineFidgetAnimations.begin(),
                        mRefs->StartLineFidgetAnimations.end());
        oneShots.insert(oneShots.end(), mRefs->PassingAnimations.begin(), mRefs->PassingAnimations.end());
    }
    for (const std::string& state : oneShots) {
        // An exit the model already has is kept, and idle itself gets none.
        if (!state.empty() && state != kIdle && !animator->HasExitTransition(state)) {
            animator->SetExitTransition(state, kOneShotSeconds, kIdle);
        }
    }
}

// The name is recorded even when no animator exists yet. The one-shot exits are set before the
// state starts, and the counter moves just when an animator was really told to play.
void RacingGameCharacterAnimation::CrossFade(const std::string& state) {
    Call(state);
    if (Engine::Animator* animator = Driver(); animator && !state.empty()) {
        TimeOneShots();
        animator->CrossFade(state, kCrossFade);
        ++mAnimationsPlayed;
    }
}

// Like CrossFade but with no blend, for poses that must show at once, such as the reset to idle.
void RacingGameCharacterAnimation::PlayNow(const std::string& state) {
    Call(state);
    if (Engine::Animator* animator = Driver(); animator && !state.empty()) {
        TimeOneShots();
        animator->Play(state);
        ++mAnimationsPlayed;
    }
}

void RacingGameCharacterAnimation::ResetForRaceStart() {
    if (!recording) {
        return;
    }
    FindKart();
    if (Engine::RandomStream* rng = Stream()) {
        mStartLineFidgetTimer = MyExtensions::Random(RacingGameSettings::OrDefaults().StartLineFidgetTime, *rng);
        // Tells Step that the fidget time is drawn. If there was no race yet, the flag stays as it
        // was and Step draws the time once a stream exists.
        mTimerDrawn = true;
    }
    mLastFidget = -1;
    mBoosting = false;
    mSideLookCooldown = 0;
    mReadyToPlayPassAnim = false;
    PlayNow(kIdle);
}

void RacingGameCharacterAnimation::OnRaceFinish(bool won) {
    if (recording) {
        PlayNow(won ? kWin : kLose);
    }
}

void RacingGameCharacterAnimation::StartJump(QTEResult result) {
    if (!recording) {
        return;
    }
    mJumping = true;
    if (result == QTEResult::Success_Yellow) {
        CrossFade(kJumpAcrobatic1);
    } else if (result == QTEResult::Success_Green) {
        CrossFade(kJumpAcrobatic2);
    } else {
        CrossFade(kJumpStart);
    }
}

void RacingGameCharacterAnimation::EndJump() {
    mJumping = false;
}

void RacingGameCharacterAnimation::StartCurve(QTEResult result) {
    if (!recording) {
        return;
    }
    // Set before the result is looked at, because the random look in Racing must stay quiet in a
    // curve whatever the result was.
    mInCurve = true;
    if (result != QTEResult::Success_Yellow && result != QTEResult::Success_Green) {
        return;
    }
    const int direction = mVehicle ? mVehicle->CurrentCurveDirection : 0;
    if (direction == 1) {
        CrossFade(kLookLeft);
    } else if (direction == -1) {
        CrossFade(kLookRight);
    } else if (Engine::RandomStream* rng = Stream()) {
        // With no curve direction known, the stream tosses a coin for the side.
        CrossFade(rng->Next(0, 2) == 0 ? kLookLeft : kLookRight);
    }
}

void RacingGameCharacterAnimation::EndCurve() {
    mInCurve = false;
}

void RacingGameCharacterAnimation::PlayStartingLineAnimation() {
    if (recording) {
        CrossFade(kStartingLineIntro);
    }
}

// Picks an index without repeating the last one. No fidgets give -1; a single fidget, or no last
// one, gives a plain draw over the whole range.
int RacingGameCharacterAnimation::NextFidget(int count, int last, Engine::RandomStream& rng) {
    if (count <= 0) {
        return -1;
    }
    if (last < 0 || count < 2) {
        return rng.Range(0, count);
    }
    // Draws from one place fewer and steps over the last index. With count 4 and last 1 the draws
    // 0, 1, 2 become 0, 2, 3, so the others stay equally likely with no second draw.
    int next = rng.Range(0, count - 1);
    if (next >= last) {
        ++next;
    }
    return next;
}

void RacingGameCharacterAnimation::Update() {
    if (recording) {
        Step(Engine::Time::deltaTime());
    }
}

void RacingGameCharacterAnimation::Step(float dt) {
    // Called for its lookup: it fills mVehicle and mRefs, which the lines below read.
    Driver();
    if (!mVehicle || !mVehicle->Race()) {
        return;
    }
    TimeOneShots();
    if (!mTimerDrawn) {
        if (Engine::RandomStream* rng = Stream()) {
            mStartLineFidgetTimer = MyExtensions::Random(RacingGameSettings::OrDefaults().StartLineFidgetTime, *rng);
            mTimerDrawn = true;
        }
    }
    // Both cooldowns run down in whatever state the race is, so time spent outside racing counts
    // too.
    if (mSideLookCooldown > 0) {
        mSideLookCooldown -= dt;
    }
    if (mLookAroundCoolDown > 0) {
        mLookAroundCoolDown -= dt;
    }
    switch (mVehicle->Race()->GetRaceState()) {
    case RacingGame::RaceState::Racing:
        Racing();
        break;
    case RacingGame::RaceState::CinematicIntro:
        OnGrid(dt);
        break;
    default:
        break;
    }
}

void RacingGameCharacterAnimation::Racing() {
    const RacingGameVehicle& kart = *mVehicle;
    const RacingGameSettings& settings = RacingGameSettings::OrDefaults();
    Engine::RandomStream* rng = Stream();
    if (!rng) {
        return;
    }
    const bool turbo = kart.IsTurboActive();
    // mBoosting holds the last seen turbo state, so each change starts one animation rather than
    // one per frame.
    if (turbo && !mBoosting) {
        mBoosting = true;
        CrossFade(kNitroStart);
    } else if (mBoosting && !turbo) {
        mBoosting = false;
        CrossFade(kNitroEnd);
    }
    // A boost or jump pose must not be cut off by a look or a passing pose. The nearest kart is
    // not even searched for then, and the pass flag keeps its value.
    if (mBoosting || mJumping || InAcrobaticState()) {
        return;
    }
    const RacingGameVehicle* nearest = nullptr;
    float gap = std::numeric_limits<float>::infinity();
    for (const RacingGameVehicle* other : kart.Race()->cars()) {
        if (!other || other == &kart) {
            continue;
        }
        // Nearness is along the race, in front or behind; the sideways gap plays no part.
        const float d = std::fabs(other->TravelledDistance() - kart.TravelledDistance());
        if (d < gap) {
            gap = d;
            nearest = other;
        }
    }
    const bool ahead = nearest && kart.TravelledDistance() > nearest->TravelledDistance();
    if (nearest && gap <= settings.CharacterSideLookDistance) {
        if (ahead) {
            if (mSideLookCooldown <= 0) {
                // The cooldown is drawn before the look, and two karts at exactly the same offset
                // cost one more draw for the side.
                mSideLookCooldown = MyExtensions::Random(settings.CharacterSideLookCooldown, *rng);
                bool right = nearest->TotalSideOffset > kart.TotalSideOffset;
                if (nearest->TotalSideOffset == kart.TotalSideOffset) {
                    right = rng->Next(0, 2) == 0;
                }
                CrossFade(right ? kLookRight : kLookLeft);
            }
        } else if (kart.TravelledDistance() >= settings.MinCharacterPassAnimDistance) {
            // A kart close ahead arms the passing pose. It plays later, once this kart leads its
            // nearest rival.
            mReadyToPlayPassAnim = true;
        }
    } else {
        // Nobody is near any more, so a pass that was being prepared is forgotten.
        mReadyToPlayPassAnim = false;
        if (mLookAroundCoolDown <= 0) {
            if (!mInCurve && !mJumping && !mBoosting && !InAcrobaticState()) {
                CrossFade(rng->Next(0, 2) == 0 ? kLookLeft : kLookRight);
            }
            // Redrawn even when the look was held back, so a driver in a curve waits a full new
            // cooldown instead of looking round the moment the curve ends.
            mLookAroundCoolDown = MyExtensions::Random(settings.CharacterSideLookCooldown, *rng);
        }
    }
    if (mReadyToPlayPassAnim && ahead) {
        if (mRefs && !mRefs->PassingAnimations.empty()) {
            CrossFade(mRefs->PassingAnimations[std::size_t(MyExtensions::RandomIndex(mRefs->PassingAnimations, *rng))]);
        }
        // Cleared even if the model has no passing animations, so one pass is answered once.
        mReadyToPlayPassAnim = false;
    }
}

void RacingGameCharacterAnimation::OnGrid(float dt) {
    const RacingGameVehicle& kart = *mVehicle;
    const RacingGameSettings& settings = RacingGameSettings::OrDefaults();
    Engine::RandomStream* rng = Stream();
    if (!rng) {
        return;
    }
    // The user's kart directs this look for the whole grid, so the drivers turn together and one
    // cooldown covers them.
    if (kart.IsUserControlled && mSideLookCooldown <= 0) {
        bool allIdle = true;
        for (const RacingGameVehicle* other : kart.Race()->cars()) {
            const RacingGameCharacterAnimation* driver = other ? other->GetDriverAnimation() : nullptr;
            // A missing kart or driver animation also counts as not idle. That is why the loop
            // below may use both without a check.
            if (!driver || !driver->IsInIdleState()) {
                allIdle = false;
                break;
            }
        }
        if (allIdle) {
            for (RacingGameVehicle* other : kart.Race()->cars()) {
                other->GetDriverAnimation()->CrossFade(other->TotalSideOffset < 0 ? kLookRight : kLookLeft);
            }
            mSideLookCooldown = MyExtensions::Random(settings.CharacterStartLineSideLookCooldown, *rng);
        }
    }
    if (!mRefs || mRefs->StartLineFidgetAnimations.empty() || !IsInIdleState()) {
        return;
    }
    // The timer runs only while the driver is idle, so a pose in progress does not use up the wait
    // for the next fidget.
    mStartLineFidgetTimer -= dt;
    if (mStartLineFidgetTimer <= 0) {
        // Added rather than assigned, so the overshoot carries over: -0.01 plus a draw of 3 gives
        // 2.99.
        mStartLineFidgetTimer += MyExtensions::Random(settings.StartLineFidgetTime, *rng);
        const auto& fidgets = mRefs->StartLineFidgetAnimations;
        mLastFidget = NextFidget(int(fidgets.size()), mLastFidget, *rng);
        CrossFade(fidgets[std::size_t(mLastFidget)]);
    }
}

} // namespace ZUProto
