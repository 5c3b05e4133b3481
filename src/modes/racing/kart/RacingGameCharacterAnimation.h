// The driver's animations: fidgets and looks on the grid, the starting-line pose, nitro and jump
// poses, looks into corners and at karts alongside, a flourish after passing a kart, and win or
// lose at the end. Every draw comes from the race's presentation stream, never the rules'.
#pragma once
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "modes/racing/kart/KartPresentationRecorder.h"
#include "modes/racing/race/RacingGame.h"

namespace Engine {
class Animator;
class RandomStream;
} // namespace Engine

namespace ZUProto {

class RacingGameVehicle;
class RacingGameVehicleReferences;

class RacingGameCharacterAnimation : public KartPresentationRecorder {
public:
    using QTEResult = RacingGame::QTEResult;

    static constexpr float kCrossFade = 0.1f;
    // How long a one-shot pose plays before the driver's animator goes back to idle by itself,
    // for states the model's animator does not time.
    static constexpr float kOneShotSeconds = 1.0f;
    static constexpr const char* kIdle = "stand1";
    static constexpr const char* kWin = "win";
    static constexpr const char* kLose = "lose";
    static constexpr const char* kNitroStart = "nitro_start";
    static constexpr const char* kNitroEnd = "nitro_end";
    static constexpr const char* kLookLeft = "lookleft";
    static constexpr const char* kLookRight = "lookright";
    static constexpr const char* kJumpStart = "jump_start";
    static constexpr const char* kJumpEnd = "jump_end";
    static constexpr const char* kJumpAcrobatic1 = "jumpacrobatic1";
    static constexpr const char* kJumpAcrobatic2 = "jumpacrobatic2";
    static constexpr const char* kStartingLineIntro = "celebration_c";

    // The driver's animator shows idle.
    bool IsInIdleState() const;
    void ResetForRaceStart();
    void OnRaceFinish(bool won);
    void StartJump(QTEResult result);
    void EndJump();
    void StartCurve(QTEResult result);
    void EndCurve();
    void PlayStartingLineAnimation();
    // One frame of dt seconds (the per-frame call runs it on the frame time).
    void Step(float dt);

    // ---- read back ----
    // Animations the driver was told to play since the kart was set up.
    int AnimationsPlayed() const { return mAnimationsPlayed; }
    int LastFidget() const { return mLastFidget; }
    bool IsBoosting() const { return mBoosting; }
    bool IsJumping() const { return mJumping; }
    bool IsInCurve() const { return mInCurve; }
    bool ReadyToPlayPassAnim() const { return mReadyToPlayPassAnim; }
    float FidgetTimer() const { return mStartLineFidgetTimer; }
    float SideLookCooldown() const { return mSideLookCooldown; }
    void SetLastFidget(int index) { mLastFidget = index; }
    // The next fidget's index among `count`, never `last` when there are two or more.
    static int NextFidget(int count, int last, Engine::RandomStream& rng);

protected:
    void Awake() override;
    void Update() override;

private:
    void FindKart();
    Engine::Animator* Driver();
    Engine::RandomStream* Stream() const;
    void CrossFade(const std::string& state);
    void PlayNow(const std::string& state);
    bool InAcrobaticState();
    void Racing();
    void OnGrid(float dt);
    // Gives the driver's one-shot states their way back to idle, unless the model times them.
    void TimeOneShots();

    Engine::Ref<RacingGameVehicle> mVehicle;
    RacingGameVehicleReferences* mRefs = nullptr;
    float mStartLineFidgetTimer = 0;
    int mLastFidget = -1;
    bool mBoosting = false;
    bool mJumping = false;
    bool mInCurve = false;
    float mSideLookCooldown = 0;
    bool mReadyToPlayPassAnim = false;
    float mLookAroundCoolDown = 0;
    int mAnimationsPlayed = 0;
    bool mTimerDrawn = false;
    Engine::Ref<Engine::Animator> mTimedAnimator;
};

} // namespace ZUProto
