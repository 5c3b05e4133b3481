#include "classic/board/GemModifierDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GemModifierDataManager, GemModifierData>;
template class OrvCore::DataManager<GemModifierDataManager, GemModifierData>;
