#include "core/data/TileDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<TileDataManager, TileData>;
