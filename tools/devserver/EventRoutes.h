// The live events' endpoints (the PVP tournaments are PvpRoutes.h's). The rules-based events
// (qf_rules_events/) answer from the server's own event rules (RulesEvents.h): the started events
// (3400, and 3413 for missions), the player's progress in all of them (3401, also for one event's
// progress), an event's leaderboard with its bots (3402) and the milestone claims, each granted
// once: the inventory update first, then 3403 or 3405. The calendar
// (event_calendar/get_calendar/) answers data/devserver/events/calendar.json, its starts written
// relative to the time the server's clock started. Every answer, refusals included, carries the message type
// the client waits for.
#pragma once

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddEventRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

} // namespace Devserver
