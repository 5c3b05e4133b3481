#include "loot/gacha/GachaEventDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GachaEventDataManager, GachaEventData>;
template class OrvCore::DataManager<GachaEventDataManager, GachaEventData>;
