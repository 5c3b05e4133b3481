#include "events/rbe/RBEPointMethodDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RBEPointMethodDataManager, RBEPointMethodData>;
template class OrvCore::DataManager<RBEPointMethodDataManager, RBEPointMethodData>;
