// The table "db_GantrekXPCurrencyValues.json". So far its rows read only their ID; the rest belongs to the
// characters.
#pragma once
#include "core/data/DataManager.h"

class GantrekXPCurrencyValues : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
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
