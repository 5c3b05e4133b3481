// The table "db_Narrative.json". So far its rows read only their ID; the rest belongs to the tutorial.
#pragma once
#include "core/data/DataManager.h"

class NarrativeData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "NarrativeID"));
    }
};

class NarrativeDataManager : public OrvCore::DataManager<NarrativeDataManager, NarrativeData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Narrative.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<NarrativeDataManager, NarrativeData>;
extern template class OrvCore::DataManager<NarrativeDataManager, NarrativeData>;
