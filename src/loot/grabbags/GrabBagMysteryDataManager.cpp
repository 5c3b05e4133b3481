/*
 * Loads the cards that stand for a whole group of bag items and finds one by the group's item
 * type. A row first fills its texts from its own columns; the two currency cards then take their
 * title from the currency table, which is why that table is a dependency of this one.
 */
#include "loot/grabbags/GrabBagMysteryDataManager.h"

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<GrabBagMysteryDataManager, GrabBagMysteryData>;
template class OrvCore::DataManager<GrabBagMysteryDataManager, GrabBagMysteryData>;

void GrabBagMysteryData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    using OrvCore::RJUtils;
    SetID(RJUtils::LoadLocalizedString(r, "ID", ""));
    TextureName = "UI/GrabBagMysterySprites/" + RJUtils::LoadLocalizedString(r, "TextureName", "");
    Title = RJUtils::LoadLocalizedString(r, "Title", "");
    Description = RJUtils::LoadLocalizedString(r, "Description", "");
    if (ID() == "CurrencySoft") {
        UpdateDataFromCurrency("SoftCurrency");
    } else if (ID() == "CurrencyHard") {
        UpdateDataFromCurrency("HardCurrency");
    }
}

void GrabBagMysteryData::UpdateDataFromCurrency(const std::string& currencyID) {
    // Without such a currency row the title read from the card's own row stays.
    if (const CurrencyData* currency = CurrencyDataManager::Instance().GetData(currencyID, true)) {
        Title = currency->CurrencyName();
    }
}

GrabBagMysteryData* GrabBagMysteryDataManager::GetMysteryData(GrabBagInfo::PoolItemType itemType,
                                                              const GrabBagPoolData* /*pool*/) {
    const std::string id = GrabBagInfo::PoolItemTypeName(itemType);
    // An item type without a name has no card, so the table is not asked at all.
    return id.empty() ? nullptr : GetData(id, true);
}
