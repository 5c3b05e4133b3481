#include "gear/parts/WeaponDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<WeaponDataManager, WeaponData>;
template class OrvCore::DataManager<WeaponDataManager, WeaponData>;
