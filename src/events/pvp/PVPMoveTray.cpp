// The computer priorities PVP gives the three ability slots of every fighter.
#include <array>

#include "battle/model/PlayerState.h"
#include "events/pvp/PVPConfigDataManager.h"

std::array<int, 3> PlayerStateHooks::PVPMoveTrayPriorities() {
    return {PVPConfigDataManager::MoveTrayPos1, PVPConfigDataManager::MoveTrayPos2,
            PVPConfigDataManager::MoveTrayPos3};
}
