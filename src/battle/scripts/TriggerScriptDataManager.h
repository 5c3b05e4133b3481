// The table "db_AbilityTriggerScript.json". So far its rows read only their ID; the rest belongs to the
// battle model.
#pragma once
#include "core/data/DataManager.h"

class TriggerScriptData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class TriggerScriptDataManager : public OrvCore::DataManager<TriggerScriptDataManager, TriggerScriptData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_AbilityTriggerScript.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<TriggerScriptDataManager, TriggerScriptData>;
extern template class OrvCore::DataManager<TriggerScriptDataManager, TriggerScriptData>;
