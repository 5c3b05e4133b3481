/*
 * Turns a list of buffs into one changed number. The two GetBoost functions build an Applies
 * filter from their arguments, Sum runs the list through it into four running totals, and the
 * caller then combines those totals with the base value in its own way. IsBoostPreviewActiveLose
 * needs no totals and stops at the first match. Nothing is kept between calls.
 */
#include "gear/parts/BuffEffects.h"

#include <cmath>

namespace BuffEffects {

// The switch is on the buff's own kind, so a combined kind answers for its parts but not for
// itself: an OffenseAndDefense buff counts when Offense or Defense is asked, not when
// OffenseAndDefense is.
bool IsBuffActive(const BuffData& buff, Effect asked) {
    switch (buff.Effect) {
    case Effect::GemDamageAndMoveEffectImprove:
        return asked == Effect::GemDamage || asked == Effect::MoveEffectImprove ||
               asked == Effect::MoveSubmissionDamage;
    case Effect::OffenseAndDefense:
        return asked == Effect::Offense || asked == Effect::Defense;
    case Effect::MoveActiveEffectImprove:
    case Effect::MovePassiveEffectImprove:
    case Effect::StealthBaseDmg:
    case Effect::StunBaseDmg:
    case Effect::ExposeBaseDmg:
    case Effect::DodgeBaseDmg:
        return asked == Effect::MoveEffectImprove;
    default:
        return buff.Effect == asked;
    }
}

bool Applies::operator()(const BuffData& buff) const {
    return IsBuffActive(buff, asked) &&
           buff.IsActive(gem, gemMod, moveColor, moveType, secondly, ability, triggerScript);
}

void AddUp(Sums& sums, const BuffData& buff) {
    (buff.ParamType == BuffData::BuffParamType::Percent ? sums.percentUp : sums.absoluteUp) += buff.Value;
}

void AddDown(Sums& sums, const BuffData& buff, bool truncate) {
    // Percent amounts are fractions and are never truncated here: a cast would turn 0.25 into 0.
    // An absolute 12.9 becomes 12 when truncate is set.
    if (buff.ParamType == BuffData::BuffParamType::Percent) {
        sums.percentDown += buff.Value;
    } else {
        sums.absoluteDown += truncate ? float(static_cast<int>(buff.Value)) : buff.Value;
    }
}

// Debuffs count only for gem damage; their amounts are truncated.
Sums Sum(const Applies& applies, const std::vector<BuffData>* buffs) {
    Sums sums;
    if (!buffs) {
        return sums;
    }
    for (const BuffData& buff : *buffs) {
        if (!applies(buff)) {
            continue;
        }
        if (buff.Type == BuffData::BuffType::Buff) {
            AddUp(sums, buff);
        } else if (applies.asked == Effect::GemDamage) {
            AddDown(sums, buff, true);
        }
    }
    return sums;
}

float GetBoostEffectR15(Effect asked, const std::vector<BuffData>* buffs, float value, bool secondly,
                        GemType gem, GemModifier gemMod, GemType moveColor, int moveType) {
    if (!buffs || buffs->empty()) {
        return value;
    }
    const Sums s = Sum({asked, secondly, gem, gemMod, moveColor, moveType}, buffs);
    // Percentages are added before they multiply, so two buffs of 0.1 give 1.2, not 1.21. With
    // value 100, percents 0.2 up and 0.05 down, and amounts 10 up and 3 down, the result is 115 +
    // 7 = 122.
    const float factor = (s.percentUp + 1.0f) - s.percentDown;
    const float scaled = factor * value;
    return scaled + (s.absoluteUp - s.absoluteDown);
}

float GetBoostPreviewEffectR15(Effect asked, const std::vector<BuffData>* buffs, float value, bool secondly,
                               float* defence, GemType gem, GemModifier gemMod, GemType moveColor,
                               int moveType) {
    // Sum turns a null list into zero totals, so the value is still rounded up here, while
    // GetBoostEffectR15 hands it back unchanged.
    const Sums s = Sum({asked, secondly, gem, gemMod, moveColor, moveType}, buffs);
    if (defence) {
        *defence = s.percentDown;
    }
    // Debuffs stay out of this figure. A value of 50 with 0.25 and 3 up gives 62.5 + 3 = 65.5,
    // shown as 66.
    const float scaled = (s.percentUp + 1.0f) * value;
    return std::ceil(s.absoluteUp + scaled);
}

bool IsBoostPreviewActiveLose(const std::vector<BuffData>* buffs, bool secondly, GemType gem,
                              GemModifier gemMod, GemType moveColor, int moveType) {
    if (!buffs) {
        return false;
    }
    for (const BuffData& buff : *buffs) {
        if ((buff.Effect == Effect::GemDamage || buff.Effect == Effect::GemDamageAndMoveEffectImprove) &&
            buff.IsActive(gem, gemMod, moveColor, moveType, secondly)) {
            return true;
        }
    }
    return false;
}

} // namespace BuffEffects
