// A skill script seen from the kart: it carries the kart's hooks and bonus questions to the script,
// with the kart's own state object for that script, and lets the script act on the kart through the
// script's kart interface. One is made per kart and skill, so the per-kart state is never shared.
#pragma once
#include <memory>

#include "modes/racing/kart/CarStats.h"
#include "modes/racing/skills/RacingSkillScriptBase.h"

class KartSkillScript : public ZUProto::IKartSkill {
public:
    explicit KartSkillScript(std::shared_ptr<RacingSkillScriptBase> script);

    const RacingSkillScriptBase& Script() const { return *script_; }
    RacingSkillScriptBase::SkillStateBase* State() const { return state_.get(); }

    void OnRaceStart(ZUProto::RacingGameVehicle& kart, QTEResult result) override;
    void OnDriftQTEStarted(ZUProto::RacingGameVehicle& kart) override;
    void OnJumpQTEStarted(ZUProto::RacingGameVehicle& kart) override;
    void OnQTEExecuted(ZUProto::RacingGameVehicle& kart, QTEResult result) override;
    void OnTurboBoost(ZUProto::RacingGameVehicle& kart) override;
    void OnHitTurboPad(ZUProto::RacingGameVehicle& kart) override;
    void OnHitOilSlick(ZUProto::RacingGameVehicle& kart) override;
    void OnHitSlimePickup(ZUProto::RacingGameVehicle& kart) override;
    float PerfectStartLineBonus() const override { return script_->PerfectStartLineBonus(); }
    float DriftQTEBonus() const override { return script_->DriftQTEBonus(); }
    float JumpQTEBonus() const override { return script_->JumpQTEBonus(); }
    float TurboSpeedBonus() const override { return script_->TurboSpeedBonus(); }
    float TurboLengthBonus() const override { return script_->TurboLengthBonus(); }
    float TurboPadSpeedBonus() const override { return script_->TurboPadSpeedBonus(); }
    float TurboPadLengthBonus() const override { return script_->TurboPadLengthBonus(); }
    float OilSlowReduction() const override { return script_->OilSlowReduction(); }
    float SteerSpeedBonus() const override { return script_->SteerSpeedBonus(); }
    float KnockbackReductionPercent() const override { return script_->KnockbackReductionPercent(); }
    float CoinPickupRadius() const override { return script_->CoinPickupRadius(); }

private:
    std::shared_ptr<RacingSkillScriptBase> script_;
    std::unique_ptr<RacingSkillScriptBase::SkillStateBase> state_;
};
