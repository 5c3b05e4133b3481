// The PVP hub. So far only the request that tells the server the player's PVP defence.
#pragma once
#include "server/ServerCallbacks.h"

class PVPHubController {
public:
    // Sends the live player's defence; nothing (and false) while the player has no multiplayer
    // name. With block the UI waits for the server's SET_PVP answer.
    static bool SetPVPData(OrvCore::MessageCallback callback, bool block);
    // Makes this request the way the player's PVP teams send their defence.
    static void RegisterPVPDataSender();
};
