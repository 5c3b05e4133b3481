#include "loot/gacha/GachaPoolDataManager.h"

#include "core/data/TableInstance.h"
#include "session/economy/RewardEntry.h"

template class OrvCore::DataManagerCore<GachaPoolDataManager, GachaWeightTable>;
template class OrvCore::DataManager<GachaPoolDataManager, GachaWeightTable>;

void GachaPoolDataManager::RegisterRewardKind() {
    RewardKinds::RegisterGachaPools(
        [](std::string_view id) { return HasInstance() && Instance().GetData(id, true) != nullptr; });
}
