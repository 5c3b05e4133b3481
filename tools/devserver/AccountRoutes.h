// The account road: the version file, the server clock, the nonce and the login (each signed
// login checked against the nonce the server issued), the server settings, gates and variants,
// the player profile, and the player channel's push endpoint. Accounts and nonces live in the
// store, so a restarted server still knows its players.
#pragma once
#include <map>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
class ContentReader;
} // namespace httplib

namespace Devserver {

class Store;
class PushHub;
class ReplayCache;
struct ServerOptions;

void AddAccountRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                      PushHub& push);

// The nonce the request's session cookie names, when the server issued it; else the empty text
// (the nonce a client signs with before its login).
std::string SessionNonce(const httplib::Request& req, Store& store);
// The signed form of a request, or false (the refusal has been answered) when it cannot be read,
// its signature does not check out with the session's nonce, or (liveSessionOnly) its session
// was ended by a newer login of the same player.
bool SignedForm(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
                const ServerOptions& options, Store& store, std::map<std::string, std::string>& form,
                bool liveSessionOnly = true);
// One live session per player: a newer login ends the older. A request of an ended session is
// answered with message 90 (the live session's token and its time) as a refusal (status 400),
// and true; the client then tells its player the account is in use elsewhere.
bool SessionEnded(const httplib::Request& req, httplib::Response& res, Store& store);
// The player of a signed form posted after a login: the form read whole, its signature checked
// with the session's nonce. Empty, with the reason logged under path, when any of it fails; the
// route answers its refusal itself.
std::string SignedPlayerForm(const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader& reader, const ServerOptions& options, Store& store,
                             std::map<std::string, std::string>& form);
// The player the session logged in as; empty before a login.
std::string SessionPlayer(const httplib::Request& req, Store& store);

} // namespace Devserver
