#include "gear/parts/WeaponLevelDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<WeaponLevelDataManager, WeaponLevelData>;
template class OrvCore::DataManager<WeaponLevelDataManager, WeaponLevelData>;
