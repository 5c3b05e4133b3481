// The race state machine: it holds the karts of the race, runs the phases from the intro through
// the start-line wait and the 4-second countdown to racing and race over, steps every kart once per
// frame, decides the winner, records each kart's finish time and answers the race clock.
//
// The race frame has one fixed order, whatever order the scene's objects were made in: the phase
// step; then, in frames whose time step is above 0, the side-offset pass of every kart and the
// main step of every kart, each in kart order; the end check; the finish times; the QTE judge's
// clock; the pickups' cooldowns. Pickup contacts arrive from the engine's trigger pass at the start
// of the next frame. The coins' spin is presentation: its angles come from the presentation stream.
//
// The race clock is kept in double precision from the frame time and converted to float per
// value, so that race times do not depend on how much engine time passed before the race.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/util/Enum.h"
#include "modes/racing/race/RaceRandomStreams.h"

namespace ZUProto {

class RacingGameVehicle;
class RacingGameTrack;
class RacingGameTrackEventHandler;
class RacingGameSettings;
class ZUUIQTEJudge;
class TrackCollisionTrigger;
class CoinPickupExecutor;

// The race controller's values that the race and its karts read.
struct RaceRules {
    // Seconds before a corner or jump at which its QTE starts.
    float QTETime = 1;
    // The quest's computer-driver accuracy; 0 or below counts as 1.
    float AIAccuracyRating = 1;
    // A tutorial race or a quest that guarantees the win: the player's kart wins.
    bool GuaranteedWin = false;
    bool TutorialRace = false;
    // The home screen's background race.
    bool InFrontEnd = false;
};

class QTEController;

class RacingGame : public OrvCore::Singleton<RacingGame> {
public:
    enum class RaceState {
        None = 0,
        Initialized = 1,
        CinematicIntro = 2,
        WaitForGas = 3,
        Countdown = 4,
        Racing = 5,
        RaceOver = 6
    };
    enum class QTEType { None = 0, Gas = 1, Shift = 2, Turn = 3, Jump = 4 };
    enum class QTEResult {
        None = 0,
        Fail_TooEarly = 1,
        Success_Yellow = 2,
        Success_Green = 3,
        Fail_TooLate = 4,
        Fail_Interrupted = 5,
    };
    enum class CorneringType { None = 0, Powerslide = 1, Drift = 2 };

    static constexpr float COUNTDOWN_TIME = 4.0f;
    static float GetInitialCountDown() { return COUNTDOWN_TIME; }

    // ---- events, raised in subscription order ----
    std::vector<std::function<void()>> onWaitForGasEvent;
    std::vector<std::function<void()>> onCountdownEvent;
    std::vector<std::function<void()>> onStartRacingEvent;
    // (curve start, curve end, linked, timeToCurve, curveDirection, corneringStat, skillBonus)
    struct CornerQTE {
        float Start = 0, End = 0;
        bool LinkedToPreviousCurve = false;
        float timeToCurve = 0;
        int curveDirection = 0;
        float corneringStat = 0, skillBonus = 0;
    };
    std::vector<std::function<void(const CornerQTE&)>> onStartCorneringQTEEvent;
    std::vector<std::function<void(float timeToJump, float jumpStat, float skillBonus)>> onStartJumpQTEEvent;
    // The player's kart took a coin (the race controller counts it).
    std::vector<std::function<void()>> onCoinPickedUp;

    // ---- set-up ----
    // Stores the karts (cars[0] the player's) and the world they race in; state Initialized.
    void Init(std::vector<RacingGameVehicle*> cars, RacingGameTrack* track, RaceRules rules,
              std::shared_ptr<RaceRandomStreams> streams);
    void StartRace();
    void SetRaceState(RaceState state);
    // The intro controller's answers; without them the track has no intro sequence (skipped and
    // done at once).
    std::function<bool()> introSkipped;
    std::function<bool()> introDone;
    // Starts the intro's sequence as a match race begins.
    std::function<void()> startIntroSequence;
    // Turns the intro's cameras off and ends the camera blend as the home screen's race starts.
    std::function<void()> skipIntroCameras;

    // ---- the frame ----
    // Runs one race frame of dt seconds ending at engine time now (see the order above).
    void Step(float dt, double now);
    void Update() override;

    RacingGame();
    ~RacingGame() override;

    // ---- queries ----
    RaceState GetRaceState() const { return raceState; }
    const std::vector<RacingGameVehicle*>& cars() const { return cars_; }
    RacingGameVehicle* playerCar() const { return cars_.empty() ? nullptr : cars_[0]; }
    RacingGameVehicle* winner() const { return winner_; }
    float GetCountdown() const;
    float GetElapsedTime() const;
    float GetRaceCompleteTime(int whichRacer) const;
    bool IsCarMoving(int carIndex) const;
    bool IsCarFinished(int carIndex) const;
    bool IsCarVisible(int carIndex) const;
    bool AreAnyCarsMoving() const;
    bool AnyCarsVisible() const;
    bool AllCarsFinished() const;
    bool IsPlayerBoosting() const;

    // Called by the player's kart when a curve or jump QTE is due.
    void OnStartCorneringQTE(const CornerQTE& qte);
    void OnStartJumpQTE(float timeToJump, float jumpStat, float skillBonus);
    // A coin taken by the player's kart: counted and told to the race controller.
    void OnCoinPickedUp();
    int CoinsPickedUp() const { return coinsPickedUp_; }
    // The player's kart's scoring moments ("StartQTEDone", "CorneringQTEDone", "JumpQTEDone",
    // "HitTurboPad", "HitSlimePuddle", "HitOilSlick", "UseTurboBoost"), for the race's scoring.
    std::vector<std::function<void(const std::string& event, QTEResult result)>> onScoringEvent;
    void ReportScoring(const std::string& event, QTEResult result);
    // Runs first in every race frame (the frame's input).
    std::function<void()> onFrameInput;

