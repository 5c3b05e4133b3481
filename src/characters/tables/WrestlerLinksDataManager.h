// The table "db_WrestlerLinks.json". So far its rows read only their ID; the rest belongs to the characters.
#pragma once
#include "core/data/DataManager.h"

class WrestlerLinksData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class WrestlerLinksDataManager : public OrvCore::DataManager<WrestlerLinksDataManager, WrestlerLinksData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_WrestlerLinks.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<WrestlerLinksDataManager, WrestlerLinksData>;
extern template class OrvCore::DataManager<WrestlerLinksDataManager, WrestlerLinksData>;
