// The rules-based events the server runs and the player's progress in them, as the server last
// reported them. So far it keeps the two lists as they arrive; the event screens read them.
#pragma once
#include "engine/util/Json.h"

class RBEManager {
public:
    // The active events, one record each, in the server's order.
    static inline Engine::Json::Array events;
    // The player's progress, one record per event.
    static inline Engine::Json::Array progress;

    // Reloads the record of progress the player has already been shown, before new progress is
    // read, so that new progress can be told from progress already presented. Nothing is kept
    // on the device yet.
    static void LoadReportedRBEProgressionFromPlayerPref() {}
    static void ParseRBEEvents(const Engine::Json::Array& list) { events = list; }
    static void ParseRBEProgress(const Engine::Json::Array& list, bool partial);
};
