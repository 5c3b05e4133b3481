#include "events/rbe/RBEEventDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RBEEventDataManager, RBEEventData>;
