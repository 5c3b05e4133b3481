#include "campaign/tables/QuestLoadoutGroupDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<QuestLoadoutGroupDataManager, QuestLoadoutGroupData>;
