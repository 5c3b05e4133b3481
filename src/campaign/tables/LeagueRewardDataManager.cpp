#include "campaign/tables/LeagueRewardDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<LeagueRewardDataManager, LeagueRewardData>;
