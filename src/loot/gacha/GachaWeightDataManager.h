// The table "db_GachaWeights.json": one row per item, one column per weight table (the value is
// the item's weight in that table). The tables are built whole and then keep only their top and
// possible rewards, pools expanded.
#pragma once
#include "characters/tables/PosterDataManager.h"
#include "core/data/DataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "loot/gacha/GachaPoolDataManager.h"
#include "gear/economy/CurrencyDataManager.h"

class GachaWeightDataManager : public OrvCore::DataManager<GachaWeightDataManager, GachaWeightTable> {
public:
    GachaWeightDataManager() {
        AddDependency(GachaPoolDataManager::Instance());
        AddDependency(PosterDataManager::Instance());
        AddDependency(CurrencyDataManager::Instance());
        AddDependency(SkinDataManager::Instance());
        AddDependency(WeaponDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_GachaWeights.json");
    }
    void ParseRows(const Engine::Json::Array& list) override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GachaWeightDataManager, GachaWeightTable>;
extern template class OrvCore::DataManager<GachaWeightDataManager, GachaWeightTable>;
