// The computer priorities PVP gives the three ability slots of every fighter.
#include <array>

#include "battle/model/PlayerState.h"

std::array<int, 3> PlayerStateHooks::PVPMoveTrayPriorities() {
    // The PVP settings "MoveTrayPos1".."MoveTrayPos3" at their defaults: the PVP table reads none
    // of its settings yet.
    return {100, 200, 300};
}
