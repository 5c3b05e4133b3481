/*
 * Turns elapsed time into a needle position and a tap into a verdict. SetupQTE lays out the zones
 * and clears the last run, and StartQTE stamps the start that both Tick and OnQTEButtonPressed
 * measure from, so their now values must come from one clock. A verdict from a tap, the timeout or
 * FinishFrozen goes through Resolve, which stores it and then calls the listeners.
 */
#include "modes/racing/qte/ZUUIQTEJudge.h"

#include <cmath>

#include "engine/util/Log.h"
#include "modes/racing/controller/RaceTutorial.h"

namespace ZUProto {

namespace {
// fmod keeps the sign of its input, so the value lies between -360 and 360 and one correction is
// enough: 270 becomes -90 and -270 becomes 90.
float To180(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) {
        a -= 360;
    } else if (a < -180) {
        a += 360;
    }
    return a;
}
} // namespace

// The yellow share is what lies around green, so the yellow range spans both. With yellow 40 and
// green 20, start is 40, yellow runs 40..100 and green 60..80, leaving 20 on either side.
void ZUUIQTEJudge::Meter::Setup(float yellow, float green) {
    if (yellow > 100 - green) {
        yellow = Engine::Mathf::Clamp(100 - green, 0.0f, 100.0f);
    }
    const float start = Engine::Mathf::Clamp(100 - yellow - green, 0.0f, 100.0f);
    yellowPctRange = {start, 100};
    const float greenStart = start + yellow / 2;
    greenPctRange = {greenStart, greenStart + green};
    needleRot = needleMinRot;
}

void ZUUIQTEJudge::Meter::UpdateNeedlePosition(float fraction) {
    needleRot = Engine::Mathf::Lerp(needleMinRot, needleMaxRot, fraction);
}

RacingGame::QTEResult ZUUIQTEJudge::Meter::CheckResult(float pct) const {
    const float a = To180(needleRot);
    const float span = std::fabs(needleMaxRot - needleMinRot);
    const float n = span > 0 ? std::fabs(a - needleMinRot) / span * 100 : 100;
    Engine::Debug::Log("timing pct: " + std::to_string(pct) + ", needle pct: " + std::to_string(n) +
                       ", needle rotation: " + std::to_string(a));
    // Ranges include their low end and exclude their high end. Green must be tested before yellow
    // because its range lies inside the yellow one.
    if (n >= yellowPctRange.y) {
        return QTEResult::Fail_TooLate;
    }
    if (n >= greenPctRange.x && n < greenPctRange.y) {
        return QTEResult::Success_Green;
    }
    if (n >= yellowPctRange.x && n < yellowPctRange.y) {
        return QTEResult::Success_Yellow;
    }
    return QTEResult::Fail_TooEarly;
}

void ZUUIQTEJudge::SetupQTE(QTEType type, float duration, float yellowPct, float greenPct,
                            float resultTimeout, const std::string& tutorialInGreen) {
    type_ = type;
    duration_ = duration;
    resultTimeout_ = resultTimeout;
    lastPctDone_ = -1;
    greenTutorial_ = tutorialInGreen;
    frozen_ = false;
    if (type == QTEType::Gas) {
        introDelay_ = 0;
        lineYellow_ = {100 - (yellowPct + greenPct), 100};
        const float m = (lineYellow_.x + lineYellow_.y) / 2;
        lineGreen_ = {m - greenPct / 2, m + greenPct / 2};
    } else {
        introDelay_ = meterIntroDelay;
        meter_.Setup(yellowPct, greenPct);
    }
    startTime_.reset();
    doneTime_.reset();
    hasResult_ = false;
    timedOut_ = false;
    qteReceivedInput_ = false;
    shown_ = true;
    warningShown_ = false; // showing the QTE closes its warning
}

void ZUUIQTEJudge::ShowQTEWarning(QTEType type, QTEController::SwipeDirection direction) {
    warningShown_ = true;
    warningType_ = type;
    warningDirection_ = direction;
}

void ZUUIQTEJudge::StartQTE(double now) {
    startTime_ = now;
}

float ZUUIQTEJudge::TimingTime(double now) const {
    return std::max(0.0f, float(now - (*startTime_ + introDelay_)));
}

float ZUUIQTEJudge::FreezePoint() const {
    const Engine::Vector2 green = IsRotary() ? meter_.greenPctRange : lineGreen_;
    // For a green zone of 60..80 this gives 0.65, the same 0..1 scale as the needle fraction in
    // Tick.
    return (green.x + (green.y - green.x) * 0.25f) / 100;
}

