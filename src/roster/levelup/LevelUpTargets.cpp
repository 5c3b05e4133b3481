/*
 * Works out from a character's level, XP and cost curve which levels it can be taken to and at
 * what price, and turns an XP amount into the list of items that pays it. ComputeLevelUpTargets
 * fills a LevelUpTargets in one go, and CurrencyCost and XPCost only look up its two maps
 * afterwards. An XP price can then go to BuildCurrencyDictionary, whose list FormatCostList and
 * LevelUpJourneyLine write out as text. Characters come in by const reference, so asking for
 * prices leaves them as they are.
 */
#include "roster/levelup/LevelUpTargets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "gear/parts/BuffData.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"

// A level outside the priced range reads as 0, just like a target that costs nothing; HasTarget
// tells the two apart.
int LevelUpTargets::CurrencyCost(int level) const {
    auto it = LevelUpCurrencyCostDict.find(level);
    return it == LevelUpCurrencyCostDict.end() ? 0 : it->second;
}

int LevelUpTargets::XPCost(int level) const {
    auto it = LevelUpXPCostDict.find(level);
    return it == LevelUpXPCostDict.end() ? 0 : it->second;
}

LevelUpTargets ComputeLevelUpTargets(const CharacterItem& character, LevelUpRange range) {
    LevelUpTargets out;
    const int level = character.Level;
    // The early returns below leave with these values: a range of one level and both maps empty,
    // so HasTarget is false even for the current level.
    out.minTargetLevel = out.maxTargetLevel = out.defaultTargetLevel = level;
    // Tested ahead of the cap, so a character that is at both reports MaxLevelReached.
    if (character.IsMaxLevel()) {
        out.state = LevelUpState::MaxLevelReached;
        return out;
    }
    if (character.IsLevelCapped()) {
        out.state = LevelUpState::LevelCapReached;
        return out;
    }
    const CharacterLevelDataManager& levels = CharacterLevelDataManager::Instance();
    const std::string curve = character.Form ? character.Form->CostCurve : std::string();
    out.maxTargetLevel = levels.GetLevelCap(&character);
    // A level whose unlock condition the superstar does not meet closes the range below it.
    for (int target = level + 1; target <= out.maxTargetLevel; ++target) {
        const CharacterLevelData* row =
            CharacterLevelDataManager::Instance().GetData(std::to_string(target), true);
        // A level without a row does not close the range. At level 10 with a cap of 20 and level
        // 15 locked, the highest target becomes 14; with level 11 locked it becomes 10, and the
        // test after the loop reports the cap.
        if (row && !row->IsLevelUnlocked(&character)) {
            out.maxTargetLevel = target - 1;
            break;
        }
    }
    if (out.maxTargetLevel <= level) {
        out.maxTargetLevel = level;
        out.state = LevelUpState::LevelCapReached;
        return out;
    }
    if (range == LevelUpRange::FromNextLevel) {
        out.minTargetLevel = level + 1;
        // std::clamp needs its low bound not above its high one; the return above ensures that,
        // since the highest target is at least level + 1 here. When the held items reach no
        // further level, the default is still the next one.
        out.defaultTargetLevel = std::clamp(levels.GetMaxLevelWithCurrentInventory(&character),
                                            out.minTargetLevel, out.maxTargetLevel);
    } else {
        out.minTargetLevel = level;
        out.defaultTargetLevel = level;
    }
    out.state = LevelUpState::Available;
    for (int target = out.minTargetLevel; target <= out.maxTargetLevel; ++target) {
        // The current level (the flyout's lowest target) is already paid for.
        const int xp = std::max(0, levels.CalcLevelUpXPCost(character.Xp, target, curve));
        // Both maps get the same key in the same pass, which is why HasTarget can look in the XP
        // map alone.
        out.LevelUpXPCostDict[target] = xp;
        out.LevelUpCurrencyCostDict[target] = levels.CalcCostForXP(character.Xp, xp, curve);
    }
    return out;
}

std::shared_ptr<CharacterItem> CopyAtLevel(const CharacterItem& character, int level) {
    std::shared_ptr<CharacterItem> copy = character.CreateNextSS(false, false);
    if (copy) {
        copy->SetLevel(level);
    }
    return copy;
}

