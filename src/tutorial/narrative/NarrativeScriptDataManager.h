// The table "db_NarrativeScripts.json". So far its rows read only their ID; the rest belongs to the tutorial.
#pragma once
#include "core/data/DataManager.h"

class NarrativeScriptData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class NarrativeScriptDataManager
    : public OrvCore::DataManager<NarrativeScriptDataManager, NarrativeScriptData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_NarrativeScripts.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<NarrativeScriptDataManager, NarrativeScriptData>;
extern template class OrvCore::DataManager<NarrativeScriptDataManager, NarrativeScriptData>;
