#include "battle/abilities/AbilityUpgradeCostDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<AbilityUpgradeCostDataManager, AbilityUpgradeCostData>;
template class OrvCore::DataManager<AbilityUpgradeCostDataManager, AbilityUpgradeCostData>;
