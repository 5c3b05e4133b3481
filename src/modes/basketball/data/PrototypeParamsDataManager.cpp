#include "modes/basketball/data/PrototypeParamsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PrototypeParamsDataManager, OrvCore::ParamsData>;
