#include "battle/scripts/ConsumableDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<ConsumableDataManager, ConsumableData>;
template class OrvCore::DataManager<ConsumableDataManager, ConsumableData>;
