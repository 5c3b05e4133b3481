/*
 * Instantiates the hell quest table's templates, which its header declares extern.
 */
#include "campaign/tables/QuestDataManager_2.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<QuestDataManager_2, QuestData>;
template class OrvCore::DataManagerV2<QuestDataManager_2, QuestData>;
