// The server's rules-based events: the event definitions of data/devserver/events/events.json
// (their windows written relative to the time the server's clock started, "-1d", "+3d", "+90m",
// so that moving the clock moves it through them), the scoring,
// segment and milestone tables of the client (data/blueprints/db_RBE*.json), and each player's
// progress in each event, kept in the store. A won campaign race scores every active event; a
// milestone is claimed once, lowest rung first. The progress of a daily mission (type "Mission")
// starts again with each server day; every other event's progress is kept for good.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Json.h"

namespace Devserver {

class Store;
struct ServerOptions;

namespace RulesEvents {

struct Event {
    Engine::Json::Object row; // as served: times made absolute, "active" set by the window
    std::string id;
    std::string type;    // "Individual", "Mission", ...
    long long start = 0; // Unix seconds
    long long end = 0;
    bool active = false;
};

// "-1d", "+3d", "+2h", "+90m", "-30s" from the anchor (Unix seconds); none for any other text.
std::optional<long long> RelativeTime(const std::string& text, long long anchor);
// A time as the client's date cells write it ("12/29/2026 10:00:00"), in UTC.
std::string DateCell(long long unixSeconds);

// The server day by its clock: whole days since the epoch, each beginning at the hour of
// MiscParams "DailyMissionResetTimeInUTC" (midnight UTC when the table does not give it).
long long ServerDay(const ServerOptions& options);

// The events whose window has begun by the clock, ended ones marked inactive, in file order.
std::vector<Event> StartedEvents(const ServerOptions& options);
std::optional<Event> FindEvent(const ServerOptions& options, const std::string& eventId);

// The player's progress record of the event as the client reads it ("eventID", "segment",
// "score", "rank", "user_id", "name", "event_active", the point maps and
// "claimable_milestones"); made (first segment of the event's group, no points) when the player
// has none.
Engine::Json::Object Progress(Store& store, const ServerOptions& options, const std::string& player,
                              const Event& event);
// Every started event's record of the player.
Engine::Json::Array AllProgress(Store& store, const ServerOptions& options, const std::string& player);

// A won "pve" race: one counted action for each "win" point method of every active event. The
// changed records, for the progress message the race's reply carries.
Engine::Json::Array ScoreWonRace(Store& store, const ServerOptions& options, const std::string& player);

// The event's board: every player in it and the fixture's bots, best score first (ties by user
// id), each row with "name", "user_id", "score".
Engine::Json::Array Leaderboard(Store& store, const ServerOptions& options, const Event& event);

// One claimed rung: its number and its reward items ("<currency id>:<amount>").
struct Claim {
    long long milestone = 0;
    std::vector<std::pair<std::string, long long>> rewards;
};
// Marks the lowest claimable rung of the event claimed; none when nothing is claimable.
std::optional<Claim> ClaimLowest(Store& store, const ServerOptions& options, const std::string& player,
                                 const Event& event);

} // namespace RulesEvents

} // namespace Devserver
