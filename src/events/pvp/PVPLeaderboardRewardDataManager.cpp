/*
 * Instantiates the league reward table's manager templates once, as the header's extern template
 * declarations require.
 */
#include "events/pvp/PVPLeaderboardRewardDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PVPLeaderboardRewardDataManager, PVPLeaderboardRewardData>;
template class OrvCore::DataManager<PVPLeaderboardRewardDataManager, PVPLeaderboardRewardData>;
