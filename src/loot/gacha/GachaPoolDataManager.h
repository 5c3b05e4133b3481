// The table "db_GachaPoolsV2.json": pools, small tables of posters and skins that a weight table
// names in place of an item. Rows with one id add to one pool.
#pragma once
#include "characters/tables/PosterDataManager.h"
#include "core/data/DataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "loot/gacha/GachaWeightTable.h"

class GachaPoolDataManager : public OrvCore::DataManager<GachaPoolDataManager, GachaWeightTable> {
public:
    // A pool's drops are posters and skins: their tables load first, or every drop would name
    // nothing yet.
    GachaPoolDataManager() {
        AddDependency(PosterDataManager::Instance());
        AddDependency(SkinDataManager::Instance());
    }

    // Makes pool ids reward entries (a draw from the pool) in the session's reward kinds.
    static void RegisterRewardKind();

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_GachaPoolsV2.json");
    }
    void ParseRows(const Engine::Json::Array& list) override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GachaPoolDataManager, GachaWeightTable>;
extern template class OrvCore::DataManager<GachaPoolDataManager, GachaWeightTable>;
