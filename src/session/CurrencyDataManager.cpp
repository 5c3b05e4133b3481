#include "session/CurrencyDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CurrencyDataManager, CurrencyData>;
template class OrvCore::DataManager<CurrencyDataManager, CurrencyData>;
