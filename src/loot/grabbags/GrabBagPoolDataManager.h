// The table "db_BagPools.json": one row per item a bag can give ("ItemID", an item id with an
// optional ":" and amount). Every other column names a pool, the row's value there its weight.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/tables/PosterDataManager.h"
#include "core/data/DataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/economy/CurrencyDataManager.h"

class InventoryItem;

class GrabBagPoolData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    const std::string& ItemID() const { return ID(); }
    // The item id without its amount.
    std::string BaseItemID() const;
    // The row's item from the poster, currency, skin or weapon table, the first that holds it;
    // null for an empty id or an item none of them knows.
    std::shared_ptr<InventoryItem> GenerateInventoryItem() const;

    int SoftCurrencyLow = 0;
    int SoftCurrencyHigh = 0;
    int TokenLow = 0;
    int TokenHigh = 0;
    int TPPostersLow = 0;
    int TPPostersHigh = 0;
    int SSPostersHigh = 0;
};

struct GrabBagPoolWeight {
    GrabBagPoolData* data = nullptr;
    int weight = 0;
};

class GrabBagPoolDataManager : public OrvCore::DataManager<GrabBagPoolDataManager, GrabBagPoolData> {
public:
    GrabBagPoolDataManager() {
        AddDependency(PosterDataManager::Instance());
        AddDependency(CurrencyDataManager::Instance());
        AddDependency(SkinDataManager::Instance());
        AddDependency(WeaponDataManager::Instance());
    }

    // A pool's rows in file order with their weights; null for a pool no row joins.
    const std::vector<GrabBagPoolWeight>* GetPoolDataListByWeightID(std::string_view weightID) const;
    void Unload() override;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_BagPools.json"); }
    void ParseRow(const Engine::Json::Value& element, std::size_t index) override;
    void OnDataAdded(GrabBagPoolData* row, const Engine::Json::Object* object) override;

private:
    std::map<std::string, std::vector<GrabBagPoolWeight>, std::less<>> mPoolWeights;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GrabBagPoolDataManager, GrabBagPoolData>;
extern template class OrvCore::DataManager<GrabBagPoolDataManager, GrabBagPoolData>;
