#include "events/pvp/PVPScheduleDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PVPScheduleDataManager, PVPScheduleData>;
