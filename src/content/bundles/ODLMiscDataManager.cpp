#include "content/bundles/ODLMiscDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<ODLMiscDataManager, ODLMiscData>;
template class OrvCore::DataManager<ODLMiscDataManager, ODLMiscData>;
