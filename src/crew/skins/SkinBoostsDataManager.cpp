#include "crew/skins/SkinBoostsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<SkinBoostsDataManager, SkinBoostsData>;
template class OrvCore::DataManager<SkinBoostsDataManager, SkinBoostsData>;
