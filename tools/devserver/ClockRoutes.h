// POST /dev/clock moves the server's clock: "set=<UTC time>" puts it at that time,
// "advance=<seconds>" moves it forward; the answer is the new time. Only a server started at a
// chosen time has the route, and it answers loopback callers only.
#pragma once

namespace httplib {
class Server;
}

namespace Devserver {

struct ServerOptions;

void AddClockRoutes(httplib::Server& http, const ServerOptions& options);

} // namespace Devserver
