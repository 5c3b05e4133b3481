// The start-up session's road: the address of each content archive (the blueprint tables and the
// localisation texts, built from the data set's blueprints/ folder, announced with their MD5 as
// e-tag and answered 304 when the client already has them), the archives themselves, each
// player's saved state (404 while there is none, else gzip and Base64 with its e-tag, 304 when
// unchanged) and its write-back, and the after-login load steps answered from scripted files.
#pragma once

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddSessionRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

} // namespace Devserver
