// The table "db_PVPMilestoneReward.json". So far its rows read only their ID; the rest belongs to the live
// events.
#pragma once
#include "core/data/DataManager.h"

class PVPMilestoneRewardData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "MilestoneID"));
    }
};

class PVPMilestoneRewardDataManager
    : public OrvCore::DataManager<PVPMilestoneRewardDataManager, PVPMilestoneRewardData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PVPMilestoneReward.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PVPMilestoneRewardDataManager, PVPMilestoneRewardData>;
extern template class OrvCore::DataManager<PVPMilestoneRewardDataManager, PVPMilestoneRewardData>;
