// The racing stats by index.
#pragma once

enum class RacingStats {
    Power = 0,
    Accel = 1,
    Jump = 2,
    Control = 3,
    Drift = 4,
    BoostPoints = 5,
    TurboSpeed = 6,
    TurboDuration = 7,
    Count = 8
};
