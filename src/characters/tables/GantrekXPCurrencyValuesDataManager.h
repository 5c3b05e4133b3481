// The table "db_GantrekXPCurrencyValues.json": what one unit of each XP currency is worth in XP. So far
// its rows read their ID, currency and value; the rest belongs to the characters.
#pragma once
#include "core/data/DataManager.h"

class GantrekXPCurrencyValues : public OrvCore::LoadableData {
public:
    std::string CurrencyID;
    int XPValue = 0;

    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
        CurrencyID = OrvCore::DataTables::RowText(row, "CurrencyID");
        XPValue = OrvCore::DataTables::RowInt(row, "XPValue", 0);
    }
};

class GantrekXPCurrencyValuesDataManager
    : public OrvCore::DataManager<GantrekXPCurrencyValuesDataManager, GantrekXPCurrencyValues> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_GantrekXPCurrencyValues.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GantrekXPCurrencyValuesDataManager, GantrekXPCurrencyValues>;
extern template class OrvCore::DataManager<GantrekXPCurrencyValuesDataManager, GantrekXPCurrencyValues>;
