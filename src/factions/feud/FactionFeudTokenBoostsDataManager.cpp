#include "factions/feud/FactionFeudTokenBoostsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<FactionFeudTokenBoostsDataManager, FactionFeudTokenBoostsData>;
template class OrvCore::DataManager<FactionFeudTokenBoostsDataManager, FactionFeudTokenBoostsData>;
