// The table "db_GachaWeights.json". So far its rows read only their ID; the rest belongs to the loot boxes.
#pragma once
#include "characters/tables/PosterDataManager.h"
#include "core/data/DataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "loot/gacha/GachaPoolDataManager.h"
#include "session/CurrencyDataManager.h"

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
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GachaWeightDataManager, GachaWeightTable>;
extern template class OrvCore::DataManager<GachaWeightDataManager, GachaWeightTable>;
