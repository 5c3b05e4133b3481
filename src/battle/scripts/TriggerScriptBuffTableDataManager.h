// The table "db_AbilityTriggerBuffTable.json". So far its rows read only their ID; the rest belongs to the
// battle model.
#pragma once
#include "core/data/DataManager.h"

class TriggerScriptBuffTableData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class TriggerScriptBuffTableDataManager
    : public OrvCore::DataManager<TriggerScriptBuffTableDataManager, TriggerScriptBuffTableData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_AbilityTriggerBuffTable.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<TriggerScriptBuffTableDataManager, TriggerScriptBuffTableData>;
extern template class OrvCore::DataManager<TriggerScriptBuffTableDataManager, TriggerScriptBuffTableData>;
