// The arithmetic of merging parts into a part: the XP each consumed part adds, the level it
// reaches and its price in the level-up currency. Both merge screens and the server price a merge
// the same way: each level's XP at that level's own currency per XP point.
#pragma once
#include <vector>

class WeaponItem;

namespace WeaponUpgradeCost {

// A consumed part's XP: its row's XpValue, plus its own XP unless the gate
// weapon_ignore_consumed_part_xp is on; for a copy of the target's row, times
// DuplicateWeaponXPMultiplier, cut toward zero.
int ConsumedXp(const WeaponItem& consumed, const WeaponItem& target);
// The sum over the consumed parts; the target itself and null entries add nothing.
int ConsumedXp(const std::vector<const WeaponItem*>& consumed, const WeaponItem& target);
// The level the target reaches with addedXp more, at most its row's MaxLevel.
int LevelReached(const WeaponItem& target, int addedXp);
// A level's currency per XP point: its row's SCPerXPRatio to the nearest integer, halves to even;
// 0 for a level without a row.
int CostPerXP(int level);
// The price of adding addedXp to a part at fromXp whose highest level is maxLevel: the XP gained
// within each level (at most that level's XPToNextLevel) at that level's CostPerXP, and the XP past
// the threshold of maxLevel at maxLevel's.
long long Cost(int fromXp, int addedXp, int maxLevel);
// The same for the target part.
long long Cost(const WeaponItem& target, int addedXp);

} // namespace WeaponUpgradeCost
