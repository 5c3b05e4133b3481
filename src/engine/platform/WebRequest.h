// Web requests: blocking ones for the utilities, and the asynchronous transfers every server call
// goes through. All asynchronous transfers of the process share one worker thread (connection
// reuse, one cookie jar); completions are handed to the main thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Http {

// Sends a HEAD request and waits for the answer on the calling thread (redirects followed). The
// raw value of the final response's "Content-Length" header; none when the request failed, the
// server answered with an error status (400 and above) or the header is missing.
std::optional<std::string> HeadContentLength(const std::string& url, double timeoutSeconds = 30.0);

using Headers = std::vector<std::pair<std::string, std::string>>;

// How far a transfer's reply body has come, written by the worker thread and read by anyone.
struct TransferProgress {
    std::atomic<std::uint64_t> received{0};
    // The body's announced length ("Content-Length"); 0 while unknown.
    std::atomic<std::uint64_t> expected{0};
};

// The reply body limit of a request that names none, until SetDefaultMaxBodyBytes changes it.
inline constexpr std::uint64_t kDefaultMaxBodyBytes = 64ull * 1024 * 1024;

// A request whose method, header name, header value or user agent could change the framing (a
// method or name that is no token, a CR, LF or NUL anywhere) is refused before anything is sent:
// it completes with NoReply::NotWeb.
struct Request {
    std::string method = "POST"; // "POST", "GET", "PUT", "DELETE" (or "HEAD" for a blocking fetch)
    std::string url;
    std::string body;      // sent as is for a POST
    Headers headers;       // in order, names as given
    std::string userAgent; // none when empty
    double timeoutSeconds = 30.0;
    // The most reply body bytes to take (0: the process's default, DefaultMaxBodyBytes). A reply
    // that announces or brings more is stopped there and fails, so that a wrong or hostile reply
    // never fills the memory.
    std::uint64_t maxBodyBytes = 0;
    // Names of headers that carry credentials besides Authorization and Cookie: a redirect to
    // another origin drops them as it drops those two.
    std::vector<std::string> privateHeaders;
    // False for a client that keeps no cookies: the shared jar neither sends nor takes any.
    bool useCookieJar = true;
    // Filled while the reply arrives, when given.
    std::shared_ptr<TransferProgress> progress;
    // False for a request that waits on the server by design (a long poll): a virtual clock does
    // not wait for it, or every frame would wait as long as the server holds the reply.
    bool holdsRealTime = true;
};

// Why no reply arrived.
enum class NoReply {
    None,          // a reply arrived
    WhileAwaiting, // time-out, refused or lost connection, failed TLS handshake
    AtCompletion,  // any other transport failure
    NotWeb,        // the transfer could not be set up at all
};

struct Response {
    // The final reply's status; 0 when no reply arrived.
    long status = 0;
    std::string body;
    Headers headers; // of the final reply, in order
    bool timedOut = false;
    NoReply noReply = NoReply::None;
    std::string error; // the transport's reason when no reply arrived
    bool HasReply() const { return status != 0; }
};

// Sends a request and waits for its answer on the calling thread, following at most maxRedirects
// redirects (a 303 turns into a GET). No cookies go out or are kept; the time-out covers every hop.
// A redirect to another origin (scheme, host or port) goes without the request's credentials
// (Authorization, Cookie, Proxy-Authorization and its private headers); one from https to http
// is not followed and fails (NoReply::AtCompletion).
Response Fetch(const Request& request, int maxRedirects = 0);

// The reply body limit of requests that name none (0 is taken as kDefaultMaxBodyBytes).
void SetDefaultMaxBodyBytes(std::uint64_t bytes);
std::uint64_t DefaultMaxBodyBytes();

// ---- asynchronous transfers ---------------------------------------------------------------------

using Completion = std::function<void(const Response&)>;
using RequestId = std::uint64_t;

// Starts the transfer on the worker thread and returns at once. A kept-alive connection that the
// server closed before any byte of the reply came back is replaced, and the request sent again,
// only for a GET or HEAD; any other request fails then (NoReply::WhileAwaiting), as it may have
// reached the server, and its caller decides whether to send it again. The completion runs exactly once,
// on the main thread: at the beginning of a later frame of the engine runtime that was current
// when the request started, or from DeliverCompletions when no runtime runs frames. A cancelled
// request's completion never runs.
RequestId SendAsync(Request request, Completion completion);
// Stops a transfer in flight (or drops its completion when it has already finished).
void Cancel(RequestId id);

// Runs the completions that have arrived, in arrival order; main thread only. The frame loop does
// this by itself; tests without a runtime call it while they wait.
void DeliverCompletions();
// Transfers started and not yet delivered (those that hold real time and those that do not).
int PendingCount();
// Blocks the calling thread until a completion is ready to deliver or maxSeconds of real time
// have passed; true when one is ready.
bool WaitForCompletion(double maxSeconds);
// A transfer that holds real time is in flight or something holds the clock's real time (Time::HoldRealTime): a loop
// on a virtual clock must not run game time ahead of real time now.
bool RealTimeHeld();

// Stops the worker thread and drops every transfer in flight; later requests start it again.
void Shutdown();
// The value of the cookie of that name the shared jar holds for url (domain and path matched);
// none when there is none. Asks the worker thread and waits for its answer.
std::optional<std::string> CookieValue(const std::string& url, const std::string& name);

// ---- server certificates ------------------------------------------------------------------------

struct Certificate {
    std::string subject;      // one-line subject name, "CN=..." components joined by ", "
    std::string publicKeyHex; // upper-case hex of the DER form of the public key
};

// What a certificate decision sees: the host the connection is for, whether the ordinary
// validation (chain to a trusted root, dates) passed, and the chain from the server's certificate
// towards the root.
struct CertificateCheckInput {
    std::string host;
    bool policyOk = false;
    std::vector<Certificate> chain;
};

// Installed once for the process; called on the worker thread, it has the last word on every TLS
// connection. Without one the ordinary validation decides.
using CertificateCheck = std::function<bool(const CertificateCheckInput&)>;
void SetCertificateCheck(CertificateCheck check);
// Extra trust anchors (a PEM file, read for the connections opened after the call) on top of the
// system's; empty for none.
void SetExtraTrustedCertificates(std::string pemFile);

// Header values that must not reach a log (credentials, cookies) replaced by "<redacted>".
Headers Redacted(const Headers& headers);

} // namespace Engine::Http
