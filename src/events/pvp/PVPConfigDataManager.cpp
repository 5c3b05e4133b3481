#include "events/pvp/PVPConfigDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PVPConfigDataManager, OrvCore::DummyData>;
