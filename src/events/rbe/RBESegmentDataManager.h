// The table "db_RBESegments.json". So far its rows read only their ID; the rest belongs to the live events.
#pragma once
#include "core/data/DataManager.h"
#include "events/rbe/RBELeaderboardDataManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEPointMethodGroupDataBonusManager.h"

class RBESegmentData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class RBESegmentDataManager : public OrvCore::DataManager<RBESegmentDataManager, RBESegmentData> {
public:
    RBESegmentDataManager() {
        AddDependency(RBEPointMethodGroupDataBonusManager::Instance());
        AddDependency(RBEMilestoneDataManager::Instance());
        AddDependency(RBELeaderboardDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_RBESegments.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RBESegmentDataManager, RBESegmentData>;
extern template class OrvCore::DataManager<RBESegmentDataManager, RBESegmentData>;
