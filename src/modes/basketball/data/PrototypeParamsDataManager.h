// The table "db_PrototypeParams.json". A parameter table whose named parameters belong to the basketball
// match.
#pragma once
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "core/data/ParamsDataManager.h"

class PrototypeParamsDataManager : public OrvCore::ParamsDataManager<PrototypeParamsDataManager> {
public:
    // The parameter sets a match may play by.
    enum class ParamSetType { None = 0, Collapse = 1, Collapse2 = 2, Collapse3 = 3, Collapse4 = 4 };

    PrototypeParamsDataManager() {
        AddDependency(PassiveAbilityDataManager::Instance());
        AddDependency(ConsumableDataManager::Instance());
        AddDependency(AbilityDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PrototypeParams.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PrototypeParamsDataManager, OrvCore::ParamsData>;
extern template class OrvCore::DataManagerV2<PrototypeParamsDataManager, OrvCore::ParamsData>;
extern template class OrvCore::ParamsDataManager<PrototypeParamsDataManager>;
