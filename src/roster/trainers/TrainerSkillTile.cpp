/*
 * Writes a tier's power and its joined buff descriptions into whichever of the two labels are
 * bound.
 */
#include "roster/trainers/TrainerSkillTile.h"

#include "engine/ui/Text.h"

void TrainerSkillTileController::Populate(const TrainerBuffs* tier) {
    if (!tier) {
        return;
    }
    if (textTalentScore) {
        textTalentScore->SetText(std::to_string(tier->Talent));
    }
    std::string desc;
    for (const BuffData& buff : tier->Buffs) {
        // The break goes before a description once text exists, so none trails.
        desc += (desc.empty() ? "" : "\n") + buff.Desc;
    }
    if (textDesc) {
        textDesc->SetText(desc);
    }
}
