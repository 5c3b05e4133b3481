/*
 * Instantiates the two manager templates the header declares extern for this table.
 */
#include "events/pvp/PVPScheduleDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PVPScheduleDataManager, PVPScheduleData>;
template class OrvCore::DataManager<PVPScheduleDataManager, PVPScheduleData>;
