#include "characters/visuals/packages/CharacterPropDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterPropDataManager, CharacterPropData>;
