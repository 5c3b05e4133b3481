/*
 * Builds a kart's stat block from the racer's numbers, the track's stat threshold and the settings
 * table, then folds the bonuses of the racer's skills into three totals.
 */
#include "modes/racing/kart/CarStats.h"

#include <algorithm>

#include "engine/util/Math.h"

namespace ZUProto {

CarStats CarStats::Calculate(const RacerStats& racer, float t, const RacingGameSettingsData::Values& table,
                             bool tutorialRace) {
    const Engine::Vector2 range = table.QTEStatDiffRange;
    // With a range of -10 to 10 and t at 100, a stat of 125 gives 10 and one of 96 gives -4.
    auto diff = [&](float stat) { return Engine::Mathf::Clamp(stat - t, range.x, range.y); };
    CarStats s;
    s.Jump = racer.Jump;
    s.JumpDiff = diff(racer.Jump);
    s.Drift = racer.Drift;
    s.DriftDiff = diff(racer.Drift);
    s.Control = racer.Control;
    s.ControlDiff = diff(racer.Control);
    // Power and Accel above the cap add nothing: with t at 100 and a threshold of 50, 180 is
    // evaluated as 150.
    const float cap = t + table.MaxSpeedAboveStatThreshold;
    s.TopSpeed = table.TopSpeedFormula.Evaluate(std::min(racer.Power, cap));
    s.Acceleration = table.AccelerationFormula.Evaluate(std::min(racer.Accel, cap));
    if (tutorialRace) {
        s.TopSpeed *= 1 + table.TutorialSpeedMod;
        s.Acceleration *= 1 + table.TutorialSpeedMod;
    }
    s.BoostPoints = racer.BoostPoints;
    s.TurboSpeedBoost = racer.TurboSpeed;
    s.TurboDuration = racer.TurboDuration;
    s.TurboRechargeMult = racer.TurboRechargeMult;
    float steer = 0, knockback = 0, radius = 0;
    for (const ActiveSkill& skill : racer.Skills) {
        if (!skill.Script) {
            continue;
        }
        s.ActiveSkillScripts.push_back(skill);
        steer += skill.Script->SteerSpeedBonus();
        knockback += skill.Script->KnockbackReductionPercent();
        radius += skill.Script->CoinPickupRadius();
    }
    s.SteerSpeedMult = 1 + steer;
    // Reductions add up across skills, so 0.6 and 0.5 would give -0.1; the floor keeps the
    // multiplier at 0.
    s.KnockbackMult = std::max(0.0f, 1 - knockback);
    s.CoinPickupRadius = radius;
    return s;
}

} // namespace ZUProto
