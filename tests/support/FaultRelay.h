// A relay between the client and a server that injects faults on the way. The client is pointed
// at the relay; each request goes on to the server as it came, and its reply comes back as the
// server gave it, unless one of the relay's rules (the devserver's own fault rules) says
// otherwise: a delay (which Clear() ends: a request held until the test lets it go), a failure
// answered by the relay itself, a dropped request the server never sees, a cut reply (the server
// served the request, the client gets nothing), a corrupted reply.
#pragma once
#include "devserver/Faults.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}
namespace Testing {
template <class Server> class ServerThread;
}

namespace Testing {

class FaultRelay {
public:
    // upstream: "http://127.0.0.1:PORT". Listens on a free loopback port at once.
    explicit FaultRelay(std::string upstream);
    ~FaultRelay();
    FaultRelay(const FaultRelay&) = delete;
    FaultRelay& operator=(const FaultRelay&) = delete;

    std::string Url() const; // "http://127.0.0.1:PORT"
    Devserver::Faults& Faults() { return faults_; }
    // Requests that reached the relay with a path under prefix.
    int Seen(std::string_view prefix) const;
    // The value of one header on each request seen under prefix, in arrival order; "<none>"
    // where a request did not carry it.
    std::vector<std::string> SeenHeader(std::string_view prefix, const std::string& name) const;

private:
    std::string upstreamHost_;
    int upstreamPort_ = 0;
    Devserver::Faults faults_;
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<Testing::ServerThread<httplib::Server>> serving_;
    int port_ = 0;
    mutable std::mutex mutex_;
    struct SeenRequest {
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;
    };
    std::vector<SeenRequest> seen_;
};

} // namespace Testing
