#include "campaign/tables/QuestLoadoutDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<QuestLoadoutDataManager, QuestLoadoutData>;
template class OrvCore::DataManagerV2<QuestLoadoutDataManager, QuestLoadoutData>;
