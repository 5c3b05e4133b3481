/*
 * Instantiates the boost table's manager templates, which the header declares extern.
 */
#include "crew/boosts/BoostDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<BoostDataManager, BoostData>;
template class OrvCore::DataManager<BoostDataManager, BoostData>;
