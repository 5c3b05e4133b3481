#include "characters/tables/SSGroupDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<SSGroupDataManager, SSGroupData>;
template class OrvCore::DataManager<SSGroupDataManager, SSGroupData>;
