/*
 * Flattens a racer's stats into the plain struct its kart reads and wraps the script of each
 * active skill in a hook of its own.
 */
#include "modes/racing/racers/RacerKartStats.h"

#include <memory>

#include "roster/racers/RacingSkillsDataManager.h"
#include "roster/racers/RacingCharacterItem.h"
#include "modes/racing/skills/KartSkillScript.h"

ZUProto::RacerStats RacerKartStats(const RacingCharacterItem& racer) {
    ZUProto::RacerStats out;
    out.Power = racer.Power();
    out.Accel = racer.Acceleration();
    out.Jump = racer.Jump();
    out.Drift = racer.Drift();
    out.Control = racer.Control();
    out.BoostPoints = racer.BoostPoints();
    out.TurboSpeed = racer.TurboSpeed();
    out.TurboDuration = racer.TurboDuration();
    // A racer without internal stats keeps the recharge multiplier that RacerStats starts with.
    if (const auto* internal = racer.InternalStats()) {
        out.TurboRechargeMult = internal->TurboRechargeMult;
    }
    for (const RacingSkillsData* skill : racer.GetActiveSkills()) {
        // A skill without a script adds no hook, so Skills can be shorter than the active list.
        if (auto script = skill->SharedScript()) {
            out.Skills.push_back({std::make_shared<KartSkillScript>(std::move(script))});
        }
    }
    return out;
}
