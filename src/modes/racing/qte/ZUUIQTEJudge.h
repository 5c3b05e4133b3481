// The judging half of the QTE widget, with no screen: it times a QTE from its start, sweeps the
// needle, judges a tap against the zones and times the QTE out. The line meter (the start-line QTE)
// runs from 0 to 100 %; the rotary meter (corners and jumps) sweeps up and comes back as time runs
// out, and judges a tap by where its needle actually points.
//
// Every QTE resolves: one whose timing span (duration minus intro delay) is not positive times out
// once its duration has passed (at once for a duration of 0 or below), and one frozen for a
// tutorial ends when the tutorial finishes it (green).
//
// A QTE set up with a green-zone tutorial (only the first-run race names one) ignores taps until its
// needle reaches the freeze point, a quarter into the green zone; there it starts that tutorial
// state, stands still and never times out; the next tap, the player's or the tutorial's, is green.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/util/Math.h"
#include "modes/racing/race/RacingGame.h"

namespace ZUProto {

class ZUUIQTEJudge {
public:
    using QTEType = RacingGame::QTEType;
    using QTEResult = RacingGame::QTEResult;

    // The rotary meter's zones: clamps yellow to 100 - green, puts the zones at the meter's end
    // with green in the middle of yellow.
    struct Meter {
        Engine::Vector2 yellowPctRange;
        Engine::Vector2 greenPctRange;
        float needleMinRot = 90;
        float needleMaxRot = -90;
        // Degrees the needle points at.
        float needleRot = 90;
        void Setup(float yellow, float green);
        void UpdateNeedlePosition(float fraction);
        // Judged by where the needle points, not by the timing percentage.
        QTEResult CheckResult(float pct) const;
    };

    // Seconds of the rotary meter's intro, before its clock runs.
    float meterIntroDelay = 0.5f;
    // Taps earlier than this after the intro are ignored, on every type.
    float ignoreTapTime = 0.1f;

    // Prepares a QTE (not started). Line zones for Gas: yellow (100 - (y + g), 100), green centred.
    // tutorialInGreen names the tutorial state to start at the freeze point (none when empty).
    void SetupQTE(QTEType type, float duration, float yellowPct, float greenPct, float resultTimeout,
                  const std::string& tutorialInGreen = {});
    void StartQTE(double now);
    // A tap at engine time now; false when it was ignored.
    bool OnQTEButtonPressed(double now);
    // The per-frame step: moves the needle and times the QTE out.
    void Tick(double now);
    // Ends the QTE as green (the tutorial finishing a frozen QTE).
    void FinishFrozen(double now);
    // Stopped at the freeze point, waiting for the tutorial to finish it.
    bool IsFrozenForTutorial() const { return frozen_; }
    // The green-zone tutorial not reached yet.
    bool HasPendingGreenTutorial() const { return !greenTutorial_.empty(); }
    // Where the needle freezes for a green-zone tutorial, 0..1: a quarter into the green zone.
    float FreezePoint() const;

    // Where the result goes (the QTE controller), then who shows it (the widget).
    std::function<void(QTEResult)> onResult;
    std::function<void(QTEResult)> onJudged;

    // The warning that announces a QTE: shown between x and y seconds before a QTE starts.
    Engine::Vector2 qteWarningTime{0.5f, 1.5f};
    void ShowQTEWarning(QTEType type, QTEController::SwipeDirection direction);
    bool IsShowingQTEWarning() const { return warningShown_; }
    QTEType WarningType() const { return warningType_; }
    QTEController::SwipeDirection WarningDirection() const { return warningDirection_; }
    // From a set-up until the result has been shown for the result timeout.
    bool IsShown() const { return shown_; }

    bool IsShowingQTE() const { return startTime_.has_value() && !hasResult_; }
    // Started since the last set-up, with or without a result.
    bool HasStarted() const { return startTime_.has_value(); }
    bool HasResult() const { return hasResult_; }
    // The QTE ran out of time without a tap.
    bool TimedOut() const { return timedOut_; }
    // A result other than too late came in: the needle stops.
    bool qteReceivedInput() const { return qteReceivedInput_; }
    QTEType CurrentQTEType() const { return type_; }
    // The needle's position last frame, 0..1 (-1 before the first frame of a QTE).
    float lastPctDone() const { return lastPctDone_; }
    Engine::Vector2 LineYellow() const { return lineYellow_; }
    Engine::Vector2 LineGreen() const { return lineGreen_; }
    const Meter& meter() const { return meter_; }
    float introDelay() const { return introDelay_; }

private:
    bool IsRotary() const { return type_ != QTEType::Gas; }
    // Seconds since the clock started running (after the intro delay).
    float TimingTime(double now) const;
    void Resolve(QTEResult result, double now);

    QTEType type_ = QTEType::None;
    float duration_ = 0;
    float introDelay_ = 0;
    float resultTimeout_ = 1;
    std::optional<double> startTime_;
    std::optional<double> doneTime_;
    bool hasResult_ = false;
    bool timedOut_ = false;
    bool qteReceivedInput_ = false;
    float lastPctDone_ = -1;
    Engine::Vector2 lineYellow_;
    Engine::Vector2 lineGreen_;
    Meter meter_{{0, 0}, {0, 0}};
    bool shown_ = false;
    std::string greenTutorial_;
    bool frozen_ = false;
    bool warningShown_ = false;
    QTEType warningType_ = QTEType::None;
    QTEController::SwipeDirection warningDirection_ = QTEController::SwipeDirection::None;
};

} // namespace ZUProto
