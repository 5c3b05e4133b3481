// The table "db_PVPSchedule.json". So far its rows read only their ID; the rest belongs to the live events.
#pragma once
#include "campaign/tables/QuestDataManager.h"
#include "core/data/DataManager.h"
#include "events/pvp/PVPLeaderboardRankRewardsDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"

class PVPScheduleData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "TournamentID"));
    }
};

class PVPScheduleDataManager : public OrvCore::DataManager<PVPScheduleDataManager, PVPScheduleData> {
public:
    PVPScheduleDataManager() {
        AddDependency(QuestDataManager::Instance());
        AddDependency(PVPMilestoneRewardDataManager::Instance());
        AddDependency(PVPLeaderboardRewardDataManager::Instance());
        AddDependency(PVPLeaderboardRankRewardsDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_PVPSchedule.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PVPScheduleDataManager, PVPScheduleData>;
extern template class OrvCore::DataManager<PVPScheduleDataManager, PVPScheduleData>;
