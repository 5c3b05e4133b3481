#include "loot/gacha/SSPreviewDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<SSPreviewDataManager, SSPreviewData>;
template class OrvCore::DataManager<SSPreviewDataManager, SSPreviewData>;
