// The table "db_Consumables.json". So far its rows read only their ID; the rest belongs to the battle model.
#pragma once
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "core/data/DataManager.h"
#include "session/CurrencyDataManager.h"

class ConsumableData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class ConsumableDataManager : public OrvCore::DataManager<ConsumableDataManager, ConsumableData> {
public:
    ConsumableDataManager() {
        AddDependency(ConsumableAbilityDataManager::Instance());
        AddDependency(CurrencyDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Consumables.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<ConsumableDataManager, ConsumableData>;
extern template class OrvCore::DataManager<ConsumableDataManager, ConsumableData>;
