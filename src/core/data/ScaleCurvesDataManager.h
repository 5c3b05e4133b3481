// Scales a value by the player's level.
#pragma once
#include <functional>
#include <vector>

#include "core/Singleton.h"

class ScaleCurvesDataManager : public OrvCore::OrvSingleton<ScaleCurvesDataManager> {
public:
    // The first scale value (1 when there is none) times input, rounded half to even.
    static int ComputeLinearScaling(int input, const std::vector<float>& scaleValues);
    // The first scale value (1 when there is none) to the power input, rounded half to even.
    static int ComputeGeometricScaling(int input, const std::vector<float>& scaleValues);
    // The player's rank minus 1 once the saved player state exists; 1 before.
    static int GetPlayerLevel();
    // Where the player's level comes from; set by the holder of the saved state.
    static inline std::function<int()> PlayerLevelSource;
};
