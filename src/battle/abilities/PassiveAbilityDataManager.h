// The table "db_PassiveAbility.json". So far its rows read only their ID; the rest belongs to the battle
// model.
#pragma once
#include "battle/abilities/AbilityDataManager.h"
#include "battle/scripts/PassiveTriggerScriptDataManager.h"
#include "core/data/DataManager.h"

class PassiveAbilityData : public AbilityData {};

class PassiveAbilityDataManager : public OrvCore::DataManager<PassiveAbilityDataManager, PassiveAbilityData> {
public:
    PassiveAbilityDataManager() { AddDependency(PassiveTriggerScriptDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PassiveAbility.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PassiveAbilityDataManager, PassiveAbilityData>;
extern template class OrvCore::DataManager<PassiveAbilityDataManager, PassiveAbilityData>;
