/*
 * Turns the level rows into one cost curve per registered name and answers level, XP and currency
 * questions from those curves. Curve names have to be registered before PostLoad, which sorts the
 * rows and collects pointers to their costs. Position 0 of a curve is the step from level 1 to 2,
 * so a curve of n steps reaches level n + 1. The character overloads pick the curve and level cap
 * from the character's row and then use the same lookups. The examples below use a curve whose tx
 * values are 100, 250 and 450.
 */
#include "characters/tables/CharacterLevelDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterLevelDataManager, CharacterLevelData>;
template class OrvCore::DataManagerV2<CharacterLevelDataManager, CharacterLevelData>;

#include <algorithm>
#include <climits>
#include <cmath>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "gear/levels/LevelDataManagerBase.h"
#include "engine/util/Log.h"
#include "gear/GearPlayerHooks.h"
#include "gear/parts/UnlockCondition.h"

// Currency per XP point of this step, worked out on the first call and kept, so later changes to c
// or x are not seen. With c = 300 and x = 150 it is 2. PostLoad admits only costs with a positive
// x to a curve, which keeps the divisor above zero there.
float CharacterLevelData::Cost::currencyToXpRatio() const {
    if (!_CurrencyToXpRatio) {
        _CurrencyToXpRatio = static_cast<float>(c) / static_cast<float>(x);
    }
    return *_CurrencyToXpRatio;
}

// Parses the text in l on first use and keeps the result, so unreadable terms are logged once and
// not on every query. The row keeps ownership of the returned condition; null means the row has no
// condition.
const UnlockCondition* CharacterLevelData::Unlock() const {
    if (!_Unlock && !l.empty()) {
        _Unlock = std::make_shared<UnlockCondition>(l, "db_CharacterLevels.json row " + _ID);
        for (const std::string& term : _Unlock->Malformed()) {
            Engine::Debug::LogError("DATA ERROR: db_CharacterLevels.json row " + _ID +
                                    " has an unreadable unlock term: " + term);
        }
    }
    return _Unlock.get();
}

// A row without a condition counts as unlocked. The level and XP calculations below do not call
// this, so a caller that cares about conditions has to ask separately.
bool CharacterLevelData::IsLevelUnlocked(const CharacterItem* character) const {
    const UnlockCondition* unlock = Unlock();
    return !unlock || unlock->IsUnlocked(character, nullptr);
}

// Matches the exact column name. Null for any other name makes PostLoad end that curve at once and
// report it as empty.
const CharacterLevelData::Cost* CharacterLevelData::GetCost(std::string_view curveName) const {
    if (curveName == "s1") {
        return &s1;
    }
    if (curveName == "s2") {
        return &s2;
    }
    if (curveName == "s3") {
        return &s3;
    }
    if (curveName == "s4") {
        return &s4;
    }
    if (curveName == "s5") {
        return &s5;
    }
    return nullptr;
}

void FromJson(const Engine::Json::Object& in, CharacterLevelData::Cost& cost) {
    OrvCore::JsonFields::Read(in, "x", cost.x);
    OrvCore::JsonFields::Read(in, "c", cost.c);
    OrvCore::JsonFields::Read(in, "tx", cost.tx);
    OrvCore::JsonFields::Read(in, "tc", cost.tc);
}
void ToJson(Engine::Json::Object& out, const CharacterLevelData::Cost& cost) {
    OrvCore::JsonFields::Write(out, "x", cost.x);
    OrvCore::JsonFields::Write(out, "c", cost.c);
    OrvCore::JsonFields::Write(out, "tx", cost.tx);
    OrvCore::JsonFields::Write(out, "tc", cost.tc);
}
void FromJson(const Engine::Json::Object& in, CharacterLevelData& row) {
    OrvCore::JsonFields::Read(in, "lvl", row.lvl);
    OrvCore::JsonFields::Read(in, "l", row.l);
    OrvCore::JsonFields::Read(in, "b", row.b);
    OrvCore::JsonFields::Read(in, "s1", row.s1);
    OrvCore::JsonFields::Read(in, "s2", row.s2);
    OrvCore::JsonFields::Read(in, "s3", row.s3);
    OrvCore::JsonFields::Read(in, "s4", row.s4);
    OrvCore::JsonFields::Read(in, "s5", row.s5);
    // Made after the reads, when the row's own values are in place.
    row.MakeID();
}
void ToJson(Engine::Json::Object& out, const CharacterLevelData& row) {
    OrvCore::JsonFields::Write(out, "lvl", row.lvl);
    OrvCore::JsonFields::Write(out, "l", row.l);
    OrvCore::JsonFields::Write(out, "b", row.b);
    OrvCore::JsonFields::Write(out, "s1", row.s1);
    OrvCore::JsonFields::Write(out, "s2", row.s2);
    OrvCore::JsonFields::Write(out, "s3", row.s3);
    OrvCore::JsonFields::Write(out, "s4", row.s4);
    OrvCore::JsonFields::Write(out, "s5", row.s5);
}

