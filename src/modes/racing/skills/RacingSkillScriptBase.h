// The base of the racing skill scripts. One script object serves every kart that has its skill:
// whatever a script must remember for one kart lives in the state object the kart keeps beside it
// (CreateState). The bonuses answer 0 and the notices do nothing unless a script says otherwise.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "modes/racing/race/RacingGame.h"

namespace Engine {
class RandomStream;
}

class RacingSkillsData;

// What a skill script may ask of the kart it acts on. The kart implements it.
class RacingSkillKart {
public:
    virtual ~RacingSkillKart() = default;
    // The player drives this kart.
    virtual bool IsUserControlledKart() const = 0;
    // A turbo as if fired from the button (fromPad false) or a pad, of that base length in seconds;
    // it spends no turbo charge.
    virtual void ApplyTurboEffect(float baseDuration, bool fromPad) = 0;
    // Adds to the kart's turbo charge, capped at the settings' maximum.
    virtual void AddSpecialTurboChargeAmount(float amount) = 0;
    // The kart's own rules stream, for the chances a script rolls.
    virtual Engine::RandomStream& RulesRandom() = 0;
};

class RacingSkillScriptBase {
public:
    using QTEResult = ZUProto::RacingGame::QTEResult;

    // Per-kart state of a script; the base holds nothing.
    class SkillStateBase {
    public:
        virtual ~SkillStateBase() = default;
    };

    virtual ~RacingSkillScriptBase() = default;

    // The row this script belongs to.
    const RacingSkillsData* Data = nullptr;
    void Init(const RacingSkillsData& row) { Data = &row; }

    virtual std::unique_ptr<SkillStateBase> CreateState() const { return nullptr; }

    virtual float SteerSpeedBonus() const { return 0; }
    virtual float KnockbackReductionPercent() const { return 0; }
    virtual float DriftQTEBonus() const { return 0; }
    virtual float JumpQTEBonus() const { return 0; }
    virtual float TurboSpeedBonus() const { return 0; }
    virtual float TurboLengthBonus() const { return 0; }
    virtual float TurboPadSpeedBonus() const { return 0; }
    virtual float TurboPadLengthBonus() const { return 0; }
    virtual float OilSlowReduction() const { return 0; }
    virtual float CoinPickupRadius() const { return 0; }
    virtual float PerfectStartLineBonus() const { return 0; }

    virtual void OnDriftQTEStarted(RacingSkillKart& kart) { (void)kart; }
    virtual void OnJumpQTEStarted(RacingSkillKart& kart) { (void)kart; }
    virtual void OnQTEExecuted(RacingSkillKart& kart, SkillStateBase* state, QTEResult result) {
        (void)kart, (void)state, (void)result;
    }
    virtual void OnTurboBoost(RacingSkillKart& kart) { (void)kart; }
    virtual void OnHitTurboPad(RacingSkillKart& kart) { (void)kart; }
    virtual void OnHitOilSlick(RacingSkillKart& kart) { (void)kart; }
    virtual void OnHitSlimePickup(RacingSkillKart& kart) { (void)kart; }
    virtual void OnRaceStart(RacingSkillKart& kart, QTEResult startResult) { (void)kart, (void)startResult; }

    // Pops the skill up on the race HUD when the player's kart uses it outside the home screen's
    // background race.
    void ShowUICallout(const RacingSkillKart& kart) const;
    // Where the HUD's skill notices listen; empty until a HUD is up.
    static std::function<void(const RacingSkillsData&)>& SkillTriggered();

protected:
    // Value i of the row; 0 without a row or past its values.
    float Value(int index) const;
};

// The script classes the build holds, by their full name ("RacingSkillsScripts." and the class).
class RacingSkillScriptRegistry {
public:
    // A new script of that class name, or null when the build holds none.
    static std::shared_ptr<RacingSkillScriptBase> Create(const std::string& fullName);
    // The number of script classes registered.
    static int Count();
};
