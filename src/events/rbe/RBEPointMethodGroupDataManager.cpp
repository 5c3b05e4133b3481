#include "events/rbe/RBEPointMethodGroupDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RBEPointMethodGroupDataManager, RBEPointMethodGroupData>;
template class OrvCore::DataManager<RBEPointMethodGroupDataManager, RBEPointMethodGroupData>;
