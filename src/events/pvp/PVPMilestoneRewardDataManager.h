// The table "db_PVPMilestoneReward.json": fame milestones. A row whose "MilestoneID" is not "^"
// (and the first row, whatever it says) opens a group; every row is one milestone of the open
// group, in file order.
#pragma once
#include <memory>
#include <vector>

#include "core/data/DataManager.h"

class RewardEntry;

class PVPMilestoneEntry {
public:
    int FamePointRequired = 0;
    std::vector<std::shared_ptr<RewardEntry>> RewardEntries;
};

class PVPMilestoneRewardData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object*) override {}
    void AddMilestoneEntry(PVPMilestoneEntry entry) { MilestoneEntries.push_back(std::move(entry)); }
    // The first milestone above the fame; none past the last.
    const PVPMilestoneEntry* GetNextMilestoneEntry(int currentfame) const;
    // From the last back, the first milestone below the fame.
    const PVPMilestoneEntry* GetLastMilestoneEntry(int currentfame) const;

    std::vector<PVPMilestoneEntry> MilestoneEntries;
};

class PVPMilestoneRewardDataManager
    : public OrvCore::DataManager<PVPMilestoneRewardDataManager, PVPMilestoneRewardData> {
public:
    void ParseRows(const Engine::Json::Array& list) override;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PVPMilestoneReward.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PVPMilestoneRewardDataManager, PVPMilestoneRewardData>;
extern template class OrvCore::DataManager<PVPMilestoneRewardDataManager, PVPMilestoneRewardData>;
