/*
 * Instantiates the tips table's manager templates declared extern in its header.
 */
#include "menus/widgets/TipsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<TipsDataManager, TipsData>;
template class OrvCore::DataManager<TipsDataManager, TipsData>;
