// The table "db_CashContract.json". So far its rows read only their ID; the rest belongs to the store.
#pragma once
#include "core/data/DataManager.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "session/CurrencyDataManager.h"

class CashContractData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ContractID"));
    }
};

class CashContractDataManager : public OrvCore::DataManager<CashContractDataManager, CashContractData> {
public:
    CashContractDataManager() {
        AddDependency(CurrencyDataManager::Instance());
        AddDependency(GrabBagDataManager::Instance());
    }

    // Lets the player's running contract find its row here, once the table has loaded.
    static void RegisterPlayerLookup();

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CashContract.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CashContractDataManager, CashContractData>;
extern template class OrvCore::DataManager<CashContractDataManager, CashContractData>;
