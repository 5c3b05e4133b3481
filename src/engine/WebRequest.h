// Web requests. For now the one blocking form the utilities need; the server client adds the
// asynchronous transfers here.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Http {

// Sends a HEAD request and waits for the answer on the calling thread (redirects followed). The
// raw value of the final response's "Content-Length" header; none when the request failed, the
// server answered with an error status (400 and above) or the header is missing.
std::optional<std::string> HeadContentLength(const std::string& url, double timeoutSeconds = 30.0);

// ---- asynchronous transfers ---------------------------------------------------------------------

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method = "POST"; // "POST" or "GET"
    std::string url;
    std::string body;      // sent as is for a POST
    Headers headers;       // in order, names as given
    std::string userAgent; // none when empty
    double timeoutSeconds = 30.0;
};

struct Response {
    // The final reply's status; 0 when no reply arrived (refused, lost, timed out).
    long status = 0;
    std::string body;
    Headers headers; // of the final reply, in order
    bool timedOut = false;
    std::string error; // the transport's reason when no reply arrived
    bool HasReply() const { return status != 0; }
};

using Completion = std::function<void(const Response&)>;

// Starts the transfer on a worker thread and returns at once. The completion runs exactly once,
// on the main thread: at the beginning of a later frame of the engine runtime that was current
// when the request started, or from DeliverCompletions when no runtime runs frames.
void SendAsync(Request request, Completion completion);

// Runs the completions that have arrived, in arrival order; main thread only. The frame loop does
// this by itself; tests without a runtime call it while they wait.
void DeliverCompletions();
// Transfers started and not yet delivered.
int PendingCount();

} // namespace Engine::Http
