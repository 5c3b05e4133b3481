/*
 * Fills ObstacleData objects from rows of db_Obstacles.json and finds one by its obstacle kind,
 * and instantiates the table's manager templates for the whole program.
 */
#include "battle/board/ObstacleDataManager.h"

#include "core/data/TableInstance.h"

// The header declares both instantiations extern, so removing either one leaves other sources
// without its definitions at link time.
template class OrvCore::DataManagerCore<ObstacleDataManager, ObstacleData>;
template class OrvCore::DataManager<ObstacleDataManager, ObstacleData>;

#include "core/RJUtils.h"

void ObstacleData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "ObstacleID", ""));
    ObstacleType = OrvCore::DataTables::EnumByName<GXProto::ObstacleType>(
        RJUtils::LoadString(r, "ObstacleType", "None"), "ObstacleType");
    Points = RJUtils::LoadInt(r, "Points", 1000);
    DisplayName = RJUtils::LoadString(r, "nm", "");
    Description = RJUtils::LoadString(r, "dsc", "");
}

ObstacleData* ObstacleDataManager::GetDataByObstacleType(GXProto::ObstacleType ot) const {
    for (ObstacleData* row : DatabaseArray) {
        // The null test lets the scan pass over empty entries.
        if (row && row->ObstacleType == ot) {
            return row;
        }
    }
    return nullptr;
}
