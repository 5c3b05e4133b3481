// The holder of the player's state. Only what the global parameters read exists yet: the
// player's rank level.
#pragma once
#include <memory>

#include "core/Singleton.h"

class QFPlayerData {
public:
    struct LevelData {
        int mCurrentLevel = 1;
    };
    LevelData RankXpLevelData;
};

struct QFSaveData {
    // Absent until the saved state has loaded.
    std::unique_ptr<QFPlayerData> PlayerData;
};

class PlayerInfoScript : public OrvCore::Singleton<PlayerInfoScript> {
public:
    QFSaveData SaveData;

    // The player's current rank level; 0 while no player data has loaded.
    int GetRankLevel() const {
        return SaveData.PlayerData ? SaveData.PlayerData->RankXpLevelData.mCurrentLevel : 0;
    }
};
