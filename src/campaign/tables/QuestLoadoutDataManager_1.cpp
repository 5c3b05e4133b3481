/*
 * Instantiates the hard loadout table's templates, which its header declares extern.
 */
#include "campaign/tables/QuestLoadoutDataManager_1.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<QuestLoadoutDataManager_1, QuestLoadoutData>;
template class OrvCore::DataManagerV2<QuestLoadoutDataManager_1, QuestLoadoutData>;
