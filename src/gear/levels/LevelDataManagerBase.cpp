/*
 * Turns the per-level steps of a table into running XP totals and answers level, cost and progress
 * questions from them. Build fills two parallel lists, totals and cost ratios, under the default
 * pattern; lookups go through XPList and ModifierList, which fall back to that pattern. The other
 * methods rest on GetXPToReachLevel and GetLevelAtXP, so the offset between level and list index
 * has to agree in both. LevelCaps holds the separate rule that bounds a level by rank, grace cap
 * and table.
 */
#include "gear/levels/LevelDataManagerBase.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "gear/levels/XPTableDataManager.h"
#include "core/data/MiscParams.h"
#include "gear/GearPlayerHooks.h"

namespace LevelCaps {

int TableMaximum() {
    return XPTableDataManager::GetLevelCeiling();
}

int Base(bool isBot) {
    if (!isBot) {
        if (const std::optional<int> rank = GearPlayerHooks::RankLevel()) {
            return *rank;
        }
    }
    return TableMaximum();
}

int LowerBound() {
    return MiscParams::GantrekLevelGraceProgressionCap();
}

// The upper bound wins over the lower one: base 40, lower 50, upper 45 gives max 50, then min 45.
int Cap(int base, int lower, int upper) {
    return std::min(upper, std::max(lower, base));
}

} // namespace LevelCaps

// Steps of 100, 200 and 300 give totals 100, 300 and 600. Element 0 is the XP at which level 2
// begins, while modifier 0 belongs to level 1.
void LevelCurves::Build(const std::vector<Step>& steps) {
    _XPToReachLevel.clear();
    _XPModifier.clear();
    std::vector<int>& totals = _XPToReachLevel[kDefault];
    std::vector<float>& modifiers = _XPModifier[kDefault];
    long long sum = 0;
    for (const Step& step : steps) {
        // Summed as long long so that the addition cannot overflow before it is limited.
        sum = std::min<long long>(sum + step.xpToNextLevel, INT_MAX);
        totals.push_back(static_cast<int>(sum));
        modifiers.push_back(step.ratio);
    }
}

// Null when nothing is built or after ClearXP; readers then see 0 XP for every level, and level 1.
const std::vector<int>* LevelCurves::XPList(std::string_view pattern) const {
    auto it = _XPToReachLevel.find(pattern);
    if (it == _XPToReachLevel.end()) {
        it = _XPToReachLevel.find(std::string_view(kDefault));
    }
    return it == _XPToReachLevel.end() ? nullptr : &it->second;
}

const std::vector<float>* LevelCurves::ModifierList(std::string_view pattern) const {
    auto it = _XPModifier.find(pattern);
    if (it == _XPModifier.end()) {
        it = _XPModifier.find(std::string_view(kDefault));
    }
    return it == _XPModifier.end() ? nullptr : &it->second;
}

int LevelCurves::GetXPToReachLevel(int level, std::string_view pattern) const {
    const std::vector<int>* list = XPList(pattern);
    if (level < 2 || !list || list->empty()) {
        return 0;
    }
    // Level 2 reads element 0. Levels past the end repeat the last total: with three rows, level 9
    // reads the same 600 as level 4.
    const int index = std::clamp(level - 2, 0, static_cast<int>(list->size()) - 1);
    return (*list)[static_cast<std::size_t>(index)];
}

// A total that is exactly met counts as reached: with totals 100, 300 and 600, 299 XP is level 2
// and 300 XP is level 3. The highest answer is one more than the number of rows.
int LevelCurves::GetLevelAtXP(int xp, std::string_view pattern) const {
    const std::vector<int>* list = XPList(pattern);
    int level = 1;
    if (list) {
        for (int total : *list) {
            if (total > xp) {
                break;
            }
            ++level;
        }
    }
    return level;
}

int LevelCurves::GetLevel(int levelCap, int xp, std::string_view pattern) const {
    if (xp < 0) {
        return 1;
    }
    if (levelCap < 2) {
        return levelCap;
    }
    // Totals repeat past the last row, so XP at or above the last total runs through to levelCap.
    for (int level = 1; level < levelCap; ++level) {
        if (GetXPToReachLevel(level + 1, pattern) > xp) {
            return level;
        }
    }
    return levelCap;
}

int LevelCurves::CalcLevelUpXPCost(int currentXP, int toLevel, std::string_view pattern) const {
    return std::max(0, GetXPToReachLevel(toLevel, pattern) - currentXP);
}

int LevelCurves::CalcCostForXP(int currentXP, int xpInCurrency, std::string_view xp_pattern,
                               std::string_view mod_pattern) const {
    if (xpInCurrency < 1) {
        return 0;
    }
    const std::vector<float>* modifiers = ModifierList(mod_pattern);
    if (!modifiers) {
        return 0;
    }
    // Widened because the sum of two ints may exceed an int.
    const long long end = static_cast<long long>(currentXP) + xpInCurrency;
    int level = GetLevelAtXP(currentXP, xp_pattern);
    long long at = currentXP;
    float sum = 0;
    while (at < end && static_cast<int>(modifiers->size()) >= level) {
        const long long stop = std::min<long long>(end, GetXPToReachLevel(level + 1, xp_pattern));
        // Past the curve's end the stop does not move: that XP costs nothing.
        if (stop > at) {
            sum += (*modifiers)[static_cast<std::size_t>(level - 1)] * static_cast<float>(stop - at);
            at = stop;
        }
        // Rises even when nothing was charged, which is what ends the loop past the last total.
        ++level;
    }
    // Rounded up once, on the whole sum; rounding per level would charge more.
    return static_cast<int>(std::ceil(sum));
}

// With totals 100 and 300, 150 XP is level 2 and fills (150 - 100) / (300 - 100) = 0.25.
float LevelCurves::GetFillRatio(int currentXp, std::string_view pattern) const {
    const int level = GetLevelAtXP(currentXp, pattern);
    const int from = GetXPToReachLevel(level, pattern);
    const int to = GetXPToReachLevel(level + 1, pattern);
    // Past the last row the level has no width: it reads as full rather than as a division by 0.
    if (to == from) {
        return 1.0f;
    }
    return static_cast<float>(currentXp - from) / static_cast<float>(to - from);
}

XPLevelData LevelCurves::GetLevelData(int levelCap, int xp, int currentLevel,
                                      std::string_view pattern) const {
    // The lambda borrows this and pattern, which is fine because Make calls it only before
    // returning.
    return XPLevelData::Make(levelCap, xp, currentLevel,
                             [this, pattern](int level) { return GetXPToReachLevel(level, pattern); });
}
