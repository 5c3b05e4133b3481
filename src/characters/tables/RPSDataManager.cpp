#include "characters/tables/RPSDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RPSDataManager, RPSData>;
template class OrvCore::DataManager<RPSDataManager, RPSData>;
