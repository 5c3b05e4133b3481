// The table "db_FactionWarTrophies.json": the trophies of the feud leaderboard's tiers, their art
// and the boost each grants.
#pragma once
#include <string>

#include "core/data/DataManager.h"
#include "gear/boosts/BoostDataManager.h"

class FactionFeudTrophyData : public OrvCore::LoadableData {
public:
    // A boost id, kept as text.
    std::string trophyBoost;
    // "UI/FactionFeuds/" + the art's name; empty when the row names none.
    std::string trophyArt;

    void Populate(const Engine::Json::Object* row) override;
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
