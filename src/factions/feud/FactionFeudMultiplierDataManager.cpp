#include "factions/feud/FactionFeudMultiplierDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<FactionFeudMultiplierDataManager, FactionFeudMultiplierData>;
template class OrvCore::DataManager<FactionFeudMultiplierDataManager, FactionFeudMultiplierData>;
