// The table "db_RBEPointMethodGroupEvent.json". So far its rows read only their ID; the rest belongs to the
// live events.
#pragma once
#include "core/data/DataManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"

class RBEPointMethodGroupData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class RBEPointMethodGroupDataManager
    : public OrvCore::DataManager<RBEPointMethodGroupDataManager, RBEPointMethodGroupData> {
public:
    RBEPointMethodGroupDataManager() { AddDependency(RBEPointMethodDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RBEPointMethodGroupEvent.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RBEPointMethodGroupDataManager, RBEPointMethodGroupData>;
extern template class OrvCore::DataManager<RBEPointMethodGroupDataManager, RBEPointMethodGroupData>;
