#include "devserver/Server.h"
#include "devserver/AdvertRoutes.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/ProgressionRoutes.h"
#include "devserver/MoveRoutes.h"
#include "devserver/TrainerRoutes.h"
#include "devserver/SkinRoutes.h"
#include "devserver/WeaponRoutes.h"
#include "devserver/GearRoutes.h"

#include "devserver/AccountRoutes.h"
#include "devserver/ChatRoutes.h"
#include "devserver/AnalyticsRoutes.h"
#include "devserver/ClockRoutes.h"
#include "devserver/CampaignRoutes.h"
#include "devserver/CashContractRoutes.h"
#include "devserver/CityRoutes.h"
#include "devserver/MailRoutes.h"
#include "devserver/MatchRoutes.h"
#include "devserver/HealRoutes.h"
#include "devserver/FightCardRoutes.h"
#include "devserver/PvpRoutes.h"
#include "devserver/ContentRoutes.h"
#include "devserver/DailyRewardRoutes.h"
#include "devserver/EventRoutes.h"
#include "devserver/FactionRoutes.h"
#include "devserver/FeudRoutes.h"
#include "devserver/HelpRoutes.h"
#include "devserver/FeatureRoutes.h"
#include "devserver/GachaRoutes.h"
#include "devserver/FormBody.h"
#include "devserver/NameRoutes.h"
#include "devserver/OfferRoutes.h"
#include "devserver/GrabBagRoutes.h"
#include "devserver/TeamRoutes.h"
#include "devserver/SavedStateRoutes.h"
#include "devserver/SessionRoutes.h"
#include "devserver/SocialAliasRoutes.h"
#include "devserver/StaticFiles.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace fs = std::filesystem;

namespace Devserver {

namespace {

// Each connection holds a worker while its request arrives, so a few slow or idle clients must
// not be able to take them all: far more workers than the client keeps connections open, and a
// short read time-out (a client on loopback sends its request at once), so that a stalled
// connection soon lets its worker go.
constexpr int kWorkerThreads = 64;
constexpr std::chrono::seconds kReadTimeout{2};
constexpr std::chrono::seconds kWriteTimeout{5};

// What the fault plan asked of the reply in progress. Pre-routing, routing, post-routing and
// logging of one request all run on the same connection thread.
struct ReplyFaults {
    bool corrupt = false;
    bool cut = false;
    bool dropped = false;
};
thread_local ReplyFaults t_reply;

int PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    }
    return -1;
}

// The path as it may appear in the log: no query (it can carry credentials) and no control
// characters (a decoded path could otherwise forge log lines).
std::string LoggablePath(const std::string& path) {
    std::string out = path;
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            c = '?';
        }
    }
    return out;
}

} // namespace

// httplib gives handlers no access to the socket, so it is found by its port pair among this
// process's descriptors; shutting it down (not closing it) leaves the descriptor to httplib, whose
// reply then fails and ends the connection.
void DropConnection(const httplib::Request& req) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        int fd = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) {
            continue;
        }
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) {
            continue;
        }
        if (PortOf(local) == req.local_port && PortOf(peer) == req.remote_port) {
            shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

Server::Server(ServerOptions options) : options_(std::move(options)) {
    store_ = std::make_unique<Devserver::Store>(options_.dbFile ? options_.dbFile->string()
                                                                : std::string(Store::kInMemory));
    replay_ = std::make_unique<Devserver::ReplayCache>(*store_);
}

Server::~Server() {
    Stop();
}

std::string Server::Url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

bool Server::IsRunning() const {
    return http_ != nullptr;
}

void Server::AddRoutes(httplib::Server& http) {
    http.Get("/health",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });

    // First match wins: the content tree with its e-tags.
    AddContentRoutes(http, options_);

    http.Get(R"(/content/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        const auto file = ContentFile::Open(options_.dataDir / "content", req.matches[1].str());
        std::string body;
        if (!file || !file->Read(body)) {
            res.status = 404;
            return;
        }
        res.set_content(body, std::string(ContentTypeFor(file->Path())));
    });

    AddAnalyticsRoutes(http, *store_);
    AddAccountRoutes(http, options_, *store_, *replay_, push_);
    // Before the session's scripted load steps, whose patterns cover the same folders.
    AddEconomyRoutes(http, options_, *store_, *replay_);
    AddProgressionRoutes(http, options_, *store_, *replay_);
    AddMoveRoutes(http, options_, *store_, *replay_);
    AddTrainerRoutes(http, options_, *store_, *replay_);
    AddSkinRoutes(http, options_, *store_, *replay_);
    AddWeaponRoutes(http, options_, *store_, *replay_);
    AddGearRoutes(http, options_, *store_, *replay_);
    AddCampaignRoutes(http, options_, *store_, *replay_);
    AddEventRoutes(http, options_, *store_, *replay_);
    AddDailyRewardRoutes(http, options_, *store_, *replay_);
    AddGachaRoutes(http, options_, *store_, *replay_);
    AddCashContractRoutes(http, options_, *store_, *replay_, push_);
    AddClockRoutes(http, options_);
    AddMatchRoutes(http, options_, *store_, *replay_, push_);
    AddHealRoutes(http, options_, *store_, *replay_);
    AddFightCardRoutes(http, options_, *store_, *replay_);
    AddPvpRoutes(http, options_, *store_, *replay_);
    // Before the session's scripted load steps, whose pattern also covers the offers.
    AddOfferRoutes(http, options_, *store_, *replay_);
    AddGrabBagRoutes(http, options_, *store_, *replay_);
    AddSessionRoutes(http, options_, *store_, *replay_);
    AddSavedStateRoutes(http, options_, *store_, *replay_);
    AddNameRoutes(http, options_, *store_, *replay_);
    AddTeamRoutes(http, options_, *store_, *replay_);
    AddCityRoutes(http, options_, *store_, *replay_);
    AddChatRoutes(http, options_, *store_, *replay_, push_);
    AddFactionRoutes(http, options_, *store_, *replay_, push_);
    AddHelpRoutes(http, options_, *store_, *replay_, push_);
    AddFeudRoutes(http, options_, *store_, *replay_, push_);
    AddMailRoutes(http, options_, *store_, *replay_, push_);
    // Registered last: more specific routes added above win over its two-segment pattern.
    AddFeatureRoutes(http, options_, *replay_, *store_);
    AddAdvertRoutes(http, options_, *store_, push_);
    AddSocialAliasRoutes(http, options_, *store_, *replay_);
}

