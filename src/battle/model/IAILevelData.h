// What the battle model reads of a fighter's computer-opponent level. The rows themselves are the
// classic board's table; it fills PlayerState::AILevelDataLookup with its lookup.
#pragma once
#include "core/data/GemModifier.h"

class IAILevelData {
public:
    virtual ~IAILevelData() = default;
    virtual int GetLookaheadLevel() const = 0;
    virtual float GetTagHPThresholdPercent_Self() const = 0;
    virtual float GetTagHPThresholdPercent_Partner() const = 0;
    virtual int GetFiveMatchPriority() const = 0;
    virtual float GetHighestDamageChancePercent() const = 0;
    // 0 for a modifier without an entry.
    virtual int GetGemModifierPriority_AffectsSelf(GemModifier modifier) const = 0;
    virtual int GetGemModifierPriority_AffectsOpponent(GemModifier modifier) const = 0;
};
