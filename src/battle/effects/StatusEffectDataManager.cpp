#include "battle/effects/StatusEffectDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<StatusEffectDataManager, StatusEffectData>;
template class OrvCore::DataManager<StatusEffectDataManager, StatusEffectData>;
