// The table "db_ConsumableTriggerScript.json". So far its rows read only their ID; the rest belongs to the
// battle model.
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
