#include "session/AgeFeaturesDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<AgeFeaturesDataManager, AgeFeaturesData>;
