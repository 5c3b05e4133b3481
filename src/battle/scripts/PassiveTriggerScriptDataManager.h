// The table "db_PassiveTriggerScript.json": the scripts of the passive abilities. Rows that share
// an ID are one script with several variants; the part effect table adds its scripts here too.
#pragma once
#include "battle/scripts/TriggerScriptDataManager.h"
#include "core/data/DataManager.h"

class PassiveTriggerScriptDataManager
    : public OrvCore::DataManager<PassiveTriggerScriptDataManager, TriggerScriptData> {
public:
    // One row with the merge rule: a new script for a new ID, else one more variant (at its own
    // "v0") of the script of that ID.
    void AddDataRow(const Engine::Json::Object& row);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PassiveTriggerScript.json");
    }
    void ParseRow(const Engine::Json::Value& element, std::size_t index) override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PassiveTriggerScriptDataManager, TriggerScriptData>;
extern template class OrvCore::DataManager<PassiveTriggerScriptDataManager, TriggerScriptData>;
