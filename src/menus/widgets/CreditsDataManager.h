// The table "db_Credits.json". So far its rows read only their ID; the rest belongs to the front-end menus.
#pragma once
#include "core/data/DataManager.h"

class CreditsData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class CreditsDataManager : public OrvCore::DataManager<CreditsDataManager, CreditsData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Credits.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CreditsDataManager, CreditsData>;
extern template class OrvCore::DataManager<CreditsDataManager, CreditsData>;
