#include "store/offers/CashContractDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CashContractDataManager, CashContractData>;
template class OrvCore::DataManager<CashContractDataManager, CashContractData>;
