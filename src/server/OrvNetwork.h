// A small queue of plain web requests (GET, form POST, raw POST with headers, bundle download by
// version) that runs at most a few at once, starts waiting ones as slots free up, reads a JSON
// object reply into a flat record of texts, and calls each request's callback once on the main
// thread. While anything is queued or running the screen is kept awake.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/OrvDictionary.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/platform/WebRequest.h"

namespace OrvCore {

class OrvNetwork : public Engine::Behaviour {
public:
    // The JSON object reply, one entry per key in order: the text values, the others without one.
    class WWWRequestResult : public OrvDictionary {
    public:
        static constexpr int kNoErrorId = -1234567980;
        // The "ERROR_ID" entry's number when the reply starts with "ERROR_ID" then "ERROR_MSG";
        // kNoErrorId otherwise.
        int GetErrorID() const;
        bool IsValid() const { return GetErrorID() == 0; }
    };
    enum class ErrorID { None = 0, Generic = 1, NotLoggedIn = 2, InvalidClientVersion = 3 };

    struct WWWInfo;
    // (the record, the parsed result or none, the error or none, the caller's parameter). A raw
    // request hands no parsed result: its reply is the record's response.
    using RequestCallback = std::function<void(WWWInfo& info, const WWWRequestResult* result,
                                               const std::optional<std::string>& error, const std::any& param)>;
    using Form = std::vector<std::pair<std::string, std::string>>;

    struct WWWInfo {
        RequestCallback callback;
        std::any callbackParam;
        std::string url;
        std::optional<Form> form;
        bool rawRequest = false;
        std::optional<std::string> postData;
        std::optional<std::map<std::string, std::string>> headers;
        bool queued = false;
        bool active = false;
        // A bundle's version for a cached download; -1 for every other request.
        int version = -1;
        // The reply, once it came.
        std::optional<Engine::Http::Response> response;
    };

    static inline int MAX_CONCURRENT_WWW_REQUEST_COUNT = 1;
    // The instance in the scene, or a new one kept across scene loads.
    static OrvNetwork* GetInstance();

    std::shared_ptr<WWWInfo> SendWWWRequest(const std::string& url, RequestCallback callback, std::any callbackParam);
    // A raw POST when both body and headers are given, else a form POST when a form is, else a GET.
    std::shared_ptr<WWWInfo> SendWWWRequestWithForm(std::optional<Form> form, const std::string& url,
                                                    RequestCallback callback, std::any callbackParam,
                                                    bool rawrequest = false,
                                                    std::optional<std::string> postData = std::nullopt,
                                                    std::optional<std::map<std::string, std::string>> headers = std::nullopt);
    std::shared_ptr<WWWInfo> LoadFromCacheOrDownload(const std::string& url, int version, RequestCallback callback,
                                                     std::any callbackParam);
    // Sends nothing and makes no record.
    void SendHTTPSRequest(const std::string&, RequestCallback, std::any, std::optional<std::string>) {}
    // The callback hears of it with no result; a running request is not stopped.
    void CancelWWWRequest(const std::shared_ptr<WWWInfo>& info);
    static void SetMaxConcurrentWWWRequestCount(int count) { MAX_CONCURRENT_WWW_REQUEST_COUNT = count; }
    static int GetMaxConcurrentWWWRequestCount() { return MAX_CONCURRENT_WWW_REQUEST_COUNT; }
    static std::vector<unsigned char> StringToUTF8(const std::string& str) { return {str.begin(), str.end()}; }
    // The form as an "application/x-www-form-urlencoded" body, its fields in order.
    static std::string FormBody(const Form& form);
    // Reads a reply's text into a record; none for anything but a JSON object (with the parse
    // failure in *error when the text is no JSON).
    static std::unique_ptr<WWWRequestResult> ParseResult(const std::string& url, const std::string& text,
                                                         std::optional<std::string>* error);

    void Update() override;
    void OnDestroy() override;

    // Applies a screen-sleep setting: -1 never sleep, -2 the system's own. Unset, the device's
    // screen takes it.
    static inline std::function<void(int)> applySleepTimeout;
    // Sends a request (the platform's web request unless a test sets it); its completion comes on
    // the main thread.
    static inline std::function<void(Engine::Http::Request, Engine::Http::Completion)> send;

    const std::vector<std::shared_ptr<WWWInfo>>& wwwList() const { return wwwList_; }
    int activeRequestCount() const { return activeRequestCount_; }
    int currSleepTimeout() const { return currSleepTimeout_; }

private:
    std::shared_ptr<WWWInfo> Create(std::shared_ptr<WWWInfo> info);
    void Begin(const std::shared_ptr<WWWInfo>& info);
    void Finish(const std::shared_ptr<WWWInfo>& info);

    std::vector<std::shared_ptr<WWWInfo>> wwwList_;
    int activeRequestCount_ = 0;
    int currSleepTimeout_ = 0;
    static inline Engine::Ref<OrvNetwork> the_instance;
};

} // namespace OrvCore
