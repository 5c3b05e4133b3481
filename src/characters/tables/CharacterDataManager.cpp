#include "characters/tables/CharacterDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterDataManager, CharacterData>;
template class OrvCore::DataManager<CharacterDataManager, CharacterData>;
