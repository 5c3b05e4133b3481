/*
 * Instantiates the hell loadout table's templates, which its header declares extern.
 */
#include "campaign/tables/QuestLoadoutDataManager_2.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<QuestLoadoutDataManager_2, QuestLoadoutData>;
template class OrvCore::DataManagerV2<QuestLoadoutDataManager_2, QuestLoadoutData>;
