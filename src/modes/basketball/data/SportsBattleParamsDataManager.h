// The table "db_BattleParams.json". A parameter table whose named parameters belong to the basketball match.
// It shares the battle parameter table's one instance and adds the sports parameters.
#pragma once
#include "battle/model/BattleParamsDataManager.h"

class SportsBattleParamsDataManager : public BattleParamsDataManager {
public:
    static BattleParamsDataManager& Instance();
};
