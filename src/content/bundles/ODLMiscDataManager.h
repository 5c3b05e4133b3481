// The table "db_ODLMisc.json". So far its rows read only their ID; the rest belongs to the content delivery.
#pragma once
#include "core/data/DataManager.h"

class ODLMiscData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class ODLMiscDataManager : public OrvCore::DataManager<ODLMiscDataManager, ODLMiscData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_ODLMisc.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<ODLMiscDataManager, ODLMiscData>;
extern template class OrvCore::DataManager<ODLMiscDataManager, ODLMiscData>;
