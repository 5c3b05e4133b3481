#include "events/missions/MissionDataDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<MissionDataDataManager, MissionData>;
template class OrvCore::DataManager<MissionDataDataManager, MissionData>;
