// The table "db_WeaponCacheLimits.json". So far its rows read only their ID; the rest belongs to the gear.
#pragma once
#include "core/data/DataManager.h"

class WeaponCacheLimitData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "lmt"));
    }
};

class WeaponCacheLimitDataManager
    : public OrvCore::DataManager<WeaponCacheLimitDataManager, WeaponCacheLimitData> {
public:
    // The smallest limit of the rows (a row's ID read as a number): the part cache a new player
    // starts with. 0 when no row gives one.
    static int GetDefaultLimit();

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_WeaponCacheLimits.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<WeaponCacheLimitDataManager, WeaponCacheLimitData>;
extern template class OrvCore::DataManager<WeaponCacheLimitDataManager, WeaponCacheLimitData>;
