// The table "db_GachaPoolsV2.json". So far its rows read only their ID; the rest belongs to the loot boxes.
#pragma once
#include "core/data/DataManager.h"

class GachaWeightTable : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "id"));
    }
};

class GachaPoolDataManager : public OrvCore::DataManager<GachaPoolDataManager, GachaWeightTable> {
public:
    // Makes pool ids reward entries (a draw from the pool) in the session's reward kinds.
    static void RegisterRewardKind();

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_GachaPoolsV2.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GachaPoolDataManager, GachaWeightTable>;
extern template class OrvCore::DataManager<GachaPoolDataManager, GachaWeightTable>;
