/*
 * Instantiates the hard quest table's templates, which its header declares extern.
 */
#include "campaign/tables/QuestDataManager_1.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<QuestDataManager_1, QuestData>;
template class OrvCore::DataManagerV2<QuestDataManager_1, QuestData>;
