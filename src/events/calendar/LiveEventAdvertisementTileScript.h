// The live-event tiles of the home carousel. So far only the tournaments request they share with
// the home screen: it blocks the UI with the spinner until the reply (GET_TOURNAMENTS) comes.
#pragma once
#include "server/ServerCallbacks.h"

class LiveEventAdvertisementTileScript {
public:
    // Sends the request and blocks the UI until its reply; callback may be empty. Nothing is sent
    // without a session or a message bus.
    static void GetPvPTournamentEvent(OrvCore::MessageCallback callback);
};
