#include "events/missions/GameAchievementDataDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GameAchievementDataDataManager, GameAchievementData>;
template class OrvCore::DataManager<GameAchievementDataDataManager, GameAchievementData>;
