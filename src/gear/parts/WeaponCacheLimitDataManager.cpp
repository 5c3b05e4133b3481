#include "gear/parts/WeaponCacheLimitDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<WeaponCacheLimitDataManager, WeaponCacheLimitData>;
template class OrvCore::DataManager<WeaponCacheLimitDataManager, WeaponCacheLimitData>;
