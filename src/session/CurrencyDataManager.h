// The table "db_Currency.json". So far its rows read only their ID; the rest belongs to the session.
#pragma once
#include "core/data/DataManager.h"

class CurrencyData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "CurrencyID"));
    }
};

class CurrencyDataManager : public OrvCore::DataManager<CurrencyDataManager, CurrencyData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Currency.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CurrencyDataManager, CurrencyData>;
extern template class OrvCore::DataManager<CurrencyDataManager, CurrencyData>;
