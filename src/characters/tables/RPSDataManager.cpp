#include "characters/tables/RPSDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RPSDataManager, RPSData>;
