#include "factions/feud/FactionFeudLeaderboardDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<FactionFeudLeaderboardDataManager, FactionFeudLeaderboardData>;
template class OrvCore::DataManager<FactionFeudLeaderboardDataManager, FactionFeudLeaderboardData>;
