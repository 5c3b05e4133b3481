#include "characters/tables/WrestlerLinksDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<WrestlerLinksDataManager, WrestlerLinksData>;
template class OrvCore::DataManager<WrestlerLinksDataManager, WrestlerLinksData>;
