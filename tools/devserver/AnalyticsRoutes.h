// The test routes of the analytics services: the sink the cloud kit's stand-in posts its event
// batches to, the read-back of what it stored, and the address echo.
//   POST /dev/analytics/events  {"endpoint_id", "endpoint": {..., "user": {"user_id"}}, "events": {type: event}}
//   GET  /dev/analytics         {"events": [{"player", "endpoint", "name", "attributes", "metrics", "timestamp"}...]}
//   GET  /dev/ip                "127.0.0.1\n"
#pragma once

namespace httplib {
class Server;
}

namespace Devserver {

class Store;

void AddAnalyticsRoutes(httplib::Server& http, Store& store);

} // namespace Devserver
