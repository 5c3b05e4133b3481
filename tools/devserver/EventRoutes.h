// The endpoints the home screen waits on: the PVP tournaments (GET_TOURNAMENTS), and the active
// rules-based events and the player's progress in them (GET_RULES_BASED_EVENTS,
// GET_RULES_BASED_EVENTS_PROGRESS). No tournament or event runs on this server, so each answers an
// empty list; every answer, refusals included, carries the message type the client waits for.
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
