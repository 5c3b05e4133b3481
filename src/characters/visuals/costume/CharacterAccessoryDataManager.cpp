#include "characters/visuals/costume/CharacterAccessoryDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterAccessoryDataManager, CharacterAccessoryData>;
template class OrvCore::DataManagerV2<CharacterAccessoryDataManager, CharacterAccessoryData>;
