// The table "db_GrabBags.json". So far its rows read only their ID; the rest belongs to the loot boxes.
#pragma once
#include "core/data/DataManager.h"

class GrabBagData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "BagID"));
    }
};

class GrabBagDataManager : public OrvCore::DataManager<GrabBagDataManager, GrabBagData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_GrabBags.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GrabBagDataManager, GrabBagData>;
extern template class OrvCore::DataManager<GrabBagDataManager, GrabBagData>;
