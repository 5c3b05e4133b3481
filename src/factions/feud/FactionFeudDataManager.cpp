#include "factions/feud/FactionFeudDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<FactionFeudDataManager, FactionFeudData>;
template class OrvCore::DataManager<FactionFeudDataManager, FactionFeudData>;
