#include "modes/basketball/data/SportsBattleParamsDataManager.h"

#include "core/data/TableInstance.h"

BattleParamsDataManager& SportsBattleParamsDataManager::Instance() {
    return InstanceAs<SportsBattleParamsDataManager>();
}