// Empty names and repeats are ignored. PostLoad builds curves only for the names held here, so a
// name added later has no curve until PostLoad runs again.
void CharacterLevelDataManager::AddCurveName(std::string_view curveName) {
    if (!curveName.empty() && !curveNames.contains(curveName)) {
        curveNames.emplace(curveName);
    }
}

// Null means the name was not registered; a registered name without a valid first level gives an
// empty curve instead. Callers have to cope with both.
const CharacterLevelDataManager::Curve*
CharacterLevelDataManager::GetCurve(std::string_view curveName) const {
    auto it = costCurves.find(curveName);
    return it == costCurves.end() ? nullptr : &it->second;
}

void CharacterLevelDataManager::PostLoad() {
    // The lookups count positions in the curve and do not read lvl again, so the rows must be in
    // level order before the curves are built.
    std::stable_sort(
        DatabaseArray.begin(), DatabaseArray.end(),
        [](const CharacterLevelData* a, const CharacterLevelData* b) { return a->lvl < b->lvl; });
    // The curves point into the rows, so those of an earlier load are dropped before new ones are
    // collected.
    costCurves.clear();
    for (const std::string& name : curveNames) {
        Curve& curve = costCurves[name];
        // A curve runs from the lowest level up to the first level without a valid cost.
        for (const CharacterLevelData* row : DatabaseArray) {
            const CharacterLevelData::Cost* cost = row->GetCost(name);
            if (!cost || cost->x <= 0 || cost->c <= 0 || cost->tx <= 0 || cost->tc <= 0) {
                break;
            }
            curve.push_back(cost);
        }
        if (curve.empty()) {
            // Characters on this curve could not level: the data names a curve it does not hold.
            Engine::Debug::LogError("DATA ERROR: " + FilePath() + ": cost curve \"" + name +
                                    "\" named by a character has no level");
        }
    }
}

// Total XP at which a level begins: level 2 gives 100, level 3 gives 250. Level 1 and below need
// 0, and a level past the end gets the last threshold, so level 9 gives 450.
int CharacterLevelDataManager::GetXPToReachLevel(int level, std::string_view curveName) const {
    const Curve* curve = GetCurve(curveName);
    if (level < 2 || !curve || curve->empty()) {
        return 0;
    }
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(level - 2), curve->size() - 1);
    return (*curve)[index]->tx;
}

// The first threshold above xp ends the search, so reaching a threshold exactly already grants the
// level: 99 XP is level 1, 100 XP is level 2. With 500 XP the result is 4, or 2 under a cap of 2.
// Without a curve the level is 1, and a cap below 1 comes back as it is.
int CharacterLevelDataManager::GetLevelAtXp(int xp, std::string_view curveName, int levelCap) const {
    const Curve* curve = GetCurve(curveName);
    const int length = curve ? static_cast<int>(curve->size()) : 0;
    const int considered = std::max(0, std::min(length, levelCap));
    for (int i = 0; i < considered; ++i) {
        if ((*curve)[static_cast<std::size_t>(i)]->tx > xp) {
            return 1 + i;
        }
    }
    return std::min(length + 1, levelCap);
}

int CharacterLevelDataManager::GetMaxLevel(std::string_view curveName) const {
    const Curve* curve = GetCurve(curveName);
    return (curve ? static_cast<int>(curve->size()) : 0) + 1;
}

// The rate of the step that leaves the given level, hence position level - 1. The top level has no
// such step and gives 0.
float CharacterLevelDataManager::GetCurrencyToXpRatioAtLevel(int level, std::string_view curveName) const {
    const Curve* curve = GetCurve(curveName);
    if (!curve || level < 1 || level > static_cast<int>(curve->size())) {
        return 0.0f;
    }
    return (*curve)[static_cast<std::size_t>(level - 1)]->currencyToXpRatio();
}

// Negative when fromXp already lies past the start of toLevel; from 120 XP to level 3 it is 250 -
// 120 = 130.
int CharacterLevelDataManager::CalcLevelUpXPCost(int fromXp, int toLevel, std::string_view curveName) const {
    return GetXPToReachLevel(toLevel, curveName) - fromXp;
}

