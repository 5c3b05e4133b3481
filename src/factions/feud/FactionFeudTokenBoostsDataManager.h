// The table "db_FactionFeudTokenBoosts.json". So far its rows read only their ID; the rest belongs to the
// faction feud.
#pragma once
#include "core/data/DataManager.h"
#include "crew/boosts/BoostDataManager.h"
#include "session/CurrencyDataManager.h"

class FactionFeudTokenBoostsData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "FactionFeudTokenID"));
    }
};

class FactionFeudTokenBoostsDataManager
    : public OrvCore::DataManager<FactionFeudTokenBoostsDataManager, FactionFeudTokenBoostsData> {
public:
    FactionFeudTokenBoostsDataManager() {
        AddDependency(CurrencyDataManager::Instance());
        AddDependency(BoostDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FactionFeudTokenBoosts.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionFeudTokenBoostsDataManager, FactionFeudTokenBoostsData>;
extern template class OrvCore::DataManager<FactionFeudTokenBoostsDataManager, FactionFeudTokenBoostsData>;
