// The table "db_ConsumableAbility.json". So far its rows read only their ID; the rest belongs to the battle
// model.
#pragma once
#include "battle/abilities/AbilityDataManager.h"
#include "battle/scripts/ConsumableTriggerScriptDataManager.h"
#include "core/data/DataManager.h"

class ConsumableAbilityData : public AbilityData {};

class ConsumableAbilityDataManager
    : public OrvCore::DataManager<ConsumableAbilityDataManager, ConsumableAbilityData> {
public:
    ConsumableAbilityDataManager() { AddDependency(ConsumableTriggerScriptDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_ConsumableAbility.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<ConsumableAbilityDataManager, ConsumableAbilityData>;
extern template class OrvCore::DataManager<ConsumableAbilityDataManager, ConsumableAbilityData>;
