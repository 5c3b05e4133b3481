// The battle parameter table "db_BattleParams.json" in its racing form. It shares the table's one
// instance with the basketball form: whichever form is asked for first makes it.
#pragma once
#include "battle/model/BattleParamsDataManager.h"

class RacingBattleParamsDataManager : public BattleParamsDataManager {
public:
    // The shared instance when it is of this form (made as this form when there is none yet);
    // null when the other form made it.
    static RacingBattleParamsDataManager* Instance();
};
