// The table "db_ConsumableAbility.json": the abilities consumables grant. They belong to no
// fighter, so each acts on a whole team.
#pragma once
#include "battle/abilities/AbilityDataManager.h"
#include "battle/scripts/ConsumableTriggerScriptDataManager.h"
#include "core/data/DataManager.h"

class ConsumableAbilityData : public AbilityData {
public:
    // The ability columns; a row that makes it a single-target effect is logged and corrected.
    void Populate(const Engine::Json::Object* row) override;
    // The row of the trigger-script ID in the consumable trigger table.
    TriggerScriptData* GetTriggerScriptData() const override;
};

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
