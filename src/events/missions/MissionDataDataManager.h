// The table "db_Missions.json". So far its rows read only their ID; the rest belongs to the live events.
#pragma once
#include "core/data/DataManager.h"

class MissionData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

class MissionDataDataManager : public OrvCore::DataManager<MissionDataDataManager, MissionData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Missions.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<MissionDataDataManager, MissionData>;
extern template class OrvCore::DataManager<MissionDataDataManager, MissionData>;
