#include "loot/gacha/GachaPoolDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GachaPoolDataManager, GachaWeightTable>;
template class OrvCore::DataManager<GachaPoolDataManager, GachaWeightTable>;
