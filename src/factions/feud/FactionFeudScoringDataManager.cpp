#include "factions/feud/FactionFeudScoringDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<FactionFeudScoringDataManager, FactionFeudScoringData>;
template class OrvCore::DataManager<FactionFeudScoringDataManager, FactionFeudScoringData>;
