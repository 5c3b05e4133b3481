#include "core/data/TPModifierDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<TPModifierDataManager, TPModifierData>;
