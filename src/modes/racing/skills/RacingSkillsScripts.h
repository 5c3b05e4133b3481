// The racing skill scripts. Each answers the bonus its row's value 0 gives or acts on one race
// notice; the registry makes them by name.
#pragma once
#include "modes/racing/skills/RacingSkillScriptBase.h"

namespace RacingSkillsScripts {

class BoostLength : public RacingSkillScriptBase {
public:
    float TurboLengthBonus() const override { return Value(0); }
    // The notice only shows the callout; the longer turbo comes from the bonus above.
    void OnTurboBoost(RacingSkillKart& kart) override { ShowUICallout(kart); }
};

// Shares its notice with BoostPadSpeed, so a pad hit passed to both skills asks for two callouts.
class BoostPadLength : public RacingSkillScriptBase {
public:
    float TurboPadLengthBonus() const override { return Value(0); }
    void OnHitTurboPad(RacingSkillKart& kart) override { ShowUICallout(kart); }
};

class BoostPadSpeed : public RacingSkillScriptBase {
public:
    float TurboPadSpeedBonus() const override { return Value(0); }
    void OnHitTurboPad(RacingSkillKart& kart) override { ShowUICallout(kart); }
};

class BoostSpeed : public RacingSkillScriptBase {
public:
    // Read from the row on each call, so it is 0 while no row is set.
    float TurboSpeedBonus() const override { return Value(0); }
    void OnTurboBoost(RacingSkillKart& kart) override { ShowUICallout(kart); }
};

// Handles no notice, so this skill works without ever showing a callout.
class CoinPickup : public RacingSkillScriptBase {
public:
    float CoinPickupRadius() const override { return Value(0); }
};

class DriftQTE : public RacingSkillScriptBase {
public:
    float DriftQTEBonus() const override { return Value(0); }
    // Shown when the drift QTE starts, before its result is known, so it appears even if the
    // player then misses.
    void OnDriftQTEStarted(RacingSkillKart& kart) override { ShowUICallout(kart); }
};

class JumpQTE : public RacingSkillScriptBase {
public:
    float JumpQTEBonus() const override { return Value(0); }
    // As with the drift skill, the callout comes at the start and says nothing about success.
    void OnJumpQTEStarted(RacingSkillKart& kart) override { ShowUICallout(kart); }
};

// A passive bonus without a callout.
class KnockbackReduction : public RacingSkillScriptBase {
public:
    float KnockbackReductionPercent() const override { return Value(0); }
};

class OilReduction : public RacingSkillScriptBase {
public:
    float OilSlowReduction() const override { return Value(0); }
    // Announces the skill on contact; the reduction itself is only answered through
    // OilSlowReduction.
    void OnHitOilSlick(RacingSkillKart& kart) override { ShowUICallout(kart); }
};

// A free turbo after value 0 green results in a row, value 1 seconds long.
class QTECombo : public RacingSkillScriptBase {
public:
    class QTEComboState : public SkillStateBase {
    public:
        // Greens since the last miss or the last turbo awarded. With value 0 at 3 it goes 0, 1, 2
        // and returns to 0 on the third green.
        int ComboCount = 0;
    };
    // The type made here must stay the one OnQTEExecuted casts to, or the combo never counts.
    std::unique_ptr<SkillStateBase> CreateState() const override { return std::make_unique<QTEComboState>(); }
    void OnQTEExecuted(RacingSkillKart& kart, SkillStateBase* state, QTEResult result) override;
};

// A chance (value 0) of value 1 extra turbo charge from a charge pickup.
class SlimeFill : public RacingSkillScriptBase {
public:
    // Each pickup rolls afresh, so this skill needs no state.
    void OnHitSlimePickup(RacingSkillKart& kart) override;
};

class StartBonus : public RacingSkillScriptBase {
public:
    // Answered whatever the start result was; only the callout below checks for green.
    float PerfectStartLineBonus() const override { return Value(0); }
    void OnRaceStart(RacingSkillKart& kart, QTEResult startResult) override {
        if (startResult == QTEResult::Success_Green) {
            ShowUICallout(kart);
        }
    }
};

// Passive like CoinPickup: one bonus and no callout.
class SteerSpeed : public RacingSkillScriptBase {
public:
    float SteerSpeedBonus() const override { return Value(0); }
};

} // namespace RacingSkillsScripts
