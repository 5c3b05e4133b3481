#include "factions/perks/FactionPerksDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<FactionPerksDataManager, FactionPerkDataItem>;
template class OrvCore::DataManager<FactionPerksDataManager, FactionPerkDataItem>;
