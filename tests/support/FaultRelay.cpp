/*
 * Passes HTTP requests from a loopback port on to an upstream server and injects faults on the
 * way. Each request is first recorded in seen_, then faults_ gives a plan for its path. Delay,
 * drop and fail act before the upstream is contacted, cut and corrupt after it has replied. Seen
 * and SeenHeader read the record under the mutex the handler writes it with, so a test can call
 * them while requests are running.
 */
#include "support/FaultRelay.h"

#include "devserver/Server.h"
#include "support/Serving.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <strings.h>

namespace Testing {

namespace {

// Headers that belong to one connection, not to the request or reply passed on.
bool HopByHop(const std::string& name) {
    // Used in both directions. The library frames each message itself, so a copied length could
    // contradict it. Header names ignore case, hence strcasecmp.
    for (const char* hop : {"Content-Length", "Transfer-Encoding", "Connection", "Keep-Alive"}) {
        if (strcasecmp(name.c_str(), hop) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

FaultRelay::FaultRelay(std::string upstream) {
    const std::string scheme = "http://";
    if (upstream.rfind(scheme, 0) != 0) {
        throw std::invalid_argument("relay upstream must be http://host:port: " + upstream);
    }
    const std::string hostPort =
        upstream.substr(scheme.size(), upstream.find('/', scheme.size()) - scheme.size());
    const auto colon = hostPort.rfind(':');
    upstreamHost_ = hostPort.substr(0, colon);
    upstreamPort_ = std::stoi(hostPort.substr(colon + 1));

    http_ = std::make_unique<httplib::Server>();
    http_->set_tcp_nodelay(true);
    http_->set_keep_alive_timeout(1);
    auto relay = [this](const httplib::Request& req, httplib::Response& res) {
        {
            // The inner block releases the lock before any delay or upstream call, so slow
            // requests do not block others or Seen. Requests that are later dropped are recorded
            // too.
            std::lock_guard lock(mutex_);
            seen_.push_back({req.path, {req.headers.begin(), req.headers.end()}});
        }
        const Devserver::Faults::Plan plan = faults_.Take(req.path);
        if (plan.delay.count() > 0) {
            faults_.Sleep(plan.delay);
        }
        if (plan.drop) {
            Devserver::DropConnection(req);
            return;
        }
        if (plan.fail) {
            res.status = plan.status;
            res.set_content(plan.body.empty() ? "relay: injected failure" : plan.body,
                            plan.body.empty() ? "text/plain" : "application/json");
            return;
        }
        httplib::Request forward;
        forward.method = req.method;
        // The target still carries the query string, which path, used to match faults, does not.
        forward.path = req.target;
        forward.body = req.body;
        // The REMOTE_ and LOCAL_ entries are added by httplib on receipt and did not come from the
        // client.
        for (const auto& [name, value] : req.headers) {
            // The Host goes on as it came, so that addresses the server builds name the relay.
            if (!HopByHop(name) && name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" &&
                name != "LOCAL_PORT") {
                forward.headers.emplace(name, value);
            }
        }
        httplib::Client upstream(upstreamHost_, upstreamPort_);
        upstream.set_tcp_nodelay(true);
        upstream.set_connection_timeout(std::chrono::seconds(5));
        upstream.set_read_timeout(std::chrono::seconds(60));
        const httplib::Result result = upstream.send(forward);
        // Timeouts also end here, not only refused connections.
        if (!result) {
            // The server is gone: the client sees a connection that closes.
            Devserver::DropConnection(req);
            return;
        }
        // Unlike drop, the upstream has already handled the request; only its reply is lost.
        if (plan.cut) {
            Devserver::DropConnection(req);
            return;
        }
        res.status = result->status;
        for (const auto& [name, value] : result->headers) {
            if (!HopByHop(name)) {
                res.headers.emplace(name, value);
            }
        }
        res.body = result->body;
        // Flipping every bit keeps the length, so the reply arrives complete but unreadable: 0x41
        // becomes 0xBE.
        if (plan.corrupt) {
            for (char& c : res.body) {
                c = static_cast<char>(~static_cast<unsigned char>(c));
            }
        }
    };
    for (const char* pattern : {R"(/.*)"}) {
        http_->Get(pattern, relay);
        http_->Post(pattern, relay);
        http_->Put(pattern, relay);
        http_->Delete(pattern, relay);
    }
    port_ = http_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("relay cannot listen");
    }
    // Started last, once the routes are registered and the port is bound.
    serving_ = std::make_unique<::Testing::ServerThread<httplib::Server>>(*http_);
}

FaultRelay::~FaultRelay() {
    // Delays are cancelled first, so that stopping the server need not wait for a handler still
    // sleeping.
    faults_.CancelDelays(true);
    serving_.reset();
}

std::string FaultRelay::Url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

int FaultRelay::Seen(std::string_view prefix) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const SeenRequest& request : seen_) {
        count += request.path.starts_with(prefix) ? 1 : 0;
    }
    return count;
}

std::vector<std::string> FaultRelay::SeenHeader(std::string_view prefix, const std::string& name) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> values;
    for (const SeenRequest& request : seen_) {
        if (!request.path.starts_with(prefix)) {
            continue;
        }
        const auto held =
            std::find_if(request.headers.begin(), request.headers.end(), [&](const auto& header) {
                return strcasecmp(header.first.c_str(), name.c_str()) == 0;
            });
        // A request without the header still adds an entry, so positions match the order of the
        // requests.
        values.push_back(held == request.headers.end() ? "<none>" : held->second);
    }
    return values;
}

} // namespace Testing
