#include "campaign/tables/LeagueRewardDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<LeagueRewardDataManager, LeagueRewardData>;
template class OrvCore::DataManagerV2<LeagueRewardDataManager, LeagueRewardData>;
