// The table "db_RBESegments.json": the segments of an event, each with its milestone ladder, its
// rank brackets and its bonus point methods. Consecutive rows with one "SegmentGroup" are one
// event's segments.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "events/rbe/RBELeaderboardDataManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEPointMethodGroupDataBonusManager.h"

class RBESegmentEntry {
public:
    std::string SegmentID;
    // Kept as read; the server places the player.
    int SegmentMin = 0;
    int SegmentMax = 0;
    int SegmentBonusObjectiveCount = 0;
    RBEMilestoneData* MilestoneReward = nullptr;
    RBELeaderboardData* LeaderboardReward = nullptr;
    RBEPointMethodGroupData* BonusMethod = nullptr;
};

class RBESegmentData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;
    void AddSegment(const Engine::Json::Object& row);
    // The entry with that segment id; none.
    RBESegmentEntry* GetSegmentEntry(std::string_view segmentId) const;

    std::vector<std::unique_ptr<RBESegmentEntry>> SegmentEntries;
};

class RBESegmentDataManager : public OrvCore::DataManager<RBESegmentDataManager, RBESegmentData> {
public:
    RBESegmentDataManager() {
        AddDependency(RBEPointMethodGroupDataBonusManager::Instance());
        AddDependency(RBEMilestoneDataManager::Instance());
        AddDependency(RBELeaderboardDataManager::Instance());
    }
    void ParseRows(const Engine::Json::Array& list) override;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_RBESegments.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RBESegmentDataManager, RBESegmentData>;
extern template class OrvCore::DataManager<RBESegmentDataManager, RBESegmentData>;
