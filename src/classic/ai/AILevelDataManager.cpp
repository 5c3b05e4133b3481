/*
 * Builds the level table's manager templates here, once for the program.
 */
#include "classic/ai/AILevelDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<AILevelDataManager, AILevelData>;
template class OrvCore::DataManager<AILevelDataManager, AILevelData>;
