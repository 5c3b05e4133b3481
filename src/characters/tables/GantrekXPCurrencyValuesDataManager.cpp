/*
 * Turns amounts of XP items into XP by searching the rows for the currency's ID text, so the sums
 * work even where a row's own currency lookup found nothing.
 */
#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GantrekXPCurrencyValuesDataManager, GantrekXPCurrencyValues>;
template class OrvCore::DataManager<GantrekXPCurrencyValuesDataManager, GantrekXPCurrencyValues>;

#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "gear/economy/CurrencyDataManager.h"

void GantrekXPCurrencyValues::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "ID", ""));
    CurrencyID = RJUtils::LoadString(r, "cid", "");
    XPValue = RJUtils::LoadInt(r, "xp", 0);
    if (XPValue < 0) {
        // A negative worth would take XP away when the item is spent: it is worth nothing instead,
        // and the rest of the table still loads.
        XPValue = 0;
    }
    // Looked up once, while the row is read: if the currency table has no instance by then, the
    // pointer stays null until the row is populated again.
    Currency = CurrencyID.empty() || !CurrencyDataManager::HasInstance()
                   ? nullptr
                   : CurrencyDataManager::Instance().GetData(CurrencyID, true);
}

int GantrekXPCurrencyValuesDataManager::CalcXPValue(std::string_view currencyId, int amount) const {
    for (const GantrekXPCurrencyValues* row : DatabaseArray) {
        if (row->CurrencyID == currencyId) {
            // 3 units worth 250 XP each give 750.
            return amount * row->XPValue;
        }
    }
    return 0;
}

int GantrekXPCurrencyValuesDataManager::CalcXPValue(const CurrencyData* currency, int amount) const {
    return currency ? CalcXPValue(currency->ID(), amount) : 0;
}

std::vector<std::string> GantrekXPCurrencyValuesDataManager::GetAllCurrencyIDs() const {
    std::vector<std::string> out;
    for (const GantrekXPCurrencyValues* row : DatabaseArray) {
        // A later row that repeats an ID is left out here, while CalcXPValue goes through such
        // rows too and can match them by currency.
        if (!row->ID().empty() && FindKeyedRow(row->ID()) == row) {
            out.push_back(row->CurrencyID);
        }
    }
    return out;
}
