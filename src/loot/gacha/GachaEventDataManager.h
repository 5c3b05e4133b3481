// The table "db_GachaEvents.json". So far its rows read only their ID; the rest belongs to the loot boxes.
#pragma once
#include "core/data/DataManager.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "session/CurrencyDataManager.h"

class GachaEventData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class GachaEventDataManager : public OrvCore::DataManager<GachaEventDataManager, GachaEventData> {
public:
    GachaEventDataManager() {
        AddDependency(CurrencyDataManager::Instance());
        AddDependency(GachaWeightDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_GachaEvents.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GachaEventDataManager, GachaEventData>;
extern template class OrvCore::DataManager<GachaEventDataManager, GachaEventData>;
