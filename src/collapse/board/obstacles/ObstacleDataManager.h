// The table "db_Obstacles.json". So far its rows read only their ID; the rest belongs to the collapse board.
#pragma once
#include "core/data/DataManager.h"

class ObstacleData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ObstacleID"));
    }
};

class ObstacleDataManager : public OrvCore::DataManager<ObstacleDataManager, ObstacleData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Obstacles.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<ObstacleDataManager, ObstacleData>;
extern template class OrvCore::DataManager<ObstacleDataManager, ObstacleData>;
