/*
 * Instantiates the table's two base templates once, matching the header's extern declarations.
 */
#include "content/bundles/RequiredWrestlerDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RequiredWrestlerDataManager, RequiredWrestlerData>;
template class OrvCore::DataManager<RequiredWrestlerDataManager, RequiredWrestlerData>;
