// The table "db_WeaponCacheLimits.json": the steps of the player's part cache, each a limit with
// the hard-currency price of raising the cache to it.
#pragma once
#include "core/data/DataManager.h"

class WeaponCacheLimitData : public OrvCore::LoadableData {
public:
    // "lmt" (a whole number) and "cost", both required.
    void Populate(const Engine::Json::Object* row) override;

    int Limit = 0;
    int HCCost = 0;
};

class WeaponCacheLimitDataManager
    : public OrvCore::DataManager<WeaponCacheLimitDataManager, WeaponCacheLimitData> {
public:
    // The smallest limit: a new player's cache size (0 for an empty table).
    int GetDefaultLimit() const;
    // The largest limit (0 for an empty table).
    int GetMaxLimit() const;
    // The first row in file order whose limit is above cap.
    WeaponCacheLimitData* GetNextCap(int cap) const;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_WeaponCacheLimits.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<WeaponCacheLimitDataManager, WeaponCacheLimitData>;
extern template class OrvCore::DataManager<WeaponCacheLimitDataManager, WeaponCacheLimitData>;