// Example: 250 XP needed, 2 held of A worth 100 and 5 of B worth 20. A gives 2 (200 XP), 50 are
// missing, and B gives (50 + 19) / 20 = 3, so 260 XP are paid. If everything held is too little,
// the list holds all of it and does not say so; a caller has to compare the XP itself.
XPItemDictionary BuildCurrencyDictionary(int xpNeeded, const std::vector<XPItemRow>& rows,
                                         const std::function<int(std::string_view)>& held) {
    XPItemDictionary out;
    if (xpNeeded <= 0) {
        return out;
    }
    long long gathered = 0;
    for (const XPItemRow& row : rows) {
        const bool listed = std::any_of(out.begin(), out.end(),
                                        [&](const auto& entry) { return entry.first == row.currencyId; });
        if (listed) {
            continue; // a currency repeated further down the table has already given what it holds
        }
        const int owned = std::max(0, held ? held(row.currencyId) : 0);
        // Keeps the row in the list at 0 and keeps a zero value away from the division below.
        if (row.xpValue <= 0) {
            out.emplace_back(row.currencyId, 0);
            continue;
        }
        // Widened before multiplying, because a large balance times its XP value can pass the
        // range of int.
        const long long worth = static_cast<long long>(owned) * row.xpValue;
        // An exact match ends here too. The amount missing is above 0 and at most this row's
        // worth, so the rounded-up count never exceeds what is owned.
        if (gathered + worth >= xpNeeded) {
            const long long missing = xpNeeded - gathered;
            out.emplace_back(row.currencyId, static_cast<int>((missing + row.xpValue - 1) / row.xpValue));
            return out;
        }
        out.emplace_back(row.currencyId, owned);
        gathered += worth;
    }
    return out;
}

std::vector<XPItemRow> XPItemRows() {
    std::vector<XPItemRow> rows;
    if (!GantrekXPCurrencyValuesDataManager::HasInstance()) {
        return rows;
    }
    for (const GantrekXPCurrencyValues* row : GantrekXPCurrencyValuesDataManager::Instance().GetDatabase()) {
        if (!row->CurrencyID.empty()) {
            rows.push_back({row->CurrencyID, row->XPValue});
        }
    }
    return rows;
}

XPItemDictionary BuildCurrencyDictionary(int xpNeeded) {
    const PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    return BuildCurrencyDictionary(xpNeeded, XPItemRows(), [player](std::string_view id) {
        return player ? player->SaveData.ResourceData.GetCurrencyAmount(id) : 0;
    });
}

// Compares the cost with the maximum alone, not with the balance: a maximum of 500 refuses a cost
// of 600 but not one of 500, however little is held.
bool LevelUpCurrencyOverCapacity(const QFResourceData& resources, std::string_view currency, int cost) {
    if (currency != "SoftCurrency_Oil" && currency != "SoftCurrency_Supply") {
        return false;
    }
    const int capacity = resources.GetCurrencyCapacity(currency);
    return capacity >= 0 && capacity < cost;
}

int ShownSkillValue(const BuffData& skill) {
    if (skill.ParamType == BuffData::BuffParamType::Percent) {
        return static_cast<int>(std::lround(skill.Value * 100.0f));
    }
    // The cast cuts toward zero: 12.9 shows as 12 and -1.5 as -1.
    return static_cast<int>(skill.Value);
}

std::string FormatGain(int delta) {
    return delta < 0 ? std::to_string(delta) : "+" + std::to_string(delta);
}

std::string FormatCostList(const XPItemDictionary& items) {
    std::string out;
    for (const auto& [id, amount] : items) {
        if (!out.empty()) {
            out += ',';
        }
        out += id + ':' + std::to_string(amount);
    }
    return out;
}

LevelUpSnapshot LevelUpSnapshot::Of(const CharacterItem& character) {
    return {character.Level, character.Xp, character.GetPower()};
}

// The snapshot must be taken before the level-up is sent: the character is updated in place, so a
// later one would give lines such as level 6->6 instead of 4->6.
std::string LevelUpJourneyLine(const CharacterItem& after, const LevelUpSnapshot& before,
                               const XPItemDictionary& sent) {
    const auto change = [](int a, int b) { return std::to_string(a) + "->" + std::to_string(b); };
    return "character levelup " + after.ID + " level " + change(before.level, after.Level) + " xp " +
           change(before.xp, after.Xp) + " power " + change(before.power, after.GetPower()) + " cost " +
           FormatCostList(sent);
}