void Server::SettleFeuds() {
    try {
        SettleEndedFeuds(options_, *store_, push_);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "devserver: ending a feud failed: %s\n", e.what());
    }
}

void Server::Start() {
    if (http_) {
        throw std::logic_error("devserver already running on " + Url());
    }
    auto http = std::make_unique<httplib::Server>();
    // httplib's default also sets SO_REUSEPORT, which would let a second server share a busy port
    // and split the requests between the two; a busy port must fail instead.
    http->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Each reply's last segment goes out at once instead of waiting for the client's delayed
    // acknowledgement (about 40 ms on loopback, for every reply).
    http->set_tcp_nodelay(true);
    // Short keep-alive so that an idle client connection does not hold up Stop() for long.
    http->set_keep_alive_timeout(1);
    // httplib closes a kept-alive connection after 5 requests by default, which makes a client's
    // start-up open a new connection every few requests; a real server keeps it for many more.
    http->set_keep_alive_max_count(100);
    http->set_read_timeout(kReadTimeout);
    http->set_write_timeout(kWriteTimeout);
    http->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // No body is held in memory past the form limit (httplib's own default is unbounded); a
    // route that reads its body itself refuses a longer one in its reply.
    http->set_payload_max_length(kFormLimit);

    http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        t_reply = {};
        const Faults::Plan plan = faults_.Take(req.path);
        if (plan.delay.count() > 0) {
            faults_.Sleep(plan.delay);
        }
        if (plan.drop) {
            DropConnection(req);
            t_reply.dropped = true;
            res.status = 503;
            return httplib::Server::HandlerResponse::Handled;
        }
        t_reply.corrupt = plan.corrupt;
        t_reply.cut = plan.cut;
        if (plan.fail) {
            res.status = plan.status;
            if (!plan.body.empty()) {
                res.set_content(plan.body, "application/json");
            } else {
                res.set_content(plan.status == 503 ? "service unavailable"
                                                   : "<html><body>server error</body></html>",
                                plan.status == 503 ? "text/plain" : "text/html");
            }
            return httplib::Server::HandlerResponse::Handled;
        }
        // A feud whose end the clock has passed is ended before anything reads it.
        SettleFeuds();
        return httplib::Server::HandlerResponse::Unhandled;
    });

    http->set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // A clock moved past a feud's end ends it at once, not at the next request.
        if (req.path == "/dev/clock") {
            SettleFeuds();
        }
        if (t_reply.cut) {
            // Served, and now the reply is lost.
            DropConnection(req);
            t_reply.dropped = true;
            return;
        }
        if (!res.has_header("Date")) {
            res.set_header("Date", HttpDate(options_.clock->Now()));
        }
        if (t_reply.corrupt) {
            // Same length, so the framing stays valid and only the content is wrong.
            for (char& c : res.body) {
                c = static_cast<char>(~static_cast<unsigned char>(c));
            }
        }
    });

    http->set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
            std::string what = "unknown error";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::fprintf(stderr, "devserver: %s %s failed: %s\n", req.method.c_str(),
                         LoggablePath(req.path).c_str(), what.c_str());
            res.status = 500;
            res.set_content("internal error", "text/plain");
        });

    http->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        const std::string status = t_reply.dropped ? "dropped" : std::to_string(res.status);
        // The last step of a reply: a reply httplib makes without routing (a malformed request)
        // must not inherit this one's faults.
        t_reply = {};
        if (!options_.logRequests) {
            return;
        }
        const std::string line = req.method + " " + LoggablePath(req.path) + " " + status + "\n";
        std::fputs(line.c_str(), stderr);
    });

    AddRoutes(*http);

    int port = -1;
    if (options_.port == 0) {
        port = http->bind_to_any_port("127.0.0.1");
    } else if (http->bind_to_port("127.0.0.1", options_.port)) {
        port = options_.port;
    }
    if (port <= 0) {
        throw std::runtime_error("devserver cannot listen on 127.0.0.1:" + std::to_string(options_.port));
    }

    // The socket listens already, so clients may connect at once; wait for the accept loop
    // anyway, because httplib ignores a stop() that comes before it runs.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    httplib::Server* raw = http.get();
    thread_ = std::thread([raw, finished] {
        raw->listen_after_bind();
        finished->store(true);
    });
    while (!raw->is_running() && !finished->load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (finished->load()) {
        thread_.join();
        throw std::runtime_error("devserver stopped listening on 127.0.0.1:" + std::to_string(port));
    }
    port_ = port;
    http_ = std::move(http);
}

void Server::Stop() {
    if (!http_) {
        return;
    }
    faults_.CancelDelays(true);
    push_.Stop();
    http_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
    http_.reset();
    faults_.CancelDelays(false);
    push_.Restart();
}

} // namespace Devserver
