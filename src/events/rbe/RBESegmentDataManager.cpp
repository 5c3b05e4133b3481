#include "events/rbe/RBESegmentDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RBESegmentDataManager, RBESegmentData>;
template class OrvCore::DataManager<RBESegmentDataManager, RBESegmentData>;