    static float MetersPerSecondToMPH(float speed) { return speed / 1609.34f * 3600.0f; }
    static std::string FormatSpeed(float speed, int decimals);

    // ---- what the karts read ----
    RacingGameTrack* Track() const { return track_; }
    RacingGameTrackEventHandler* EventHandler() const { return handler_; }
    const RaceRules& Rules() const { return rules_; }
    RaceRandomStreams& Streams() { return *streams_; }
    // The current frame's time step (0 while paused).
    float DeltaTime() const { return dt_; }
    // The side-offset pass under way, if any: its number (one more each frame) and whether it is
    // running now (while it runs, no kart moves).
    std::uint32_t SidePass() const { return sidePass_; }
    bool InSidePass() const { return inSidePass_; }
    double Now() const { return now_; }
    QTEController& QTE() { return *qte_; }
    // Pickups that count their cooldowns in the race frame.
    void RegisterPickup(TrackCollisionTrigger* pickup);

private:
    void PhaseStep();
    void EndCheck();
    void UpdateFinishTimes();
    RacingGameVehicle* Car(int index) const;

    std::vector<RacingGameVehicle*> cars_;
    RacingGameVehicle* winner_ = nullptr;
    RaceState raceState = RaceState::None;
    double countdownStartTime = -1;
    double raceOverTime = -1;
    std::vector<double> raceCompleteTimes;
    RacingGameTrack* track_ = nullptr;
    RacingGameTrackEventHandler* handler_ = nullptr;
    RaceRules rules_;
    std::shared_ptr<RaceRandomStreams> streams_;
    std::unique_ptr<QTEController> qte_;
    std::vector<Engine::Ref<TrackCollisionTrigger>> pickups_;
    std::vector<Engine::Ref<CoinPickupExecutor>> coins_;
    float dt_ = 0;
    std::uint32_t sidePass_ = 0;
    bool inSidePass_ = false;
    double now_ = 0;
    int coinsPickedUp_ = 0;
    int lastLoggedLap_ = 0;
    std::vector<bool> finishLogged_;
};

} // namespace ZUProto

template <> struct Engine::EnumTraits<ZUProto::RacingGame::RaceState> {
    using E = ZUProto::RacingGame::RaceState;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<E> members[] = {
        {"None", E::None},
        {"Initialized", E::Initialized},
        {"CinematicIntro", E::CinematicIntro},
        {"WaitForGas", E::WaitForGas},
        {"Countdown", E::Countdown},
        {"Racing", E::Racing},
        {"RaceOver", E::RaceOver},
    };
};
template <> struct Engine::EnumTraits<ZUProto::RacingGame::QTEType> {
    using E = ZUProto::RacingGame::QTEType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<E> members[] = {
        {"None", E::None}, {"Gas", E::Gas}, {"Shift", E::Shift}, {"Turn", E::Turn}, {"Jump", E::Jump},
    };
};
template <> struct Engine::EnumTraits<ZUProto::RacingGame::QTEResult> {
    using E = ZUProto::RacingGame::QTEResult;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<E> members[] = {
        {"None", E::None},
        {"Fail_TooEarly", E::Fail_TooEarly},
        {"Success_Yellow", E::Success_Yellow},
        {"Success_Green", E::Success_Green},
        {"Fail_TooLate", E::Fail_TooLate},
        {"Fail_Interrupted", E::Fail_Interrupted},
    };
};

namespace ZUProto {

class QTEController {
public:
    enum class SwipeDirection { None = 0, Left = 1, Right = 2, Up = 3 };

    struct QTEInfo {
        std::function<void(RacingGame::QTEResult result, const std::shared_ptr<void>& param)> resultCallback;
        std::shared_ptr<void> resultCallbackParam;
    };

    void Init() { ClearQTE(); }
    void ClearQTE() { currQTE.reset(); }
    // Closes a current QTE with Fail_TooLate first, then prepares the judge (when one is set)
    // without starting it. The tutorial states, when named, start at the set-up and when the
    // needle reaches the green zone (which freezes the QTE until the tutorial finishes it).
    void SetupQTE(RacingGame::QTEType qteType, float duration, float yellowPercentage, float greenPercentage,
                  int greenZoneCount,
                  std::function<void(RacingGame::QTEResult, const std::shared_ptr<void>&)> resultCallback,
                  std::shared_ptr<void> resultCallbackParam, float resultTimeout,
                  SwipeDirection swipeDirection, const std::string& triggerTutorialAtStart = {},
                  const std::string& triggerTutorialInGreen = {});
    void StartQTE(double now);
    // The current QTE's callback fires at most once.
    void OnQTEResult(RacingGame::QTEResult result);
    const std::optional<QTEInfo>& GetCurrentQTE() const { return currQTE; }

    std::optional<QTEInfo> currQTE;
    // The judge the QTE's set-up goes to; none in a race without a player's widget.
    ZUUIQTEJudge* judge = nullptr;
    // The type of the QTE set up last, for the journey line of its result.
    RacingGame::QTEType currentType = RacingGame::QTEType::None;
    // The QTE widget of the player's HUD: when set, a set-up and a start go through it (and it
    // prepares the judge), else straight to the judge.
    std::function<void(RacingGame::QTEType, float duration, float yellowPercentage, float greenPercentage,
                       int greenZoneCount, float resultTimeout, const std::string& triggerTutorialAtStart,
                       const std::string& triggerTutorialInGreen, SwipeDirection)>
        onSetupUI;
    std::function<void()> onStartUI;
};

} // namespace ZUProto
