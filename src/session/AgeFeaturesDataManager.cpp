#include "session/AgeFeaturesDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<AgeFeaturesDataManager, AgeFeaturesData>;
template class OrvCore::DataManager<AgeFeaturesDataManager, AgeFeaturesData>;
