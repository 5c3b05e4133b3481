#include "battle/abilities/ConsumableAbilityDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<ConsumableAbilityDataManager, ConsumableAbilityData>;
