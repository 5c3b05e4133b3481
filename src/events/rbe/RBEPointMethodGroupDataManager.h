// The table "db_RBEPointMethodGroupEvent.json": each event's primary point methods. Consecutive
// rows with one "PointMethodGroup" form one group.
#pragma once
#include <vector>

#include "core/data/DataManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"

class RBEPointMethodGroupData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;
    // The member of one row: a point method that the point method table holds.
    void AddMember(const Engine::Json::Object& row);

    std::vector<RBEPointMethodData*> MethodEntries;
};

class RBEPointMethodGroupDataManager
    : public OrvCore::DataManager<RBEPointMethodGroupDataManager, RBEPointMethodGroupData> {
public:
    RBEPointMethodGroupDataManager() { AddDependency(RBEPointMethodDataManager::Instance()); }
    void ParseRows(const Engine::Json::Array& list) override;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RBEPointMethodGroupEvent.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RBEPointMethodGroupDataManager, RBEPointMethodGroupData>;
extern template class OrvCore::DataManager<RBEPointMethodGroupDataManager, RBEPointMethodGroupData>;
