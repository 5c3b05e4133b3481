#include "battle/model/BattleBackgroundDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<BattleBackgroundDataManager, BattleBackgroundData>;
