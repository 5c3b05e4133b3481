#include "factions/FactionPermissionsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<FactionPermissionsDataManager, FactionPermissionData>;
template class OrvCore::DataManager<FactionPermissionsDataManager, FactionPermissionData>;
