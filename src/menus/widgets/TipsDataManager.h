// The table "db_Tips.json". So far its rows read only their ID; the rest belongs to the front-end menus.
#pragma once
#include "core/data/DataManager.h"

class TipsData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "TipID"));
    }
};

class TipsDataManager : public OrvCore::DataManager<TipsDataManager, TipsData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Tips.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<TipsDataManager, TipsData>;
extern template class OrvCore::DataManager<TipsDataManager, TipsData>;
