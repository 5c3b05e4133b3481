// The table "db_FactionWarsLeaderboards.json". So far its rows read only their ID; the rest belongs to the
// faction feud.
#pragma once
#include "characters/tables/PosterDataManager.h"
#include "core/data/DataManager.h"
#include "crew/boosts/BoostDataManager.h"
#include "loot/gacha/GachaPoolDataManager.h"
#include "session/CurrencyDataManager.h"

class FactionFeudLeaderboardData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "LeaderboardID"));
    }
};

class FactionFeudLeaderboardDataManager
    : public OrvCore::DataManager<FactionFeudLeaderboardDataManager, FactionFeudLeaderboardData> {
public:
    FactionFeudLeaderboardDataManager() {
        AddDependency(BoostDataManager::Instance());
        AddDependency(PosterDataManager::Instance());
        AddDependency(CurrencyDataManager::Instance());
        AddDependency(GachaPoolDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FactionWarsLeaderboards.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionFeudLeaderboardDataManager, FactionFeudLeaderboardData>;
extern template class OrvCore::DataManager<FactionFeudLeaderboardDataManager, FactionFeudLeaderboardData>;
