#include "loot/grabbags/GrabBagPoolDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GrabBagPoolDataManager, GrabBagPoolData>;
template class OrvCore::DataManager<GrabBagPoolDataManager, GrabBagPoolData>;
