#include "store/ads/OrvAdRewardsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<OrvAdRewardsDataManager, OrvAdRewardsData>;
template class OrvCore::DataManager<OrvAdRewardsDataManager, OrvAdRewardsData>;
