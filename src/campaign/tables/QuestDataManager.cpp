#include "campaign/tables/QuestDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<QuestDataManager, QuestData>;
template class OrvCore::DataManagerV2<QuestDataManager, QuestData>;
