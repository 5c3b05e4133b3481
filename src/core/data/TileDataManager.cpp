/*
 * Compiles the tile table's generic members here, so other files need only declarations.
 */
#include "core/data/TileDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<TileDataManager, TileData>;
template class OrvCore::DataManager<TileDataManager, TileData>;
