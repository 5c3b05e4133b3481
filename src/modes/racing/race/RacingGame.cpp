/*
 * Runs a race as a state machine and tells the rest of the game about it through callback lists.
 * Init takes the karts and track, StartRace picks the first phase, and Step then advances
 * everything once a frame: phase changes, kart movement, the end check, finish times, the QTE
 * judge and the pickups. Phase changes made by Step go through SetRaceState, which does the work
 * of entering a phase. The QTE controller at the end passes a QTE to the widget or the bare judge
 * and brings its result back to whoever asked for it.
 */
#include "modes/racing/race/RacingGame.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/objects/Time.h"
#include "engine/util/Journey.h"
#include "modes/racing/controller/RaceTutorial.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/qte/ZUUIQTEJudge.h"
#include "modes/racing/race/RaceText.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "modes/racing/track/RacingGameTrackEventHandler.h"
#include "modes/racing/track/TrackPickups.h"

namespace ZUProto {

namespace {
// The arguments are passed on as plain lvalues, not forwarded, so one callback cannot move a value
// away from the next.
template <class... Args, class List> void Raise(const List& list, Args&&... args) {
    // A copy: a callback may subscribe another. A few fit in place, so that raising allocates
    // nothing (a small callback's copy allocates nothing either).
    constexpr std::size_t kInPlace = 4;
    if (list.size() <= kInPlace) {
        std::array<typename List::value_type, kInPlace> callbacks;
        const std::size_t n = list.size();
        std::copy(list.begin(), list.end(), callbacks.begin());
        for (std::size_t i = 0; i < n; ++i) {
            if (callbacks[i]) {
                callbacks[i](args...);
            }
        }
        return;
    }
    const List callbacks = list;
    for (const auto& callback : callbacks) {
        if (callback) {
            callback(args...);
        }
    }
}
} // namespace

RacingGame::RacingGame() : qte_(std::make_unique<QTEController>()) {}
RacingGame::~RacingGame() = default;

void RacingGame::Init(std::vector<RacingGameVehicle*> cars, RacingGameTrack* track, RaceRules rules,
                      std::shared_ptr<RaceRandomStreams> streams) {
    cars_ = std::move(cars);
    track_ = track;
    handler_ = RacingGameTrackEventHandler::HasInstance() ? RacingGameTrackEventHandler::Instance() : nullptr;
    rules_ = rules;
    // Without streams from the caller, the race gets a set for run 0 and match 0, whose seeds are
    // the same each time.
    streams_ = streams ? std::move(streams) : std::make_shared<RaceRandomStreams>(0, 0, int(cars_.size()));
    for (RacingGameVehicle* car : cars_) {
        if (car) {
            car->SetRace(this);
        }
    }
    // -1 marks a kart that has not finished; UpdateFinishTimes takes a value above 0 as already
    // stamped.
    raceCompleteTimes.assign(cars_.size(), -1.0);
    finishLogged_.assign(cars_.size(), false);
    winner_ = nullptr;
    coinsPickedUp_ = 0;
    qte_->Init();
    coins_.clear();
    if (track_ && track_->TrackObject()) {
        for (CoinPickupExecutor* coin :
             track_->TrackObject()->GetComponentsInChildren<CoinPickupExecutor>()) {
            coin->SetSpinAngle(streams_->Presentation().Range(0.0f, 360.0f));
            coins_.emplace_back(coin);
        }
        // Room for every pickup and every kart's cooldown on it, so that no race frame allocates.
        const auto pickups = track_->TrackObject()->GetComponentsInChildren<TrackCollisionTrigger>(true);
        pickups_.reserve(pickups_.size() + pickups.size());
        for (TrackCollisionTrigger* pickup : pickups) {
            pickup->mCooldowns.reserve(cars_.size());
        }
    }
    raceState = RaceState::Initialized;
}

void RacingGame::StartRace() {
    winner_ = nullptr;
    // The front-end race goes straight to Racing: on this path no countdown runs and
    // onStartRacingEvent is not raised.
    if (rules_.InFrontEnd) {
        if (skipIntroCameras) {
            skipIntroCameras();
        }
        SetRaceState(RaceState::Racing);
        return;
    }
    raceState = RaceState::CinematicIntro;
    Engine::Journey::Log("race phase " + Engine::EnumToString(raceState));
    if (startIntroSequence) {
        startIntroSequence();
    }
}

void RacingGame::SetRaceState(RaceState state) {
    // Asking for the current phase does nothing, so a phase's entry work runs once per change. The
    // new state is stored before that work, so callbacks already read it.
    if (state == raceState) {
        return;
    }
    raceState = state;
    Engine::Journey::Log("race phase " + Engine::EnumToString(state));
    switch (state) {
    case RaceState::WaitForGas:
        Raise(onWaitForGasEvent);
        break;
    case RaceState::Countdown:
        // Entering the countdown wipes the previous times and stamps now_. This stamp is the zero
        // point of the race clock: elapsed and finish times are taken from it, less
        // COUNTDOWN_TIME.
        raceOverTime = -1;
        raceCompleteTimes.assign(cars_.size(), -1.0);
        finishLogged_.assign(cars_.size(), false);
        countdownStartTime = now_;
        Raise(onCountdownEvent);
        break;
    case RaceState::Racing:
        for (RacingGameVehicle* car : cars_) {
            if (car) {
                car->StartRacing();
            }
        }
        break;
    case RaceState::RaceOver:
        // Elapsed time stands still from this stamp on. The winner has to be set before this phase
        // is entered, or the log line below reports -1.
        raceOverTime = now_;
        for (RacingGameVehicle* car : cars_) {
            if (car) {
                car->StopRacing();
            }
        }
        Engine::Journey::Log("race over winner=" + std::to_string(winner_ ? winner_->VehicleIndex : -1));
        break;
    default:
        break;
    }
}

void RacingGame::Update() {
    // The tutorial's "PauseTime" step sets the time scale to 0 (its "PauseBattle" step does not):
    // the karts then hold still at the time step 0, while the phases, the end check and the
    // finish times go on.
    Step(Engine::Time::deltaTime(), Engine::Time::timeAsDouble());
}

void RacingGame::Step(float dt, double now) {
    dt_ = dt;
    now_ = now;
    if (onFrameInput) {
        onFrameInput();
    }
    // Phases go first, so that karts released by the end of the countdown already move in this
    // frame.
    PhaseStep();
    if (dt > 0 && !cars_.empty()) {
        // Two separate loops: each kart takes its side step before any kart takes its main step.
        // In a single loop, later karts would take their side step after earlier ones had moved
        // on, and the result would depend on kart order.
        ++sidePass_;
        inSidePass_ = true;
        for (RacingGameVehicle* car : cars_) {
            if (car) {
                car->FixedUpdateSideOffset();
            }
        }
        inSidePass_ = false;
        for (RacingGameVehicle* car : cars_) {
            if (car) {
                car->RacingGameFixedUpdate();
            }
        }
    }
    // Runs after the karts' steps, so it sees this frame's distances. The finish times follow,
    // which puts the "race over" line ahead of the winner's "race finish" line.
    EndCheck();
    UpdateFinishTimes();
    if (qte_->judge) {
        qte_->judge->Tick(now);
    }
    for (auto& pickup : pickups_) {
        if (pickup) {
            pickup->CountDown(dt);
        }
    }
    for (auto& coin : coins_) {
        if (coin) {
            coin->Spin(dt);
        }
    }
}

void RacingGame::PhaseStep() {
    // The switch looks at the phase once per call, so intro, wait for gas and countdown each take
    // at least one frame, even when their conditions already hold.
    switch (raceState) {
    case RaceState::CinematicIntro:
        // An unset hook counts as finished, so a race with no intro sequence does not get stuck
        // here; introDone below works the same way.
        if (!introSkipped || introSkipped()) {
            if (rules_.TutorialRace) {
                RaceTutorial::Current().StartTutorial("Race1_LearnControls");
            }
            SetRaceState(RaceState::WaitForGas);
        }
        break;
    case RaceState::WaitForGas:
        if (rules_.InFrontEnd || !introDone || introDone()) {
            if (rules_.TutorialRace) {
                RaceTutorial::Current().StartTutorial("Race1_StartTap");
            }
            // Only between the two tutorial blocks, with the first complete and the second not. It
            // comes before the phase change so that the tutorial state is in place when the
            // countdown callbacks run.
            if (!rules_.InFrontEnd && RaceTutorial::Current().IsBlockComplete("Race1") &&
                !RaceTutorial::Current().IsBlockComplete("Race2")) {
                RaceTutorial::Current().AdvanceToState("Race2_Intro");
            }
            SetRaceState(RaceState::Countdown);
        }
        break;
    case RaceState::Countdown:
        if (now_ - countdownStartTime >= double(COUNTDOWN_TIME)) {
            SetRaceState(RaceState::Racing);
            // Raised after the phase change, so listeners find the karts already told to race.
            Raise(onStartRacingEvent);
        }
        break;
    default:
        break;
    }
}

void RacingGame::EndCheck() {
    if (raceState != RaceState::Racing || cars_.empty() || winner_ || !track_) {
        return;
    }
    RacingGameVehicle* found = nullptr;
    for (RacingGameVehicle* car : cars_) {
        if (!car || car->TravelledDistance() < track_->trackLength()) {
            continue;
        }
        // Several karts can cross in one frame, so the farthest wins, not the first in the list:
        // on a track of 1000, a kart at 1005 beats one at 1002. An exact tie goes to the user's
        // kart.
        if (!found || car->TravelledDistance() > found->TravelledDistance() ||
            (car->TravelledDistance() == found->TravelledDistance() && car->IsUserControlled)) {
            found = car;
        }
    }
    if (!found) {
        return;
    }
    // A guaranteed win changes only who is named, not when the race ends: any kart over the line
    // ends it, so the named winner may not have crossed yet.
    winner_ = rules_.GuaranteedWin && playerCar() ? playerCar() : found;
    SetRaceState(RaceState::RaceOver);
}

void RacingGame::UpdateFinishTimes() {
    if (!track_) {
        return;
    }
    for (std::size_t i = 0; i < cars_.size() && i < raceCompleteTimes.size(); ++i) {
        RacingGameVehicle* car = cars_[i];
        // The phase is not checked here, so a kart that crosses after the race is over still gets
        // its time. A stamped kart is skipped, which keeps its first crossing.
        if (!car || raceCompleteTimes[i] > 0 || car->TravelledDistance() < track_->trackLength()) {
            continue;
        }
        raceCompleteTimes[i] = now_;
        if (!finishLogged_[i] && !rules_.InFrontEnd) {
            finishLogged_[i] = true;
            Engine::Journey::Log("race finish kart=" + std::to_string(i) +
                                 " time=" + RaceText::Fixed(GetRaceCompleteTime(int(i)), 3));
        }
    }
}

float RacingGame::GetCountdown() const {
    if (raceState != RaceState::Countdown) {
        return 0;
    }
    const double e = now_ - countdownStartTime;
    return e < COUNTDOWN_TIME ? float(COUNTDOWN_TIME - e) : 0.0f;
}

float RacingGame::GetElapsedTime() const {
    if (raceState == RaceState::RaceOver) {
        return float(raceOverTime - countdownStartTime - COUNTDOWN_TIME);
    }
    if (raceState == RaceState::Racing) {
        const double e = now_ - countdownStartTime;
        return e >= COUNTDOWN_TIME ? float(e - COUNTDOWN_TIME) : 0.0f;
    }
    return 0;
}

float RacingGame::GetRaceCompleteTime(int whichRacer) const {
    if (whichRacer < 0 || std::size_t(whichRacer) >= raceCompleteTimes.size()) {
        return -1;
    }
    // With the countdown begun at 20 s and the line crossed at 65 s, the result is 45 s less
    // COUNTDOWN_TIME.
    return float(raceCompleteTimes[std::size_t(whichRacer)] - countdownStartTime - COUNTDOWN_TIME);
}

// Gives null both for an index out of range and for an empty slot, so the per-kart queries below
// answer false in either case.
RacingGameVehicle* RacingGame::Car(int index) const {
    return index >= 0 && std::size_t(index) < cars_.size() ? cars_[std::size_t(index)] : nullptr;
}

bool RacingGame::IsCarMoving(int carIndex) const {
    const RacingGameVehicle* car = Car(carIndex);
    return car && car->IsMoving();
}

bool RacingGame::IsCarFinished(int carIndex) const {
    const RacingGameVehicle* car = Car(carIndex);
    return car && car->Finished;
}

bool RacingGame::IsCarVisible(int carIndex) const {
    const RacingGameVehicle* car = Car(carIndex);
    return car && car->IsVisible();
}

bool RacingGame::AreAnyCarsMoving() const {
    for (const RacingGameVehicle* car : cars_) {
        if (car && car->IsMoving()) {
            return true;
        }
    }
    return false;
}

bool RacingGame::AnyCarsVisible() const {
    for (const RacingGameVehicle* car : cars_) {
        if (car && car->IsVisible()) {
            return true;
        }
    }
    return false;
}

// Empty slots are passed over, and a race with no karts counts as finished.
bool RacingGame::AllCarsFinished() const {
    for (const RacingGameVehicle* car : cars_) {
        if (car && !car->Finished) {
            return false;
        }
    }
    return true;
}

bool RacingGame::IsPlayerBoosting() const {
    return playerCar() && playerCar()->IsTurboActive();
}

void RacingGame::OnStartCorneringQTE(const CornerQTE& qte) {
    Raise(onStartCorneringQTEEvent, qte);
}

void RacingGame::OnStartJumpQTE(float timeToJump, float jumpStat, float skillBonus) {
    Raise(onStartJumpQTEEvent, timeToJump, jumpStat, skillBonus);
}

void RacingGame::OnCoinPickedUp() {
    // The home screen's race counts nothing for anyone: its coins go, but a "race coin" line
    // would be read as a later race's and a count would feed no result.
    if (rules_.InFrontEnd) {
        return;
    }
    // Counted before the event is raised, so listeners read the new number.
    ++coinsPickedUp_;
    const int total = track_ ? track_->TotalCoinPickups() : 0;
    Engine::Journey::Log("race coin " + std::to_string(coinsPickedUp_) + "/" + std::to_string(total));
    Raise(onCoinPickedUp);
}

void RacingGame::ReportScoring(const std::string& event, QTEResult result) {
    Raise(onScoringEvent, event, result);
}

void RacingGame::RegisterPickup(TrackCollisionTrigger* pickup) {
    // A pickup may register more than once; a second entry would run its cooldowns down twice a
    // frame.
    for (const auto& known : pickups_) {
        if (known.Get() == pickup) {
            return;
        }
    }
    pickups_.emplace_back(pickup);
}

std::string RacingGame::FormatSpeed(float speed, int decimals) {
    return RaceText::Fixed(MetersPerSecondToMPH(speed), decimals) + "<size=65%>MPH";
}

// ---- QTE controller ------------------------------------------------------------------------------

void QTEController::SetupQTE(
    RacingGame::QTEType qteType, float duration, float yellowPercentage, float greenPercentage,
    int greenZoneCount,
    std::function<void(RacingGame::QTEResult, const std::shared_ptr<void>&)> resultCallback,
    std::shared_ptr<void> resultCallbackParam, float resultTimeout, SwipeDirection swipeDirection,
    const std::string& triggerTutorialAtStart, const std::string& triggerTutorialInGreen) {
    // A QTE still waiting is closed as too late, so whoever set it up gets an answer before its
    // callback is replaced. If it already had its result, the call does nothing.
    if (currQTE) {
        OnQTEResult(RacingGame::QTEResult::Fail_TooLate);
        currQTE.reset();
    }
    currQTE = QTEInfo{std::move(resultCallback), std::move(resultCallbackParam)};
    currentType = qteType;
    // With a widget attached, both the set-up and the opening tutorial are left to it; without
    // one, the judge is set up directly and the tutorial started here.
    if (onSetupUI) {
        onSetupUI(qteType, duration, yellowPercentage, greenPercentage, greenZoneCount, resultTimeout,
                  triggerTutorialAtStart, triggerTutorialInGreen, swipeDirection);
    } else {
        if (judge) {
            judge->SetupQTE(qteType, duration, yellowPercentage, greenPercentage, resultTimeout,
                            triggerTutorialInGreen);
        }
        if (!triggerTutorialAtStart.empty()) {
            RaceTutorial::Current().StartTutorial(triggerTutorialAtStart);
        }
    }
    if (judge) {
        judge->onResult = [this](RacingGame::QTEResult result) { OnQTEResult(result); };
    }
}

void QTEController::StartQTE(double now) {
    if (onStartUI) {
        onStartUI();
    } else if (judge) {
        judge->StartQTE(now);
    }
}

void QTEController::OnQTEResult(RacingGame::QTEResult result) {
    if (!currQTE || !currQTE->resultCallback) {
        return;
    }
    // The callback is taken out before it is called, so each QTE reports once. It also lets the
    // callback set up the next QTE: SetupQTE then finds nothing left to close as too late.
    auto callback = std::move(currQTE->resultCallback);
    currQTE->resultCallback = nullptr;
    Engine::Journey::Log("race qte " + Engine::EnumToString(currentType) + " " +
                         Engine::EnumToString(result));
    callback(result, currQTE->resultCallbackParam);
}

} // namespace ZUProto
