// The table "db_Obstacles.json": the special blocks of the collapse board. So far its rows read the
// obstacle columns that the character gems share; the rest belongs to the collapse board.
#pragma once
#include <string>

#include "battle/board/PZGameBlockObstacle.h"
#include "core/data/DataManager.h"

class ObstacleData : public OrvCore::LoadableData {
public:
    // "ObstacleID", "ObstacleType" (a kind's exact name; another name fails the row), "Points",
    // "nm" and "dsc" (localisation keys).
    void Populate(const Engine::Json::Object* row) override;

    GXProto::PZGameBlockObstacle::ObstacleType ObstacleType =
        GXProto::PZGameBlockObstacle::ObstacleType::None;
    int Points = 1000;
    std::string DisplayName;
    std::string Description;
};

class ObstacleDataManager : public OrvCore::DataManager<ObstacleDataManager, ObstacleData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Obstacles.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<ObstacleDataManager, ObstacleData>;
extern template class OrvCore::DataManager<ObstacleDataManager, ObstacleData>;
