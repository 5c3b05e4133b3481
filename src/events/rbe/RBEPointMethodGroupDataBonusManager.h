// The table "db_RBEPointMethodGroupBonus.json": the bonus point methods that segments name,
// grouped as the event groups are.
#pragma once
#include "core/data/DataManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"
#include "events/rbe/RBEPointMethodGroupDataManager.h"

class RBEPointMethodGroupDataBonusManager
    : public OrvCore::DataManager<RBEPointMethodGroupDataBonusManager, RBEPointMethodGroupData> {
public:
    RBEPointMethodGroupDataBonusManager() { AddDependency(RBEPointMethodDataManager::Instance()); }
    void ParseRows(const Engine::Json::Array& list) override;

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RBEPointMethodGroupBonus.json");
    }
};

// Built in the event groups' source file.
extern template class OrvCore::DataManagerCore<RBEPointMethodGroupDataBonusManager, RBEPointMethodGroupData>;
extern template class OrvCore::DataManager<RBEPointMethodGroupDataBonusManager, RBEPointMethodGroupData>;
