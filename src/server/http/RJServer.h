// The request engine of the session's server client: one form-encoded POST per call, every
// outcome turned into exactly one (reply, status) pair, the reply parsed as a JSON record.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Json.h"

namespace OrvCore {

class RJServer {
public:
    static constexpr const char* ERROR_KEY = "error";
    static constexpr const char* NETWORK_ERROR = "Network error";
    // The canned failure body every transport failure is answered with.
    static constexpr const char* NETWORK_ERROR_JSON = "{\"success\": false, \"error\": \"Network error\"}";
    static constexpr const char* USER_AGENT = "Sundrift Explorer v0.1";
    static constexpr int TIMEOUT = 30000; // milliseconds

    using Headers = std::vector<std::pair<std::string, std::string>>;
    // The raw completion.
    using JsonStringHandler = std::function<void(const std::string& jsonResponse, int status)>;
    // The parsed completion: the reply record (none when the body is no JSON) and the status.
    using JsonResponseHandler = std::function<void(const Engine::Json::Object* dict, int status)>;

    // POSTs the record form-encoded to url. The handler runs once, on the main thread.
    void PostToJSON(const std::string& url, const Engine::Json::Object& postDict,
                    JsonResponseHandler callback, const Headers& extraHeaders = {});
    void PostToString(const std::string& url, const Engine::Json::Object& postDict,
                      JsonStringHandler callback, const Headers& extraHeaders = {});

    // From now on every call answers at once with the canned failure and status 503.
    void ShortCircuitAllRequests() { shortCircuitRequests = true; }
    bool IsShortCircuited() const { return shortCircuitRequests; }

    // The form body: key=value in insertion order joined by "&", keys as they are, values
    // escaped (a blank as "+", bytes outside 0x20..0x7E and the reserved characters as %xx in
    // lower case).
    static std::string EncodePostData(const Engine::Json::Object& d);
    static std::string EscapeValue(std::string_view text);
    // The text a value is sent and signed as: texts as they are, integers in decimal, null empty.
    static std::string ValueText(const Engine::Json::Value& value);

    // The JSON step wrapped around every parsed completion.
    static void ParseAndHand(const std::string& text, int status, const JsonResponseHandler& callback);

private:
    bool shortCircuitRequests = false;
};

} // namespace OrvCore
