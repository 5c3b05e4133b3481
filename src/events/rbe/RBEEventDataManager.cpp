#include "events/rbe/RBEEventDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RBEEventDataManager, RBEEventData>;
template class OrvCore::DataManager<RBEEventDataManager, RBEEventData>;
