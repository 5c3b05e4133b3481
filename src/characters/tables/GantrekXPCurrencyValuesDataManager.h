// The table "db_GantrekXPCurrencyValues.json": how much XP one unit of each XP item is worth.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"

class CurrencyData;

class GantrekXPCurrencyValues : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    std::string CurrencyID;
    int XPValue = 0;
    // The currency row of CurrencyID; null for an empty ID or one the currency table lacks.
    CurrencyData* Currency = nullptr;
};

class GantrekXPCurrencyValuesDataManager
    : public OrvCore::DataManager<GantrekXPCurrencyValuesDataManager, GantrekXPCurrencyValues> {
public:
    // amount x the XP value of the first row of the currency; 0 for a currency not listed.
    int CalcXPValue(std::string_view currencyId, int amount) const;
    int CalcXPValue(const CurrencyData* currency, int amount) const;
    // The currency of every row owning its ID, in file order.
    std::vector<std::string> GetAllCurrencyIDs() const;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_GantrekXPCurrencyValues.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GantrekXPCurrencyValuesDataManager, GantrekXPCurrencyValues>;
extern template class OrvCore::DataManager<GantrekXPCurrencyValuesDataManager, GantrekXPCurrencyValues>;
