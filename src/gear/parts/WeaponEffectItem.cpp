/*
 * Answers text queries for one effect, from the ability when there is one and otherwise from the
 * buff. EnsureInstalled runs before a hook is read, and a hook still unset then gives an empty
 * text.
 */
#include "gear/parts/WeaponEffectItem.h"

#include <cmath>

#include "gear/GearModelHooks.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/WeaponItem.h"

std::string WeaponEffectItem::GetDescription() const {
    if (Ability) {
        GearModelHooks::EnsureInstalled();
        return GearModelHooks::AbilityDescription ? GearModelHooks::AbilityDescription(*Ability) : std::string();
    }
    return buffEffect ? buffEffect->Desc : std::string();
}

std::string WeaponEffectItem::GetPreviewDescription(const WeaponItem& part, float newLevel,
                                                    std::string_view colIncrease) const {
    if (Ability) {
        GearModelHooks::EnsureInstalled();
        // An ability is compared between whole levels, so a newLevel of 7.8 is previewed as 7,
        // while the buff below gets the fraction too.
        return GearModelHooks::AbilityPreviewDescription
                   ? GearModelHooks::AbilityPreviewDescription(*Ability, part.Level(),
                                                              static_cast<int>(std::floor(newLevel)), colIncrease)
                   : std::string();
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
