#include "loot/grabbags/GrabBagMysteryDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GrabBagMysteryDataManager, GrabBagMysteryData>;
template class OrvCore::DataManager<GrabBagMysteryDataManager, GrabBagMysteryData>;
