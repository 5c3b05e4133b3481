/*
 * Instantiates the evergreen table's manager templates once, matching the extern template
 * declarations in its header.
 */
#include "fightcard/loadouts/LoadoutParamsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<EvergreenLoadoutParamDataManager, OrvCore::ParamsData>;
template class OrvCore::DataManagerV2<EvergreenLoadoutParamDataManager, OrvCore::ParamsData>;
template class OrvCore::ParamsDataManager<EvergreenLoadoutParamDataManager>;
