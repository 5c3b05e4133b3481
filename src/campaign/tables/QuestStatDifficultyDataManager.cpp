#include "campaign/tables/QuestStatDifficultyDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<QuestStatDifficultyDataManager, QuestStatDifficultyData>;
template class OrvCore::DataManager<QuestStatDifficultyDataManager, QuestStatDifficultyData>;
