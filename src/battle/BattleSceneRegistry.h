// The battle scene's registry. Only the developer-battle mark exists yet.
#pragma once

class BattleSceneRegistry {
public:
    // A battle started from the developer tools.
    static inline bool IsDebugBattle = false;
};
