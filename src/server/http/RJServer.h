// The request engine of the session's server client: one form-encoded POST or one GET per call,
// every outcome turned into exactly one (reply, status) pair, the reply parsed as a JSON record
// for the JSON calls.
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

#include "engine/util/JsonFwd.h"

namespace Engine::Http {
struct Response;
}

namespace OrvCore {

// The game's HTTP client. What a web-client object with its own events and request table would
// hold lives here: the client settings are those of Engine::Http::Request; a network failure is
// an outcome of MapOutcome (no reply while the request is awaited reads 503, an error file gives
// its own text); the requests in flight are inFlight_, each answered once by SendAsync; cookies
// live in the process's one cookie jar (a request may leave it out, useCookieJar). Handlers run
// on the main thread, as every engine callback does.
class RJServer {
public:
    static constexpr const char* ERROR_KEY = "error";
    static constexpr const char* NETWORK_ERROR = "Network error";
    // The canned failure body every transport failure is answered with.
    static constexpr const char* NETWORK_ERROR_JSON = "{\"success\": false, \"error\": \"Network error\"}";
    static constexpr const char* USER_AGENT = "Sundrift Explorer v0.1";
    static constexpr int TIMEOUT = 30000; // milliseconds
    static constexpr bool LOG_FAILED_REQUESTS = true;

    using Headers = std::vector<std::pair<std::string, std::string>>;
    // The raw completion.
    using JsonStringHandler = std::function<void(const std::string& jsonResponse, int status)>;
    // The parsed completion: the reply record (none when the body is no JSON) and the status.
    using JsonResponseHandler = std::function<void(const Engine::Json::Object* dict, int status)>;

    RJServer();
    // Requests still in flight are cancelled: their handlers never run.
    ~RJServer();
    RJServer(const RJServer&) = delete;
    RJServer& operator=(const RJServer&) = delete;

    // POSTs the record form-encoded to url. The handler runs once, on the main thread.
    void PostToJSON(const std::string& url, const Engine::Json::Object& postDict,
                    JsonResponseHandler callback, const Headers& extraHeaders = {});
    void PostToString(const std::string& url, const Engine::Json::Object& postDict,
                      JsonStringHandler callback, const Headers& extraHeaders = {});
    // GETs url (any query already part of it).
    void GetToJSON(const std::string& url, JsonResponseHandler callback, const Headers& extraHeaders = {});

    // The cookie of that name the session's jar holds for uri, or none.
    static std::optional<std::string> GetCookie(const std::string& uri, const std::string& key);

    // From now on every call answers at once with the canned failure and status 503.
    void ShortCircuitAllRequests() { shortCircuitRequests = true; }
    bool IsShortCircuited() const { return shortCircuitRequests; }

    // The form body: key=value in insertion order joined by "&", keys as they are, values
    // escaped (a blank as "+", bytes outside 0x20..0x7E and the reserved characters as %xx in
    // lower case).
    static std::string EncodePostData(const Engine::Json::Object& d);
    static std::string EscapeValue(std::string_view text);
    // The text a value is sent and signed as: texts as they are, integers in decimal, null
    // empty, lists and records as compact JSON.
    static std::string ValueText(const Engine::Json::Value& value);

    // The JSON step wrapped around every parsed completion.
    static void ParseAndHand(const std::string& text, int status, const JsonResponseHandler& callback);

    // The (reply text, status) a transport outcome is handed on as. A 400 is the server's
    // refusal: its body (a message list with negative codes) is handed on as a completed reply
    // with status 200, so that the messages reach their handlers; replyStatus keeps the 400 for
    // the journey.
    struct Outcome {
        std::string text;
        int status = 0;
        bool writeErrorFile = false;
        int replyStatus = 0;
    };
    static Outcome MapOutcome(const Engine::Http::Response& response);

    // The path a URL is shown as in the journey log: relative to the server URL when under it,
    // and never with its query.
    static std::string LoggedPath(const std::string& url);

    // A handle that reads null once this engine is gone (operations outlive sessions).
    std::weak_ptr<RJServer*> Handle() const { return alive_; }

    // Error files written so far in this run (error1.html is the first).
    static int ErrorCount() { return errorCount.load(); }

private:
    void Send(const std::string& method, const std::string& url, std::string body, const Headers& extraHeaders,
              JsonStringHandler callback);
    static void WriteErrorFile(const std::string& body);

    bool shortCircuitRequests = false;
    // Cleared when the engine goes, so late completions find nobody to call.
    std::shared_ptr<RJServer*> alive_;
    std::vector<std::uint64_t> inFlight_;
    static inline std::atomic<int> errorCount{0};
};

} // namespace OrvCore
