#include "events/rewards/DailyRewardDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<DailyRewardDataManager, DailyRewardData>;
template class OrvCore::DataManager<DailyRewardDataManager, DailyRewardData>;
