#include "events/rbe/RBEMilestoneDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RBEMilestoneDataManager, RBEMilestoneData>;
template class OrvCore::DataManager<RBEMilestoneDataManager, RBEMilestoneData>;
