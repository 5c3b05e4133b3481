// The table "db_Skins.json". So far its rows read their ID, superstar group and name; the rest belongs
// to the crew.
#pragma once
#include "core/data/DataManager.h"
#include "session/CurrencyDataManager.h"

class SkinData : public OrvCore::LoadableData {
public:
    std::string SSGroupID;
    std::string Name;
    // The skin's look in the skin visual table.
    std::string SkinVisualID;

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "SkinID"));
        SSGroupID = OrvCore::DataTables::RowText(row, "SSGroupID");
        Name = OrvCore::DataTables::RowText(row, "SkinName");
        SkinVisualID = OrvCore::DataTables::RowText(row, "SkinVisualsID");
    }
};

class SkinDataManager : public OrvCore::DataManager<SkinDataManager, SkinData> {
public:
    SkinDataManager() { AddDependency(CurrencyDataManager::Instance()); }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Skins.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SkinDataManager, SkinData>;
extern template class OrvCore::DataManager<SkinDataManager, SkinData>;
