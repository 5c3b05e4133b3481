// The table "db_RBEEvents.json". So far its rows read only their ID; the rest belongs to the live events.
#pragma once
#include "core/data/DataManager.h"
#include "events/rbe/RBEPointMethodGroupDataManager.h"
#include "events/rbe/RBESegmentDataManager.h"

class RBEEventData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "EventID"));
    }
};

class RBEEventDataManager : public OrvCore::DataManager<RBEEventDataManager, RBEEventData> {
public:
    RBEEventDataManager() {
        AddDependency(RBEPointMethodGroupDataManager::Instance());
        AddDependency(RBESegmentDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_RBEEvents.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RBEEventDataManager, RBEEventData>;
extern template class OrvCore::DataManager<RBEEventDataManager, RBEEventData>;
