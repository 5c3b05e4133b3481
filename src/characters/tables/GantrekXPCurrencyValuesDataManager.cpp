#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GantrekXPCurrencyValuesDataManager, GantrekXPCurrencyValues>;
template class OrvCore::DataManager<GantrekXPCurrencyValuesDataManager, GantrekXPCurrencyValues>;
