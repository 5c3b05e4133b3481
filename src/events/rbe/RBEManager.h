// The rules-based events the server runs and the player's progress in them, as the server last
// reported them: the event list, one progress record per event, the last leaderboard and the
// rewards of the last claim of all milestones. The event screens read them.
#pragma once
#include <string>

#include "engine/util/Json.h"
#include "events/rbe/RBELeaderboard.h"

class RBEManager {
public:
    // The active events, one record each, in the server's order.
    static inline Engine::Json::Array events;
    // The player's progress, one record per event (each names its event by "eventID").
    static inline Engine::Json::Array progress;
    // Pads leaderboards with made-up rows; off unless a developer sets it.
    static inline bool UseDebugLeaderboard = false;
    static inline RBELeaderboard lastRBELeaderboard;
    // The "rewards" item lists of the last claim of all milestones, in reply order.
    static inline Engine::Json::Array lastClaimAllRewards;

    // Reloads the record of progress the player has already been shown, before new progress is
    // read, so that new progress can be told from progress already presented. Nothing is kept
    // on the device yet.
    static void LoadReportedRBEProgressionFromPlayerPref() {}
    static void ParseRBEEvents(const Engine::Json::Array& list) { events = list; }
    static void ParseRBEProgress(const Engine::Json::Array& list, bool partial);
    // Merges each partial record into the record of its "eventID" (a new record when none).
    static void ParsePartialUpdatedRBEProgress(const Engine::Json::Array& list);
    // Replaces the event's record; no record removes it.
    static void ParseSingleRBEProgress(const std::string& eventId, const Engine::Json::Object* record);
    static void ParseRBELeaderboards(const Engine::Json::Object& data);
    // Every element after the first that is an object with "rewards".
    static void ParseClaimAllReturns(const Engine::Json::Array& list);
    // The record of the event; none.
    static const Engine::Json::Object* GetRBEUser(const std::string& eventId);
};
