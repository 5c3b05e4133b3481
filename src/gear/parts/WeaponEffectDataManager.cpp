#include "gear/parts/WeaponEffectDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<WeaponEffectDataManager, WeaponEffectData>;
template class OrvCore::DataManager<WeaponEffectDataManager, WeaponEffectData>;
