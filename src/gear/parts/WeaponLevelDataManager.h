// The table "db_WeaponLevels.json". So far its rows read only their ID; the rest belongs to the gear.
#pragma once
#include "core/data/DataManager.h"
#include "gear/parts/WeaponDataManager.h"

class WeaponLevelData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "lvl"));
    }
};

class WeaponLevelDataManager : public OrvCore::DataManager<WeaponLevelDataManager, WeaponLevelData> {
public:
    WeaponLevelDataManager() { AddDependency(WeaponDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_WeaponLevels.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<WeaponLevelDataManager, WeaponLevelData>;
extern template class OrvCore::DataManager<WeaponLevelDataManager, WeaponLevelData>;
