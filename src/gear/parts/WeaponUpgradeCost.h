// The arithmetic of merging parts into a part: the XP each consumed part adds, the level it
// reaches and, for the part cache and the server, its price in the level-up currency. The parts
// popup prices its own preview level by level with CostPerXP; the part cache and the server price
// by the level table's CalcCostForXP.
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
// The price of adding addedXp to a part at fromXp (CalcCostForXP on the part level table): level by
// level, the XP gained within each level times that level's ratio, summed and rounded up once;
// XP past the table's last level is free.
long long Cost(int fromXp, int addedXp);
// The same for the target part, on its row's XP and modifier curves.
long long Cost(const WeaponItem& target, int addedXp);

} // namespace WeaponUpgradeCost
