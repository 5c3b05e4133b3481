// The table "db_RBEPointMethodGroupBonus.json". So far its rows read only their ID; the rest belongs to the
// live events.
#pragma once
#include "core/data/DataManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"
#include "events/rbe/RBEPointMethodGroupDataManager.h"

class RBEPointMethodGroupDataBonusManager
    : public OrvCore::DataManager<RBEPointMethodGroupDataBonusManager, RBEPointMethodGroupData> {
public:
    RBEPointMethodGroupDataBonusManager() { AddDependency(RBEPointMethodDataManager::Instance()); }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RBEPointMethodGroupBonus.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RBEPointMethodGroupDataBonusManager, RBEPointMethodGroupData>;
extern template class OrvCore::DataManager<RBEPointMethodGroupDataBonusManager, RBEPointMethodGroupData>;
