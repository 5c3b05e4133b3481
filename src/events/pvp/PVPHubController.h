// The PVP hub. So far only the request that tells the server the player's PVP defence.
#pragma once
#include "server/ServerCallbacks.h"

class PVPHubController {
public:
    // Message type of the server's answer to the defence.
    static constexpr int SET_PVP = 2040;

    // Sends the live player's defence; nothing (and false) while the player has no multiplayer
    // name. With block the UI waits for SET_PVP.
    static bool SetPVPData(OrvCore::MessageCallback callback, bool block);
};
