#include "session/PlayerRankRewardsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PlayerRankRewardsDataManager, PlayerRankRewardsData>;
template class OrvCore::DataManager<PlayerRankRewardsDataManager, PlayerRankRewardsData>;
