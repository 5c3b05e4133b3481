#include "content/bundles/ODLMiscDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<ODLMiscDataManager, ODLMiscData>;
