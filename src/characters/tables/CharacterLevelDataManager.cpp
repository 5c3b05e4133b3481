#include "characters/tables/CharacterLevelDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterLevelDataManager, CharacterLevelData>;
template class OrvCore::DataManagerV2<CharacterLevelDataManager, CharacterLevelData>;
