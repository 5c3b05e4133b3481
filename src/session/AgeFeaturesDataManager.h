// The table "db_AgeFeatures.json". So far its rows read only their ID; the rest belongs to the session.
#pragma once
#include "core/data/DataManager.h"

class AgeFeaturesData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "LockedMenuType"));
    }
};

class AgeFeaturesDataManager : public OrvCore::DataManager<AgeFeaturesDataManager, AgeFeaturesData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_AgeFeatures.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<AgeFeaturesDataManager, AgeFeaturesData>;
extern template class OrvCore::DataManager<AgeFeaturesDataManager, AgeFeaturesData>;
