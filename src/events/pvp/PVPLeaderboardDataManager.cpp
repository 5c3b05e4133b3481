/*
 * Instantiates the league table's manager templates once, matching the header's extern template
 * declarations.
 */
#include "events/pvp/PVPLeaderboardDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PVPLeaderboardDataManager, PVPLeaderboardData>;
template class OrvCore::DataManager<PVPLeaderboardDataManager, PVPLeaderboardData>;
