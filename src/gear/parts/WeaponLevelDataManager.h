// The table "db_WeaponLevels.json": the level steps of car parts (XP to the next level and the
// soft currency per XP point within the level). The part rows register their curve names before
// it loads; only the "default" curve is built.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "gear/levels/LevelDataManagerBase.h"
#include "gear/parts/WeaponDataManager.h"

class CharacterItem;
class UnlockCondition;
class WeaponItem;

class WeaponLevelData : public OrvCore::LoadableData {
public:
    // "lvl" (a whole number), "xp" (required: the running XP totals of every later level depend
    // on it), "r", "l", "b", then one value per registered curve name.
    void Populate(const Engine::Json::Object* row) override;

    int Level() const { return level_; }
    int XPToNextLevel = 2147483647;
    float SCPerXPRatio = 3.4028235E+38f;
    std::string ContextualUpsellBag;
    std::map<std::string, float, std::less<>> Params;

    // The level's condition, made from "l" on first use; null when "l" is empty.
    const UnlockCondition* Unlock() const;
    // Nothing in the game asks this: the part screens gate levels by the level cap instead.
    bool IsLevelUnlocked(const CharacterItem* character) const;

private:
    int level_ = 0;
    std::string l;
    mutable std::shared_ptr<UnlockCondition> unlock_;
};

class WeaponLevelDataManager : public LevelDataManagerBase<WeaponLevelDataManager, WeaponLevelData> {
public:
    WeaponLevelDataManager() { AddDependency(WeaponDataManager::Instance()); }

    void AddCurveKeys(std::string_view xpKey, std::string_view modKey);
    const std::set<std::string, std::less<>>& XpCurveKeys() const { return xpCurveKeys; }
    const std::set<std::string, std::less<>>& XpModifierCurveKeys() const { return xpModifierCurveKeys; }

    // 1 for no part or a part without a row.
    int GetLevelCap(const WeaponItem* part) const;
    int GetCurrentLevel(const WeaponItem* part) const;
    XPLevelData GetLevelData(const WeaponItem* part) const;
    int GetMaxLevelWithCurrentInventory(const WeaponItem* part) const { return GetLevelCap(part); }

    using LevelDataManagerBase<WeaponLevelDataManager, WeaponLevelData>::GetLevelCap;
    using LevelDataManagerBase<WeaponLevelDataManager, WeaponLevelData>::GetLevelData;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_WeaponLevels.json");
    }

private:
    std::set<std::string, std::less<>> xpCurveKeys;
    std::set<std::string, std::less<>> xpModifierCurveKeys;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<WeaponLevelDataManager, WeaponLevelData>;
extern template class OrvCore::DataManager<WeaponLevelDataManager, WeaponLevelData>;
