// The local game server the client talks to in the default run and in the tests. It listens on
// loopback only, answers on its own threads and keeps its state in a Store.
#pragma once
#include "devserver/Clock.h"
#include "devserver/Faults.h"
#include "devserver/PushHub.h"
#include "devserver/ReplayCache.h"
#include "devserver/Store.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
} // namespace httplib

namespace Devserver {

// Closes a request's connection at once: whatever reply follows is lost.
void DropConnection(const httplib::Request& req);

struct ServerOptions {
    int port = 0;                                // 0 picks a free port
    std::filesystem::path dataDir = "data";      // the sample data set; content/ is served as is
    std::optional<std::filesystem::path> dbFile; // none: the store lives in memory
    bool logRequests = true;                     // one line per request on stderr
    std::uint64_t seed = 1;                      // where the server's draws start (--seed)
    // The server's clock, shared by every copy of the options: the machine's clock unless the
    // server was started at a chosen time.
    std::shared_ptr<Clock> clock = std::make_shared<Clock>();
    // Sample-data switches (--switch NAME): seed rows marked "only_with" a switch need it on.
    std::set<std::string> switches;
};

class Server {
public:
    // Opens the store (throws StoreError when it cannot); does not listen yet.
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds 127.0.0.1 and answers on background threads; connections are accepted once this
    // returns. Throws std::runtime_error when the port cannot be bound, std::logic_error when
    // already running. A stopped server can be started again.
    void Start();
    // Stops listening, cuts short any injected delay and joins the threads. Safe to call twice.
    void Stop();
    bool IsRunning() const;

    int Port() const { return port_; }
    std::string Url() const; // "http://127.0.0.1:PORT"
    const ServerOptions& Options() const { return options_; }

    Devserver::Store& GetStore() { return *store_; }
    Devserver::Faults& GetFaults() { return faults_; }
    Devserver::PushHub& GetPush() { return push_; }

private:
    void AddRoutes(httplib::Server& http);
    // Ends every feud occurrence the clock has passed (once each); a failure is logged, never
    // thrown into a request.
    void SettleFeuds();

    ServerOptions options_;
    std::unique_ptr<Devserver::Store> store_;
    std::unique_ptr<Devserver::ReplayCache> replay_;
    Devserver::Faults faults_;
    Devserver::PushHub push_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace Devserver
