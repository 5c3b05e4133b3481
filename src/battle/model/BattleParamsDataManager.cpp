/*
 * Compiles the battle parameter table's three template bases once, as the header's extern
 * declarations require.
 */
#include "battle/model/BattleParamsDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<BattleParamsDataManager, OrvCore::ParamsData>;
template class OrvCore::DataManagerV2<BattleParamsDataManager, OrvCore::ParamsData>;
template class OrvCore::ParamsDataManager<BattleParamsDataManager>;
