#include "classic/board/GemDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GemDataManager, GemData>;
template class OrvCore::DataManager<GemDataManager, GemData>;
