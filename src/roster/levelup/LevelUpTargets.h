// What levelling a superstar up can reach and what each reachable level costs, worked out one way
// for the details tab, the level-up popup and the hub's level-up flyout; which experience items
// pay an XP amount; and the small rules the level-up screens share for what they show.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class BuffData;
class CharacterItem;
class QFResourceData;

// The members and values the details tab, the popup and the flyout all use.
enum class LevelUpState {
    Available = 0,
    NotEnoughXPCurrency = 1,
    LevelCapReached = 2,
    MaxLevelReached = 3,
    HideSlider = 4,
};

struct LevelUpTargets {
    LevelUpState state = LevelUpState::Available;
    int minTargetLevel = 1;
    int maxTargetLevel = 1;
    int defaultTargetLevel = 1;
    // Keyed by target level; every level from the lowest target to the highest.
    std::map<int, int> LevelUpCurrencyCostDict;
    std::map<int, int> LevelUpXPCostDict;

    bool HasTarget(int level) const { return LevelUpXPCostDict.count(level) != 0; }
    int CurrencyCost(int level) const;
    int XPCost(int level) const;
};

enum class LevelUpRange {
    // The details tab and the popup: from the next level, the default what the held XP reaches.
    FromNextLevel,
    // The flyout: from the current level (costing nothing), the default the current level.
    FromCurrentLevel,
};

// At the row's maximum level or at the level cap the state says so and the range is empty;
// otherwise every target up to the cap (GetLevelCap), and below the first level whose unlock
// condition the superstar does not meet (none left reads as the cap reached), is priced from the superstar's
// XP on its curve: the XP still needed, and the level-up currency for that XP (rounded up as the server
// charges it, since the request carries only the items).
LevelUpTargets ComputeLevelUpTargets(const CharacterItem& character, LevelUpRange range);

// A copy of the superstar at the same rarity set to that level (XP at the level's threshold), for
// what a target level would show; the superstar itself is left as it is. Null without a row.
std::shared_ptr<CharacterItem> CopyAtLevel(const CharacterItem& character, int level);

// One row of the XP-item table as BuildCurrencyDictionary walks it.
struct XPItemRow {
    std::string currencyId;
    int xpValue = 0;
};
using XPItemDictionary = std::vector<std::pair<std::string, int>>;

// The experience items that pay xpNeeded, walking the rows in order: each row gives all it holds
// until one completes the amount with the items that cover what was still missing (rounded up);
// rows after it are left out, rows before it stay even at 0. Never more than held; a row worth no
// XP gives nothing. Empty when nothing is needed.
XPItemDictionary BuildCurrencyDictionary(int xpNeeded, const std::vector<XPItemRow>& rows,
                                         const std::function<int(std::string_view)>& held);
// The same over the XP-currency table and the player's balances.
XPItemDictionary BuildCurrencyDictionary(int xpNeeded);
// The table's rows in file order.
std::vector<XPItemRow> XPItemRows();

// Whether the stored maximum of the level-up currency leaves no room to spend cost (only the two
// capped currencies have one); -1, no stored maximum, means no cap.
bool LevelUpCurrencyOverCapacity(const QFResourceData& resources, std::string_view currency, int cost);

// A trainer skill's shown value: a percent skill x 100 rounded to the nearest whole number (the
// single-precision product of 0.53 is just under 53), an absolute one its value cut to a whole.
int ShownSkillValue(const BuffData& skill);
// A gain as the level-up screens write it: "+3", "+0", "-3".
std::string FormatGain(int delta);
// "<currency>:<amount>,..." in order.
std::string FormatCostList(const XPItemDictionary& items);

// A superstar's level, XP and power before a level-up, for its journey line.
struct LevelUpSnapshot {
    int level = 1;
    int xp = 0;
    int power = 0;
    static LevelUpSnapshot Of(const CharacterItem& character);
};
// "character levelup <id> level <a>-><b> xp <a>-><b> power <a>-><b> cost <currency>:<amount>,..."
// with the items that were sent.
std::string LevelUpJourneyLine(const CharacterItem& after, const LevelUpSnapshot& before,
                               const XPItemDictionary& sent);
