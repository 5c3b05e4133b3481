// The table "db_FactionWarTrophies.json". So far its rows read only their ID; the rest belongs to the faction
// feud.
#pragma once
#include "core/data/DataManager.h"
#include "crew/boosts/BoostDataManager.h"

class FactionFeudTrophyData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "TrophyID"));
    }
};

class FactionFeudTrophyDataManager
    : public OrvCore::DataManager<FactionFeudTrophyDataManager, FactionFeudTrophyData> {
public:
    FactionFeudTrophyDataManager() { AddDependency(BoostDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FactionWarTrophies.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionFeudTrophyDataManager, FactionFeudTrophyData>;
extern template class OrvCore::DataManager<FactionFeudTrophyDataManager, FactionFeudTrophyData>;
