#include "characters/visuals/costume/CostumeDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CostumeDataManager, CostumeData>;
template class OrvCore::DataManagerV2<CostumeDataManager, CostumeData>;
