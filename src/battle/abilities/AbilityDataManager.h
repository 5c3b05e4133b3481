// The table "db_Ability.json": the characters' moves. So far a row reads its ID, maximum level,
// cost colour and trigger-script ID; the rest belongs to the battle model.
#pragma once
#include <string>

#include "battle/scripts/TriggerScriptDataManager.h"
#include "core/data/DataManager.h"
#include "core/data/GemType.h"

class AbilityData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    int MaxLevel() const { return _MaxLevel; }
    // Passive abilities and part effects overwrite it after reading.
    void SetMaxLevel(int level) { _MaxLevel = level; }
    // The colours that fill the ability's meter ("b1": colour names joined by ",", any letter
    // case; Red when empty).
    GemType CostType() const { return _CostType; }
    const std::string& TriggerScriptID() const { return _TriggerScriptID; }

private:
    int _MaxLevel = 2;
    GemType _CostType = GemType::Red;
    std::string _TriggerScriptID;
};

class AbilityDataManager : public OrvCore::DataManager<AbilityDataManager, AbilityData> {
public:
    AbilityDataManager() { AddDependency(TriggerScriptDataManager::Instance()); }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Ability.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<AbilityDataManager, AbilityData>;
extern template class OrvCore::DataManager<AbilityDataManager, AbilityData>;
