// The table "db_Ability.json". So far its rows read only their ID; the rest belongs to the battle model.
#pragma once
#include "battle/scripts/TriggerScriptDataManager.h"
#include "core/data/DataManager.h"

class AbilityData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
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
