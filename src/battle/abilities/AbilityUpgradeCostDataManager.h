// The table "db_AbilityUpgradeCost.json". So far its rows read only their ID; the rest belongs to the battle
// model.
#pragma once
#include "core/data/DataManager.h"
#include "session/CurrencyDataManager.h"

class AbilityUpgradeCostData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class AbilityUpgradeCostDataManager
    : public OrvCore::DataManager<AbilityUpgradeCostDataManager, AbilityUpgradeCostData> {
public:
    AbilityUpgradeCostDataManager() { AddDependency(CurrencyDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_AbilityUpgradeCost.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<AbilityUpgradeCostDataManager, AbilityUpgradeCostData>;
extern template class OrvCore::DataManager<AbilityUpgradeCostDataManager, AbilityUpgradeCostData>;
