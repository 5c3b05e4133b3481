#include "modes/basketball/data/PrototypeParamsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PrototypeParamsDataManager, OrvCore::ParamsData>;
template class OrvCore::DataManagerV2<PrototypeParamsDataManager, OrvCore::ParamsData>;
template class OrvCore::ParamsDataManager<PrototypeParamsDataManager>;
