/*
 * Performs HTTP requests with libcurl in two ways. HeadContentLength runs a HEAD request on the
 * calling thread and picks one header from the reply. SendAsync gives each request its own
 * detached thread, which runs Perform and puts the response with its completion into a shared
 * queue. DeliverCompletions empties that queue on the thread that calls it, normally from the
 * runtime's frame-begin event, so completions do not run on the workers.
 */
#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/Runtime.h"

#include "engine/Text.h"
#include "engine/WebRequest.h"

namespace Engine::Http {

namespace {

// libcurl's global setup has to come before the first handle; call_once also makes threads that
// arrive together wait until it is done.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct HeadState {
    std::optional<std::string> contentLength;
};

using Engine::Trim;

inline bool NameIs(std::string_view a, std::string_view b) { return EqualsIgnoreCase(a, b); }

// libcurl calls this once per header line, and the line is not null-terminated. Returning anything
// but the full byte count would abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<HeadState*>(user);
    std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        state->contentLength.reset(); // a new response (after a redirect) starts
    } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        if (NameIs(Trim(line.substr(0, colon)), "Content-Length")) {
            state->contentLength = std::string(Trim(line.substr(colon + 1)));
        }
    }
    return size * count;
}

} // namespace

std::optional<std::string> HeadContentLength(const std::string& url, double timeoutSeconds) {
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        return std::nullopt;
    }
    HeadState state;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Turns the request into a HEAD: headers arrive, but no body is fetched.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Stops libcurl from using signals for timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Whole milliseconds: 30.0 becomes 30000. libcurl reads 0 as no time limit.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // The status stays 0 when no response line came in.
    if (rc != CURLE_OK || status >= 400 || status == 0) {
        return std::nullopt;
    }
    return state.contentLength;
}

} // namespace Engine::Http

// ---- asynchronous transfers ---------------------------------------------------------------------

namespace Engine::Http {

namespace {

struct Delivery {
    Completion completion;
    Response response;
};

// Leaked on purpose: worker threads may still finish while the process exits.
struct Queue {
    // Guards ready and hooked. The pending count is atomic, so PendingCount reads it without the
    // lock.
    std::mutex mutex;
    std::deque<Delivery> ready;
    std::atomic<int> pending{0};
    // The runtime whose frame-begin stage delivers, and a token that tells when it is gone.
    Runtime* hooked = nullptr;
};

Queue& TheQueue() {
    static Queue* q = new Queue();
    return *q;
}

// Kept in the frame-begin callback; when the runtime (and so its event) goes, the hook is undone.
struct HookSentinel {
    Runtime* runtime;
    ~HookSentinel() {
        Queue& q = TheQueue();
        std::lock_guard lock(q.mutex);
        // Clears only the mark of its own runtime; one set since then for another runtime stays.
        if (q.hooked == runtime) {
            q.hooked = nullptr;
        }
    }
};

void HookCurrentRuntime() {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        return;
    }
    Queue& q = TheQueue();
    {
        std::lock_guard lock(q.mutex);
        if (q.hooked == rt) {
            return;
        }
        q.hooked = rt;
    }
    auto sentinel = std::make_shared<HookSentinel>(HookSentinel{rt});
    rt->frameBegin().Subscribe([sentinel] { DeliverCompletions(); });
}

// What both callbacks below receive as their user pointer; it lives on Perform's stack for the
// whole transfer.
struct Transfer {
    Response response;
};

// The body comes in pieces of arbitrary size, so each one is appended; the returned count must
// match or libcurl stops.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->response.body.append(data, size * count);
    return size * count;
}

size_t OnReplyHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        t->response.headers.clear(); // a new reply (after a redirect or a 100) starts
    } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        t->response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                         std::string(Trim(line.substr(colon + 1))));
    }
    return size * count;
}

// Blocks its thread until the transfer ends, and relies on SendAsync having run GlobalInit.
// Redirects are not followed here, so a 302 comes back as status 302. An error status such as 404
// is an ordinary reply, not a transport error.
Response Perform(const Request& request) {
    Transfer t;
    CURL* curl = curl_easy_init();
    if (!curl) {
        t.response.error = "no transfer handle";
        return t.response;
    }
    // libcurl does not copy this list, so it is freed only after the transfer.
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    // No "Expect: 100-continue" round trip for larger bodies.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Any method other than exactly "POST" is sent as a GET, and its body is ignored.
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes. POSTFIELDS keeps only the pointer,
        // so the request must stay unchanged until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    if (!request.userAgent.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnReplyHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    if (rc != CURLE_OK) {
        // A transfer cut short has no reply worth handing on, whatever arrived of it.
        t.response = Response{};
        t.response.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
        t.response.error = curl_easy_strerror(rc);
        return t.response;
    }
    t.response.status = status;
    return t.response;
}

} // namespace

void SendAsync(Request request, Completion completion) {
    GlobalInit();
    HookCurrentRuntime();
    Queue& q = TheQueue();
    // Counted before the thread starts, so PendingCount includes the transfer as soon as SendAsync
    // returns.
    q.pending.fetch_add(1);
    std::thread([request = std::move(request), completion = std::move(completion)]() mutable {
        // Runs outside the lock; only the short push into the queue is guarded, so transfers do
        // not hold each other up.
        Response response = Perform(request);
        Queue& queue = TheQueue();
        std::lock_guard lock(queue.mutex);
        queue.ready.push_back(Delivery{std::move(completion), std::move(response)});
    }).detach();
}

void DeliverCompletions() {
    Queue& q = TheQueue();
    while (true) {
        Delivery d;
        {
            // The lock covers only taking one delivery. A completion can therefore call SendAsync,
            // which may take the same mutex, without a deadlock.
            std::lock_guard lock(q.mutex);
            if (q.ready.empty()) {
                return;
            }
            d = std::move(q.ready.front());
            q.ready.pop_front();
        }
        // Lowered before the completion runs, so a completion that asks PendingCount does not
        // count itself.
        q.pending.fetch_sub(1);
        // Calling an empty std::function would throw, so a request without a completion is just
        // dropped here.
        if (d.completion) {
            d.completion(d.response);
        }
    }
}

int PendingCount() {
    return TheQueue().pending.load();
}

} // namespace Engine::Http
