// The table "db_ConsumableTriggerScript.json": the consumables' trigger-script rows, full rows of
// the same kind as the abilities' (the script's class name, its values and its minimum and maximum
// cells), from which a consumable's script is made.
#pragma once
#include "battle/scripts/TriggerScriptDataManager.h"
#include "core/data/DataManager.h"

class ConsumableTriggerScriptDataManager
    : public OrvCore::DataManager<ConsumableTriggerScriptDataManager, TriggerScriptData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_ConsumableTriggerScript.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<ConsumableTriggerScriptDataManager, TriggerScriptData>;
extern template class OrvCore::DataManager<ConsumableTriggerScriptDataManager, TriggerScriptData>;
