// The table "db_SkinBoosts.json". So far its rows read only their ID; the rest belongs to the crew.
#pragma once
#include "core/data/DataManager.h"

class SkinBoostsData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "id"));
    }
};

class SkinBoostsDataManager : public OrvCore::DataManager<SkinBoostsDataManager, SkinBoostsData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_SkinBoosts.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SkinBoostsDataManager, SkinBoostsData>;
extern template class OrvCore::DataManager<SkinBoostsDataManager, SkinBoostsData>;
