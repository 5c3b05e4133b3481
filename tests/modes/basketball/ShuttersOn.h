#pragma once

#include "modes/basketball/match/BattleGameVRN.h"

// The match keeps its switch-team shutters off; a test that plays them switches them on for its
// own length only.
struct ShuttersOn {
    bool before = BattleGameVRN::UsePhaseShutters;
    ShuttersOn() { BattleGameVRN::UsePhaseShutters = true; }
    ~ShuttersOn() { BattleGameVRN::UsePhaseShutters = before; }
    ShuttersOn(const ShuttersOn&) = delete;
    ShuttersOn& operator=(const ShuttersOn&) = delete;
};
