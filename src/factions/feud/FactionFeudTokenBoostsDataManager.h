// The table "db_FactionFeudTokenBoosts.json": the boost each feud token grants the lineup that
// joined with it. A row's id is also its token's currency id.
#pragma once
#include <string_view>

#include "core/data/DataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/boosts/BoostDataManager.h"

class FactionFeudTokenBoostsData : public OrvCore::LoadableData {
public:
    // Null when the currency or boost is unknown (or no boost is named).
    CurrencyData* factionFeudToken = nullptr;
    BoostData* boost = nullptr;

    void Populate(const Engine::Json::Object* row) override;
};

class FactionFeudTokenBoostsDataManager
    : public OrvCore::DataManager<FactionFeudTokenBoostsDataManager, FactionFeudTokenBoostsData> {
public:
    FactionFeudTokenBoostsDataManager() {
        AddDependency(CurrencyDataManager::Instance());
        AddDependency(BoostDataManager::Instance());
    }
    // The token's boost; null for an unknown token or one without a boost.
    BoostData* GetBoost(std::string_view id);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FactionFeudTokenBoosts.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionFeudTokenBoostsDataManager, FactionFeudTokenBoostsData>;
extern template class OrvCore::DataManager<FactionFeudTokenBoostsDataManager, FactionFeudTokenBoostsData>;
