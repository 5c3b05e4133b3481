// The table "db_RBEMilestones.json". So far its rows read only their ID; the rest belongs to the live events.
#pragma once
#include "core/data/DataManager.h"

class RBEMilestoneData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class RBEMilestoneDataManager : public OrvCore::DataManager<RBEMilestoneDataManager, RBEMilestoneData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RBEMilestones.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RBEMilestoneDataManager, RBEMilestoneData>;
extern template class OrvCore::DataManager<RBEMilestoneDataManager, RBEMilestoneData>;
