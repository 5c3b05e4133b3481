#include "modes/basketball/data/SportsBattleParamsDataManager.h"

BattleParamsDataManager& SportsBattleParamsDataManager::Instance() {
    return InstanceAs<SportsBattleParamsDataManager>();
}
