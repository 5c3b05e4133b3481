// The table "db_RBEPointMethods.json". So far its rows read only their ID; the rest belongs to the live
// events.
#pragma once
#include "core/data/DataManager.h"

class RBEPointMethodData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "PointType"));
    }
};

class RBEPointMethodDataManager : public OrvCore::DataManager<RBEPointMethodDataManager, RBEPointMethodData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RBEPointMethods.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RBEPointMethodDataManager, RBEPointMethodData>;
extern template class OrvCore::DataManager<RBEPointMethodDataManager, RBEPointMethodData>;
