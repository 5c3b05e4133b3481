// The table "db_Boost_Berrit.json". So far its rows read only their ID; the rest belongs to the crew.
#pragma once
#include "core/data/DataManager.h"

class BoostData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class BoostDataManager : public OrvCore::DataManager<BoostDataManager, BoostData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_Boost_Berrit.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<BoostDataManager, BoostData>;
extern template class OrvCore::DataManager<BoostDataManager, BoostData>;
