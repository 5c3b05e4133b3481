// The table "db_PVPLeaderboardReward.json". So far its rows read only their ID; the rest belongs to the live
// events.
#pragma once
#include "core/data/DataManager.h"
#include "events/pvp/PVPLeaderboardDataManager.h"

class PVPLeaderboardRewardData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class PVPLeaderboardRewardDataManager
    : public OrvCore::DataManager<PVPLeaderboardRewardDataManager, PVPLeaderboardRewardData> {
public:
    PVPLeaderboardRewardDataManager() { AddDependency(PVPLeaderboardDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PVPLeaderboardReward.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PVPLeaderboardRewardDataManager, PVPLeaderboardRewardData>;
extern template class OrvCore::DataManager<PVPLeaderboardRewardDataManager, PVPLeaderboardRewardData>;
