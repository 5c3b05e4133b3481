// The table "db_BagPools.json". So far its rows read only their ID; the rest belongs to the loot boxes.
#pragma once
#include "characters/tables/PosterDataManager.h"
#include "core/data/DataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "session/CurrencyDataManager.h"

class GrabBagPoolData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ItemID"));
    }
};

class GrabBagPoolDataManager : public OrvCore::DataManager<GrabBagPoolDataManager, GrabBagPoolData> {
public:
    GrabBagPoolDataManager() {
        AddDependency(PosterDataManager::Instance());
        AddDependency(CurrencyDataManager::Instance());
        AddDependency(SkinDataManager::Instance());
        AddDependency(WeaponDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_BagPools.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GrabBagPoolDataManager, GrabBagPoolData>;
extern template class OrvCore::DataManager<GrabBagPoolDataManager, GrabBagPoolData>;
