// The table "db_GrabBagMysteryData.json": the card (picture, title, description) a bag shows for a
// whole group of its items, keyed by the group's item type.
#pragma once
#include <string>

#include "core/data/DataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"

class GrabBagMysteryData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;
    // The currency's own name as the title, when the currency exists.
    void UpdateDataFromCurrency(const std::string& currencyID);

    std::string TextureName;
    std::string Title;
    std::string Description;
};

class GrabBagPoolData;

class GrabBagMysteryDataManager : public OrvCore::DataManager<GrabBagMysteryDataManager, GrabBagMysteryData> {
public:
    GrabBagMysteryDataManager() { AddDependency(CurrencyDataManager::Instance()); }

    // The card of a group of that item type; null without a row of the type's name. The pool item
    // is not consulted (tokens find their card by tier instead).
    GrabBagMysteryData* GetMysteryData(GrabBagInfo::PoolItemType itemType,
                                       const GrabBagPoolData* pool = nullptr);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_GrabBagMysteryData.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GrabBagMysteryDataManager, GrabBagMysteryData>;
extern template class OrvCore::DataManager<GrabBagMysteryDataManager, GrabBagMysteryData>;
