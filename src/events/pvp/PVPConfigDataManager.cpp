/*
 * Instantiates the two manager base templates that the header declares extern.
 */
#include "events/pvp/PVPConfigDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<PVPConfigDataManager, OrvCore::DummyData>;
template class OrvCore::DataManager<PVPConfigDataManager, OrvCore::DummyData>;
