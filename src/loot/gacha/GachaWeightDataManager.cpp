#include "loot/gacha/GachaWeightDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GachaWeightDataManager, GachaWeightTable>;
template class OrvCore::DataManager<GachaWeightDataManager, GachaWeightTable>;
