#include "factions/feud/FactionFeudLeaderboardDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<FactionFeudLeaderboardDataManager, FactionFeudLeaderboardData>;
