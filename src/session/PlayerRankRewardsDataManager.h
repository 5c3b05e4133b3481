// The table "db_PlayerRankRewards.json". So far its rows read only their ID; the rest belongs to the session.
#pragma once
#include "campaign/tables/LeagueDataManager.h"
#include "core/data/DataManager.h"

class PlayerRankRewardsData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "Level"));
    }
};

class PlayerRankRewardsDataManager
    : public OrvCore::DataManager<PlayerRankRewardsDataManager, PlayerRankRewardsData> {
public:
    PlayerRankRewardsDataManager() { AddDependency(LeagueDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PlayerRankRewards.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PlayerRankRewardsDataManager, PlayerRankRewardsData>;
extern template class OrvCore::DataManager<PlayerRankRewardsDataManager, PlayerRankRewardsData>;
