// The generic level table: rows give the XP from one level to the next and the currency charged
// per XP point within it; the table turns them into the running XP totals, levels, costs, caps and
// snapshots. Only the "default" pattern is ever built; any other pattern name reads "default".
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gear/levels/XPLevelData.h"
#include "core/data/DataManager.h"

// The level-cap rule shared by every level table: the player's rank level (the ceiling of the
// first XP table for a bot, or before the player's data has loaded) kept within the grace cap and
// the upper bound. The upper bound comes last, so a cap never passes what the row or the curve
// allows, even when the grace cap is higher.
namespace LevelCaps {
// The first XP table's length, or 150 without one.
int TableMaximum();
// The base of a cap: the player's rank level, or the table maximum for a bot or without a rank.
int Base(bool isBot);
// MiscParams "GantrekLevelGraceProgressionCap".
int LowerBound();
int Cap(int base, int lower, int upper);
} // namespace LevelCaps

// The curves of a generic level table, kept apart from its row type.
class LevelCurves {
public:
    struct Step {
        int xpToNextLevel = 0;
        float ratio = 0;
    };
    static constexpr const char* kDefault = "default";

    // Builds the "default" curves from the steps in level order; running totals saturate at the
    // largest int.
    void Build(const std::vector<Step>& steps);
    void ClearXP() { _XPToReachLevel.clear(); }

    int GetXPToReachLevel(int level, std::string_view pattern) const;
    int GetLevelAtXP(int xp, std::string_view pattern) const;
    int GetLevel(int levelCap, int xp, std::string_view pattern) const;
    int CalcLevelUpXPCost(int currentXP, int toLevel, std::string_view pattern) const;
    int CalcCostForXP(int currentXP, int xpInCurrency, std::string_view xp_pattern,
                      std::string_view mod_pattern) const;
    float GetFillRatio(int currentXp, std::string_view pattern) const;
    XPLevelData GetLevelData(int levelCap, int xp, int currentLevel, std::string_view pattern) const;

    const std::vector<int>* XPList(std::string_view pattern) const;
    const std::vector<float>* ModifierList(std::string_view pattern) const;

private:
    std::map<std::string, std::vector<int>, std::less<>> _XPToReachLevel;
    std::map<std::string, std::vector<float>, std::less<>> _XPModifier;
};

// U gives Level(), XPToNextLevel and SCPerXPRatio.
template <class T, class U> class LevelDataManagerBase : public OrvCore::DataManager<T, U> {
public:
    int GetXPToReachLevel(int level, std::string_view pattern = LevelCurves::kDefault) const {
        return curves_.GetXPToReachLevel(level, pattern);
    }
    int GetLevelAtXP(int xp, std::string_view pattern = LevelCurves::kDefault) const {
        return curves_.GetLevelAtXP(xp, pattern);
    }
    int GetLevel(int levelCap, int xp, std::string_view pattern = LevelCurves::kDefault) const {
        return curves_.GetLevel(levelCap, xp, pattern);
    }
    // The level cap of a levelled thing whose own maximum is maxLevel.
    int GetLevelCap(bool isBot, int maxLevel) const {
        const int upper = std::min({LevelCaps::TableMaximum(), maxLevel, this->GetDataCount()});
        return LevelCaps::Cap(LevelCaps::Base(isBot), LevelCaps::LowerBound(), upper);
    }
    int CalcLevelUpXPCost(int currentXP, int toLevel,
                          std::string_view pattern = LevelCurves::kDefault) const {
        return curves_.CalcLevelUpXPCost(currentXP, toLevel, pattern);
    }
    int CalcCostForXP(int currentXP, int xpInCurrency, std::string_view xp_pattern = LevelCurves::kDefault,
                      std::string_view mod_pattern = LevelCurves::kDefault) const {
        return curves_.CalcCostForXP(currentXP, xpInCurrency, xp_pattern, mod_pattern);
    }
    float GetFillRatio(int currentXp, std::string_view pattern = LevelCurves::kDefault) const {
        return curves_.GetFillRatio(currentXp, pattern);
    }
    XPLevelData GetLevelData(int levelCap, int xp, int currentLevel,
                             std::string_view pattern = LevelCurves::kDefault) const {
        return curves_.GetLevelData(levelCap, xp, currentLevel, pattern);
    }
    static int CompareLevel(const U* a, const U* b) {
        return a->Level() < b->Level() ? -1 : a->Level() > b->Level();
    }

    void Unload() override {
        OrvCore::DataManager<T, U>::Unload();
        curves_.ClearXP();
    }

    const LevelCurves& Curves() const { return curves_; }

protected:
    void PostLoad() override {
        OrvCore::DataManager<T, U>::PostLoad();
        auto& rows = this->DatabaseArray;
        std::stable_sort(rows.begin(), rows.end(),
                         [](const U* a, const U* b) { return a->Level() < b->Level(); });
        std::vector<LevelCurves::Step> steps;
        steps.reserve(rows.size());
        for (const U* row : rows) {
            steps.push_back({row->XPToNextLevel, row->SCPerXPRatio});
        }
        curves_.Build(steps);
    }

private:
    LevelCurves curves_;
};
