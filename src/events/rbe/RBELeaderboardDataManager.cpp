#include "events/rbe/RBELeaderboardDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RBELeaderboardDataManager, RBELeaderboardData>;
template class OrvCore::DataManager<RBELeaderboardDataManager, RBELeaderboardData>;
