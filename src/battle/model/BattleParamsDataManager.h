// The table "db_BattleParams.json". A parameter table whose named parameters belong to the battle model.
#pragma once
#include "core/data/ParamsDataManager.h"

class BattleParamsDataManager : public OrvCore::ParamsDataManager<BattleParamsDataManager> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_BattleParams.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<BattleParamsDataManager, OrvCore::ParamsData>;
extern template class OrvCore::DataManagerV2<BattleParamsDataManager, OrvCore::ParamsData>;
extern template class OrvCore::ParamsDataManager<BattleParamsDataManager>;
