#include "events/rbe/RBEMilestoneDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RBEMilestoneDataManager, RBEMilestoneData>;
