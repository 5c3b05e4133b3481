// The table "db_Obstacles.json": the special blocks of the collapse board. So far its rows read the
// obstacle columns that the character gems share; the rest belongs to the collapse board.
#pragma once
#include <string>

#include "battle/board/ObstacleType.h"
#include "core/data/DataManager.h"

class ObstacleData : public OrvCore::LoadableData {
public:
    // "ObstacleID", "ObstacleType" (a kind's exact name; another name fails the row), "Points",
    // "nm" and "dsc" (localisation keys).
    void Populate(const Engine::Json::Object* row) override;

    GXProto::ObstacleType ObstacleType = GXProto::ObstacleType::None;
    int Points = 1000;
    std::string DisplayName;
    std::string Description;
};

class ObstacleDataManager : public OrvCore::DataManager<ObstacleDataManager, ObstacleData> {
public:
    // The first row in file order of that kind; none without one.
    ObstacleData* GetDataByObstacleType(GXProto::ObstacleType ot) const;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Obstacles.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<ObstacleDataManager, ObstacleData>;
extern template class OrvCore::DataManager<ObstacleDataManager, ObstacleData>;
