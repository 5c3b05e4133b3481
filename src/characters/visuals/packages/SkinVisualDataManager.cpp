#include "characters/visuals/packages/SkinVisualDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<SkinVisualDataManager, SkinVisualData>;
template class OrvCore::DataManager<SkinVisualDataManager, SkinVisualData>;
