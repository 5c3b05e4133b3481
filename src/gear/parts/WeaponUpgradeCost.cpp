/*
 * Works out what merging parts is worth: ConsumedXp gives the XP to add, LevelReached and Cost
 * take that amount as addedXp. Sums are made in 64 bits and cut to the int range before they are
 * returned as int. The functions keep no state and change no part; rows, curves and ratios come
 * from the parts and the level table.
 */
#include "gear/parts/WeaponUpgradeCost.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/MiscParams.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponLevelDataManager.h"

namespace WeaponUpgradeCost {

int ConsumedXp(const WeaponItem& consumed, const WeaponItem& target) {
    long long xp = consumed.Weapon ? consumed.Weapon->XpValue : 0;
    if (!FeatureGateManager::IsFeatureActive(FeatureGate::weapon_ignore_consumed_part_xp)) {
        xp += consumed.Xp;
    }
    // The multiplier covers the part's own XP as well as the row's value. With XpValue 100, own XP
    // 50 counted and a multiplier of 1.5, a duplicate gives 225.
    if (consumed.Weapon && target.Weapon && consumed.Weapon->ID() == target.Weapon->ID()) {
        xp = static_cast<long long>(static_cast<float>(xp) * MiscParams::DuplicateWeaponXPMultiplier());
    }
    return static_cast<int>(std::clamp<long long>(xp, 0, 2147483647));
}

int ConsumedXp(const std::vector<const WeaponItem*>& consumed, const WeaponItem& target) {
    long long sum = 0;
    for (const WeaponItem* part : consumed) {
        // Parts are compared by UniqueID and not by address, so another object for the target's
        // own part is left out too.
        if (part && part->UniqueID != target.UniqueID) {
            sum += ConsumedXp(*part, target);
        }
    }
    // Only an upper limit is needed, since each term was already clamped to 0 or more.
    return static_cast<int>(std::min<long long>(sum, 2147483647));
}

int LevelReached(const WeaponItem& target, int addedXp) {
    const long long total = std::min<long long>(static_cast<long long>(target.Xp) + addedXp, 2147483647);
    const int level = WeaponLevelDataManager::Instance().GetLevelAtXP(static_cast<int>(total));
    // The table may know levels beyond this part's limit: level 12 from the table with a MaxLevel
    // of 10 gives 10.
    return target.Weapon ? std::min(level, target.Weapon->MaxLevel) : level;
}

int CostPerXP(int level) {
    const WeaponLevelData* row = WeaponLevelDataManager::Instance().GetData(std::to_string(level), true);
    // A ratio of 2.5 gives 2 and 3.5 gives 4. The -1 stands for a missing row and leads into the
    // error branch below, which also keeps values too large for an int away from the cast.
    const float rounded = row ? std::nearbyint(row->SCPerXPRatio) : -1.0f;
    // A row without a ratio reads the largest float: no price to charge by.
    if (rounded < 0.0f || rounded >= 2147483647.0f) {
        Engine::Debug::LogError("DATA ERROR -- db_WeaponLevels row " + std::to_string(level) +
                                " gives no currency per XP point; its XP is priced at 0");
        return 0;
    }
    return static_cast<int>(rounded);
}

long long Cost(int fromXp, int addedXp) {
    return WeaponLevelDataManager::Instance().CalcCostForXP(fromXp, addedXp);
}

long long Cost(const WeaponItem& target, int addedXp) {
    // Without a row there are no curves to pass, so the price comes from the form that takes none.
    if (!target.Weapon) {
        return Cost(target.Xp, addedXp);
    }
    return WeaponLevelDataManager::Instance().CalcCostForXP(target.Xp, addedXp, target.Weapon->XpCurve,
                                                            target.Weapon->ModifierCurve);
}

} // namespace WeaponUpgradeCost
