#include "characters/tables/CharacterCategoryDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterCategoryDataManager, CharacterCategoryData>;
template class OrvCore::DataManager<CharacterCategoryDataManager, CharacterCategoryData>;
