// The table "db_StoreData.json". So far its rows read their ID and the currency conversion the
// parameter table asks about; the rest belongs to the store.
#pragma once
#include "core/RJUtils.h"
#include "core/data/DataManager.h"
#include "crew/boosts/BoostDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "session/CurrencyDataManager.h"

class StoreData : public OrvCore::LoadableData {
public:
    // The currency paid, the currency bought and the amount bought.
    std::string CurrencyConvertFrom;
    std::string CurrencyConvertTo;
    int CurrencyCountTo = 0;

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "PackageID"));
        CurrencyConvertFrom = OrvCore::RJUtils::LoadString(row, "CurrencyConvertFrom", "");
        CurrencyConvertTo = OrvCore::RJUtils::LoadString(row, "CurrencyConvertTo", "");
        CurrencyCountTo = OrvCore::RJUtils::LoadInt(row, "CurrencyCountTo", 0);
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

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<StoreDataManager, StoreData>;
extern template class OrvCore::DataManager<StoreDataManager, StoreData>;
