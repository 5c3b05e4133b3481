/*
 * Instantiates the milestone table's two manager base templates once, for other files to link
 * against.
 */
#include "events/pvp/PVPMilestoneRewardDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PVPMilestoneRewardDataManager, PVPMilestoneRewardData>;
template class OrvCore::DataManager<PVPMilestoneRewardDataManager, PVPMilestoneRewardData>;
