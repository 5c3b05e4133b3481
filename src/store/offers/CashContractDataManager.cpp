#include "store/offers/CashContractDataManager.h"

#include "core/data/TableInstance.h"
#include "session/player/QFPlayerData.h"

template class OrvCore::DataManagerCore<CashContractDataManager, CashContractData>;
template class OrvCore::DataManager<CashContractDataManager, CashContractData>;

void CashContractDataManager::RegisterPlayerLookup() {
    QFPlayerData::RegisterCashContractLookup({
        .find = [](const std::string& id) -> const CashContractData* {
            if (!HasInstance() || !Instance().IsLoaded()) {
                return nullptr;
            }
            return Instance().GetData(id, true);
        },
        .id = [](const CashContractData& row) { return row.ID(); },
    });
}
