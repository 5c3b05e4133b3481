#include "loot/grabbags/GrabBagDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GrabBagDataManager, GrabBagData>;
template class OrvCore::DataManager<GrabBagDataManager, GrabBagData>;
