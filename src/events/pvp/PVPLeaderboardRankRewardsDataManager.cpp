/*
 * Instantiates the rank bracket table's manager templates once; the header's extern declarations
 * keep other sources from doing so.
 */
#include "events/pvp/PVPLeaderboardRankRewardsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PVPLeaderboardRankRewardsDataManager, PVPLeaderboardRankRewardsData>;
template class OrvCore::DataManager<PVPLeaderboardRankRewardsDataManager, PVPLeaderboardRankRewardsData>;
