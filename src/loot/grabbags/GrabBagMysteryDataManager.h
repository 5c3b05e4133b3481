// The table "db_GrabBagMysteryData.json". So far its rows read only their ID; the rest belongs to the loot
// boxes.
#pragma once
#include "core/data/DataManager.h"
#include "session/CurrencyDataManager.h"

class GrabBagMysteryData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class GrabBagMysteryDataManager : public OrvCore::DataManager<GrabBagMysteryDataManager, GrabBagMysteryData> {
public:
    GrabBagMysteryDataManager() { AddDependency(CurrencyDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_GrabBagMysteryData.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GrabBagMysteryDataManager, GrabBagMysteryData>;
extern template class OrvCore::DataManager<GrabBagMysteryDataManager, GrabBagMysteryData>;
