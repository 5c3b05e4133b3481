// The table "db_StoreData.json". So far its rows read only their ID; the rest belongs to the store.
#pragma once
#include "core/data/DataManager.h"
#include "crew/boosts/BoostDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "session/CurrencyDataManager.h"

class StoreData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "PackageID"));
    }
};

class StoreDataManager : public OrvCore::DataManager<StoreDataManager, StoreData> {
public:
    StoreDataManager() {
        AddDependency(CurrencyDataManager::Instance());
        AddDependency(BoostDataManager::Instance());
        AddDependency(WeaponDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_StoreData.json"); }
};