bool ZUUIQTEJudge::OnQTEButtonPressed(double now) {
    // Before the freeze point of a green-zone tutorial the tutorial has the QTE, not the player.
    if (hasResult_ || !startTime_ || !greenTutorial_.empty()) {
        return false;
    }
    const float t = TimingTime(now);
    if (t < ignoreTapTime) {
        return false;
    }
    const float span = duration_ - introDelay_;
    const float p = span <= 0 ? 100.0f : Engine::Mathf::Clamp(t / span * 100, 0.0f, 100.0f);
    QTEResult result;
    // The clock kept running while the needle stood still, so p says nothing here and must not be
    // judged.
    if (frozen_) {
        result = QTEResult::Success_Green;
    } else if (IsRotary()) {
        result = meter_.CheckResult(p);
    } else if (p >= lineYellow_.y) {
        result = QTEResult::Fail_TooLate;
    } else if (p >= lineGreen_.x && p < lineGreen_.y) {
        result = QTEResult::Success_Green;
    } else if (p >= lineYellow_.x && p < lineYellow_.y) {
        result = QTEResult::Success_Yellow;
    } else {
        result = QTEResult::Fail_TooEarly;
    }
    // Returning before Resolve leaves the QTE open. On the rotary types an early tap does count
    // and ends the QTE as a failure.
    if (result == QTEResult::Fail_TooEarly && type_ == QTEType::Gas) {
        return false; // the player may tap again
    }
    Resolve(result, now);
    return true;
}

void ZUUIQTEJudge::FinishFrozen(double now) {
    if (!hasResult_ && startTime_) {
        Resolve(QTEResult::Success_Green, now);
    }
}

// The result is stored before the callbacks run, so a listener already sees HasResult as true, and
// Resolve overwrites nothing if that listener sets up the next QTE.
void ZUUIQTEJudge::Resolve(QTEResult result, double now) {
    greenTutorial_.clear();
    frozen_ = false;
    hasResult_ = true;
    qteReceivedInput_ = result != QTEResult::Fail_TooLate;
    doneTime_ = now;
    if (onResult) {
        onResult(result);
    }
    if (onJudged) {
        onJudged(result);
    }
}

void ZUUIQTEJudge::Tick(double now) {
    // A negative timeout keeps the result on show until the next set-up.
    if (hasResult_ && doneTime_ && resultTimeout_ >= 0 && now - *doneTime_ > resultTimeout_) {
        shown_ = false;
    }
    // After a too-late result, timed out or tapped, the needle sweeps on until the widget hides;
    // any other result stops it where the player tapped.
    if (!startTime_ || !shown_ || qteReceivedInput_) {
        return;
    }
    const float t = TimingTime(now);
    const float span = duration_ - introDelay_;
    const float freeze = FreezePoint();
    float fraction = 1;
    bool timeUp = false;
    if (frozen_) {
        fraction = freeze; // held for the tutorial: it never times out
    } else if (span > 0) {
        const float c = t / span;
        // On the rotary meter the sweep is longer than the scale by the width of yellow. With
        // yellow 40..100, d is 1.6 * c: the needle reaches the end at c = 0.625, turns, and is
        // back at 0.4, the start of yellow, when time runs out.
        const float d = c * (1 + (meter_.yellowPctRange.y - meter_.yellowPctRange.x) / 100);
        fraction = Engine::Mathf::Clamp01(d <= 1 ? d : 2 - d);
        timeUp = c >= 1;
    } else {
        // No positive timing span: the QTE still ends, once its duration has passed.
        timeUp = float(now - *startTime_) >= duration_;
    }
    // Comparing with last frame's position catches the crossing even when a long frame jumps past
    // the freeze point; the needle is then set back onto it and a timeout in that same frame is
    // cancelled.
    if (!greenTutorial_.empty() && !hasResult_ && lastPctDone_ < freeze && fraction >= freeze) {
        const std::string tutorial = std::move(greenTutorial_);
        greenTutorial_.clear();
        frozen_ = true;
        fraction = freeze;
        timeUp = false;
        RaceTutorial::Current().StartTutorial(tutorial);
    }
    if (IsRotary()) {
        meter_.UpdateNeedlePosition(fraction);
    }
    if (timeUp && !hasResult_) {
        timedOut_ = true;
        Resolve(QTEResult::Fail_TooLate, now);
    }
    lastPctDone_ = fraction;
}

} // namespace ZUProto
