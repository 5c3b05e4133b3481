#include "campaign/tables/LeagueDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<LeagueDataManager, LeagueData>;
template class OrvCore::DataManager<LeagueDataManager, LeagueData>;
