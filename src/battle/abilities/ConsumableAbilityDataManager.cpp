#include "battle/abilities/ConsumableAbilityDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<ConsumableAbilityDataManager, ConsumableAbilityData>;
template class OrvCore::DataManager<ConsumableAbilityDataManager, ConsumableAbilityData>;
