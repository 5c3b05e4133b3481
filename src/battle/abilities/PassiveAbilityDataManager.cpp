#include "battle/abilities/PassiveAbilityDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PassiveAbilityDataManager, PassiveAbilityData>;
template class OrvCore::DataManager<PassiveAbilityDataManager, PassiveAbilityData>;
