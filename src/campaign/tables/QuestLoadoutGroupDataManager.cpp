#include "campaign/tables/QuestLoadoutGroupDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<QuestLoadoutGroupDataManager, QuestLoadoutGroupData>;
template class OrvCore::DataManagerV2<QuestLoadoutGroupDataManager, QuestLoadoutGroupData>;
