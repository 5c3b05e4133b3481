/*
 * Holds the one explicit instantiation that every user of the modifier table links against.
 */
#include "core/data/TPModifierDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<TPModifierDataManager, TPModifierData>;
template class OrvCore::DataManager<TPModifierDataManager, TPModifierData>;