// Splits the XP at the level thresholds and prices each piece at its own level's rate. From 80 XP
// with 50 more, at rates 2 and 1.25, it sums 20 * 2 + 30 * 1.25 = 77.5 and returns 78. XP beyond
// the last threshold adds no cost.
int CharacterLevelDataManager::CalcCostForXP(int fromXp, int deltaXp, std::string_view curveName) const {
    if (deltaXp < 1) {
        return 0;
    }
    const Curve* curve = GetCurve(curveName);
    const int length = curve ? static_cast<int>(curve->size()) : 0;
    // Widened before adding, so a large XP total cannot overflow int.
    const long long end = static_cast<long long>(fromXp) + deltaXp;
    int level = GetLevelAtXp(fromXp, curveName, INT_MAX);
    long long at = fromXp;
    float sum = 0;
    while (at < end && length >= level) {
        const long long stop = std::min<long long>(end, GetXPToReachLevel(level + 1, curveName));
        sum += GetCurrencyToXpRatioAtLevel(level, curveName) * static_cast<float>(stop - at);
        ++level;
        at = std::max(at, stop);
    }
    // Rounded up once for the whole sum; rounding each piece would raise the price of a purchase
    // that crosses levels.
    return static_cast<int>(std::ceil(sum));
}

// Progress inside the current level: 120 XP is level 2, so with x = 150 it is (120 - 100) / 150,
// about 0.13. At the top of the curve, or without a curve, the bar is full.
float CharacterLevelDataManager::GetXpFillRatio(int xp, std::string_view curveName) const {
    const Curve* curve = GetCurve(curveName);
    const int level = GetLevelAtXp(xp, curveName, INT_MAX);
    if (!curve || level > static_cast<int>(curve->size())) {
        return 1.0f;
    }
    return static_cast<float>(xp - GetXPToReachLevel(level, curveName)) /
           static_cast<float>((*curve)[static_cast<std::size_t>(level - 1)]->x);
}

int CharacterLevelDataManager::GetLevelCap(const CharacterData* row, bool isBot) const {
    if (!row) {
        return 1;
    }
    // The upper limit is the tightest of the table maximum, the row's own limit and what its curve
    // can reach.
    const int upper = std::min({LevelCaps::TableMaximum(), row->MaxLevel(), GetMaxLevel(row->CostCurve)});
    return LevelCaps::Cap(LevelCaps::Base(isBot), LevelCaps::LowerBound(), upper);
}

int CharacterLevelDataManager::GetLevelCap(const CharacterItem* character) const {
    return character ? GetLevelCap(character->Form, character->IsBot) : 1;
}

XPLevelData CharacterLevelDataManager::GetLevelData(int levelCap, int xp, int currentLevel,
                                                    std::string_view curveName) const {
    // The callback holds its own copy of the name and so does not depend on the text behind the
    // view.
    const std::string curve(curveName);
    return XPLevelData::Make(levelCap, xp, currentLevel,
                             [this, curve](int level) { return GetXPToReachLevel(level, curve); });
}

// Shows the character as if it had just arrived at the level, with exactly the XP where that level
// begins. Without a character or form the curve name is empty, which is never registered, so that
// XP is 0.
XPLevelData CharacterLevelDataManager::GetLevelData(const CharacterItem* character, int level) const {
    const std::string curve = character && character->Form ? character->Form->CostCurve : std::string();
    return GetLevelData(GetLevelCap(character), GetXPToReachLevel(level, curve), level, curve);
}

// Derived from Xp under the character's cap, not from the stored Level.
int CharacterLevelDataManager::GetCurrentLevel(const CharacterItem* character) const {
    if (!character) {
        return 1;
    }
    const std::string curve = character->Form ? character->Form->CostCurve : std::string();
    return GetLevelAtXp(character->Xp, curve, GetLevelCap(character));
}

XPLevelData CharacterLevelDataManager::GetLevelData(const CharacterItem* character) const {
    const std::string curve = character && character->Form ? character->Form->CostCurve : std::string();
    return GetLevelData(GetLevelCap(character), character ? character->Xp : 0, GetCurrentLevel(character),
                        curve);
}

// Starts from the stored Level and climbs while the XP value of the whole inventory covers the
// distance from the current Xp. At level 1 with 80 XP, an inventory worth 200 and a cap of 10,
// levels 2 and 3 need 20 and 170, but level 4 needs 370, so the answer is 3.
int CharacterLevelDataManager::GetMaxLevelWithCurrentInventory(const CharacterItem* character) const {
    if (!character) {
        return 1;
    }
    const int cap = GetLevelCap(character);
    int level = character->Level;
    if (cap < level + 1) {
        return cap;
    }
    const long long value = GearPlayerHooks::XPValueOfAllXPCurrencies();
    const std::string curve = character->Form ? character->Form->CostCurve : std::string();
    for (;;) {
        if (value < static_cast<long long>(GetXPToReachLevel(level + 1, curve)) - character->Xp) {
            return level;
        }
        // Level + 1 is affordable at this point; if it is also the cap, the climb ends there. This
        // check bounds the loop however large the inventory is.
        if (cap < level + 2) {
            return cap;
        }
        ++level;
    }
}
