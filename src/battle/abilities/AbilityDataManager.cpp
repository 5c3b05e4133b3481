#include "battle/abilities/AbilityDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<AbilityDataManager, AbilityData>;
template class OrvCore::DataManager<AbilityDataManager, AbilityData>;
