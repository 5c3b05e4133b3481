#include "characters/tables/CharacterStatsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterStatsDataManager, CharacterStatsData>;
template class OrvCore::DataManager<CharacterStatsDataManager, CharacterStatsData>;
