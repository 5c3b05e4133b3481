/*
 * Fetches the shared battle parameter table and narrows it with a checked cast.
 */
#include "modes/racing/battle/RacingBattleParamsDataManager.h"

#include "core/data/TableInstance.h"

RacingBattleParamsDataManager* RacingBattleParamsDataManager::Instance() {
    return dynamic_cast<RacingBattleParamsDataManager*>(&InstanceAs<RacingBattleParamsDataManager>());
}
