#include "factions/feud/FactionFeudTrophyDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<FactionFeudTrophyDataManager, FactionFeudTrophyData>;
template class OrvCore::DataManager<FactionFeudTrophyDataManager, FactionFeudTrophyData>;
