// The table "db_GachaPoolsV2.json": pools, small tables of posters and skins that a weight table
// names in place of an item. Rows with one id add to one pool.
#pragma once
#include <string>
#include <vector>

#include "characters/tables/PosterDataManager.h"
#include "core/data/DataManager.h"
#include "loot/gacha/GachaWeightTable.h"

class GachaPoolDataManager : public OrvCore::DataManager<GachaPoolDataManager, GachaWeightTable> {
public:
    // A pool's drops are posters and skins. The skin table loads after the pools (just ahead of
    // the weight tables), so a drop is kept as read and made a reward by ResolveDrops.
    GachaPoolDataManager() { AddDependency(PosterDataManager::Instance()); }

    // Makes pool ids reward entries (a draw from the pool) in the session's reward kinds.
    static void RegisterRewardKind();
    // Turns the drops read since the last call into the pools' reward entries, in file order; a
    // drop that names no poster or skin is a data error. The weight tables, which load after the
    // skins, call it before they read a pool.
    void ResolveDrops();

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_GachaPoolsV2.json");
    }
    void ParseRows(const Engine::Json::Array& list) override;
    void ClearRows() override;

private:
    // A pool row lives for the run (see RetireRows), so a drop may point at its pool.
    struct Drop {
        GachaWeightTable* pool = nullptr;
        std::string item;
        int weight = 0;
    };
    std::vector<Drop> pendingDrops_;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GachaPoolDataManager, GachaWeightTable>;
extern template class OrvCore::DataManager<GachaPoolDataManager, GachaWeightTable>;
