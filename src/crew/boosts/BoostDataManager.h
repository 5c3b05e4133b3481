// The table "db_Boost_Berrit.json". So far its rows read their ID and display texts; the rest belongs to
// the crew.
#pragma once
#include "core/data/DataManager.h"

class BoostData : public OrvCore::LoadableData {
public:
    std::string Name;
    std::string Description;
    std::string LogoTexture;

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
        Name = OrvCore::DataTables::RowText(row, "Name");
        Description = OrvCore::DataTables::RowText(row, "Description");
        LogoTexture = OrvCore::DataTables::RowText(row, "LogoTexture");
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
