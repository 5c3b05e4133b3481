// A kart's stat block and what it is built from. The racer's driving numbers come in as a plain
// block (RacerStats) so that whatever holds a racer can fill it; the racing skills reach the kart
// through the small hook interface IKartSkill.
#pragma once
#include <memory>
#include <vector>

#include "modes/racing/data/RacingGameSettingsData.h"
#include "modes/racing/race/RacingGame.h"

namespace ZUProto {

class RacingGameVehicle;

// A racing skill as the kart sees it: hooks it calls at the race's moments, and the bonuses it
// reads. Every hook and bonus defaults to nothing.
class IKartSkill {
public:
    using QTEResult = RacingGame::QTEResult;
    virtual ~IKartSkill() = default;
    virtual void OnRaceStart(RacingGameVehicle& kart, QTEResult result) { (void)kart, (void)result; }
    virtual void OnDriftQTEStarted(RacingGameVehicle& kart) { (void)kart; }
    virtual void OnJumpQTEStarted(RacingGameVehicle& kart) { (void)kart; }
    virtual void OnQTEExecuted(RacingGameVehicle& kart, QTEResult result) { (void)kart, (void)result; }
    virtual void OnTurboBoost(RacingGameVehicle& kart) { (void)kart; }
    virtual void OnHitTurboPad(RacingGameVehicle& kart) { (void)kart; }
    virtual void OnHitOilSlick(RacingGameVehicle& kart) { (void)kart; }
    virtual void OnHitSlimePickup(RacingGameVehicle& kart) { (void)kart; }
    virtual float PerfectStartLineBonus() const { return 0; }
    virtual float DriftQTEBonus() const { return 0; }
    virtual float JumpQTEBonus() const { return 0; }
    virtual float TurboSpeedBonus() const { return 0; }
    virtual float TurboLengthBonus() const { return 0; }
    virtual float TurboPadSpeedBonus() const { return 0; }
    virtual float TurboPadLengthBonus() const { return 0; }
    virtual float OilSlowReduction() const { return 0; }
    virtual float SteerSpeedBonus() const { return 0; }
    virtual float KnockbackReductionPercent() const { return 0; }
    virtual float CoinPickupRadius() const { return 0; }
};

// One active skill of the racer; the skill object holds its own per-kart state.
struct ActiveSkill {
    std::shared_ptr<IKartSkill> Script;
};

// The racer's driving numbers, as a racer's stats map into them.
struct RacerStats {
    float Power = 0;
    float Accel = 0;
    float Jump = 0;
    float Drift = 0;
    float Control = 0;
    int BoostPoints = 0;
    float TurboSpeed = 0;
    float TurboDuration = 0;
    float TurboRechargeMult = 1;
    std::vector<ActiveSkill> Skills;
};

struct CarStats {
    float Acceleration = 0;
    float Jump = 0;
    float JumpDiff = 0;
    float Drift = 0;
    float DriftDiff = 0;
    float Control = 0;
    float ControlDiff = 0;
    float TopSpeed = 0;
    int BoostPoints = 0;
    float TurboSpeedBoost = 0;
    float TurboDuration = 0;
    float TurboRechargeMult = 1;
    std::vector<ActiveSkill> ActiveSkillScripts;
    float SteerSpeedMult = 1;
    float KnockbackMult = 1;
    float CoinPickupRadius = 0;

    // The block for a racer on a track of stat threshold t; the tutorial race speeds both speeds
    // up by "TutorialSpeedMod".
    static CarStats Calculate(const RacerStats& racer, float t, const RacingGameSettingsData::Values& table,
                              bool tutorialRace);
};

} // namespace ZUProto
