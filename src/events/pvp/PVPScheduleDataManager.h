// The table "db_PVPSchedule.json": tournaments in time order, grouped into seasons. A row whose
// "SeasonID" is not "^" (and the first row, whatever it says) opens a season; every row is one
// tournament of the open season and carries its season's ID. Row times are US Pacific time.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "campaign/tables/QuestDataManager.h"
#include "core/data/DataManager.h"
#include "events/pvp/PVPLeaderboardRankRewardsDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"

class PVPScheduleData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object*) override {}

    std::string SeasonName;
    PVPLeaderboardRewardData* LeaderboardReward = nullptr;
    std::vector<std::shared_ptr<PVPTournamentEntry>> Tournaments;
    // The first tournament's start and the last one's end (unset without tournaments).
    Engine::DateTime SeasonStartTime() const;
    Engine::DateTime SeasonEndTime() const;
};

class PVPScheduleDataManager : public OrvCore::DataManager<PVPScheduleDataManager, PVPScheduleData> {
public:
    PVPScheduleDataManager() {
        AddDependency(QuestDataManager::Instance());
        AddDependency(PVPMilestoneRewardDataManager::Instance());
        AddDependency(PVPLeaderboardRewardDataManager::Instance());
        AddDependency(PVPLeaderboardRankRewardsDataManager::Instance());
    }
    void ParseRows(const Engine::Json::Array& list) override;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_PVPSchedule.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PVPScheduleDataManager, PVPScheduleData>;
extern template class OrvCore::DataManager<PVPScheduleDataManager, PVPScheduleData>;
