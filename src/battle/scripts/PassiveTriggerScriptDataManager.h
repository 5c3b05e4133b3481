// The table "db_PassiveTriggerScript.json". So far its rows read only their ID; the rest belongs to the
// battle model.
#pragma once
#include "battle/scripts/TriggerScriptDataManager.h"
#include "core/data/DataManager.h"

class PassiveTriggerScriptDataManager
    : public OrvCore::DataManager<PassiveTriggerScriptDataManager, TriggerScriptData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PassiveTriggerScript.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PassiveTriggerScriptDataManager, TriggerScriptData>;
extern template class OrvCore::DataManager<PassiveTriggerScriptDataManager, TriggerScriptData>;
