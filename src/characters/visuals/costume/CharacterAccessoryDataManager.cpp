#include "characters/visuals/costume/CharacterAccessoryDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterAccessoryDataManager, CharacterAccessoryData>;
