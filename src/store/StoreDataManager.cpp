#include "store/StoreDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<StoreDataManager, StoreData>;
template class OrvCore::DataManager<StoreDataManager, StoreData>;
