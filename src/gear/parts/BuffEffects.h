// The sums of buffs on a value: which buffs count for an asked effect and what they make of it.
// Plain arithmetic over buff lists, shared by the boost controller, the ability texts and the
// character's persistent stats.
#pragma once
#include <string_view>
#include <vector>

#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "gear/parts/BuffData.h"

class AbilityItem;

namespace BuffEffects {

using Effect = BuffData::BuffEffectType;

// Whether a buff of that kind counts for the asked kind.
bool IsBuffActive(const BuffData& buff, Effect asked);

// Percent and absolute amounts of the buffs and of the debuffs that apply.
struct Sums {
    float percentUp = 0, absoluteUp = 0, percentDown = 0, absoluteDown = 0;
};

// Whether a buff counts for an asked effect on a move or gem.
struct Applies {
    Effect asked;
    bool secondly;
    GemType gem;
    GemModifier gemMod;
    GemType moveColor;
    int moveType;
    const AbilityItem* ability = nullptr;
    std::string_view triggerScript = {};

    bool operator()(const BuffData& buff) const;
};

void AddUp(Sums& sums, const BuffData& buff);
void AddDown(Sums& sums, const BuffData& buff, bool truncate);

// ((P+ + 1) - P-) x value + (A+ - A-), in single precision and in that order, over the applying
// buffs; debuffs count only for gem damage (their amounts truncated). No buffs leave the value as
// it is.
float GetBoostEffectR15(Effect asked, const std::vector<BuffData>* buffs, float value, bool secondly = false,
                        GemType gem = GemType::None, GemModifier gemMod = GemModifier::None,
                        GemType moveColor = GemType::None, int moveType = 0);
// The preview: ceil(A+ + (P+ + 1) x value); the gem-damage percent debuffs go to *defence.
float GetBoostPreviewEffectR15(Effect asked, const std::vector<BuffData>* buffs, float value,
                               bool secondly = false, float* defence = nullptr, GemType gem = GemType::None,
                               GemModifier gemMod = GemModifier::None, GemType moveColor = GemType::None,
                               int moveType = 0);
// Whether a gem-damage buff or debuff applies.
bool IsBoostPreviewActiveLose(const std::vector<BuffData>* buffs, bool secondly, GemType gem,
                              GemModifier gemMod, GemType moveColor, int moveType);

} // namespace BuffEffects
