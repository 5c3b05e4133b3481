#include "battle/model/BattleBackgroundDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<BattleBackgroundDataManager, BattleBackgroundData>;
template class OrvCore::DataManagerV2<BattleBackgroundDataManager, BattleBackgroundData>;
