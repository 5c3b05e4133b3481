#include "gear/parts/WeaponEffectItem.h"

#include <cmath>

#include "battle/abilities/AbilityItem.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/WeaponItem.h"

std::string WeaponEffectItem::GetDescription() const {
    if (Ability) {
        return Ability->GetParsedDescription(nullptr).value_or(std::string());
    }
    return buffEffect ? buffEffect->Desc : std::string();
}

std::string WeaponEffectItem::GetPreviewDescription(const WeaponItem& part, float newLevel,
                                                    std::string_view colIncrease) const {
    if (Ability) {
        return Ability
            ->GetParsedPreviewDescription(part.Level(), static_cast<int>(std::floor(newLevel)), colIncrease)
            .value_or(std::string());
    }
    if (buffEffect) {
        return buffEffect->GetPreviewDescription(part, newLevel, colIncrease, buffEffectID);
    }
    return {};
}

void WeaponEffectItem::UpdateWeaponEffect(const WeaponItem&) {
    Ability.reset();
    buffEffect.reset();
}
