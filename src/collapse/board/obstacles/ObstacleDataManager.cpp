/*
 * Explicitly instantiates the table's manager templates, which the header declares extern.
 */
#include "collapse/board/obstacles/ObstacleDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<ObstacleDataManager, ObstacleData>;
template class OrvCore::DataManager<ObstacleDataManager, ObstacleData>;
