// Requests as libcurl transfers: the blocking HEAD, and the handle of an asynchronous transfer set
// up from its request, with the reply's body and headers gathered as they arrive.
#include <curl/curl.h>

#include <cctype>
#include <charconv>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <strings.h>

#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequestCurl.h"
#include "engine/util/Text.h"

namespace Engine::Http {

namespace Curl {

// Runs HTTP requests through libcurl in two ways. For an asynchronous transfer, Begin turns the
// request into an easy handle on the multi handle, OnBody and OnReplyHeader fill the response
// while data arrives, and Release takes the handle down again. libcurl holds pointers into the
// Transfer in between, so it must neither move nor have its request changed from Begin to Release.
// HeadContentLength is separate: it makes its own handle and blocks until the answer is there.
// GlobalInit has to come before any of this.
void GlobalInit() {
    static std::once_flag once;
    // Threads that arrive during the first call wait here until the initialisation is done.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

using Engine::Trim;

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::uint64_t limit = t->request.maxBodyBytes;
    // Checked before appending, so the body never grows past the limit: with a limit of 100 and 90
    // bytes held, a chunk of 20 is refused whole. A limit of 0 means none.
    if (limit > 0 && t->response.body.size() + bytes > limit) {
        // libcurl reports only a write error for the stop below; this flag keeps the real cause.
        t->tooLarge = true;
        return 0; // stops the transfer
    }
    t->response.body.append(data, bytes);
    if (t->request.progress) {
        t->request.progress->received = t->response.body.size();
    }
    return bytes;
}

size_t OnReplyHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // libcurl does not end the header data with a zero, so the length has to come from size and
    // count.
    std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        t->response.headers.clear(); // a new reply (after a redirect or a 100) starts
    } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        std::string name(Trim(line.substr(0, colon)));
        std::string value(Trim(line.substr(colon + 1)));
        if (t->request.progress && name.size() == 14 &&
            strncasecmp(name.c_str(), "Content-Length", 14) == 0) {
            std::uint64_t length = 0;
            // The length is taken only when the whole value is a number that fits; otherwise the
            // expected size stays as it was.
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
            if (ec == std::errc() && end == value.data() + value.size()) {
                t->request.progress->expected = length;
            }
        }
        t->response.headers.emplace_back(std::move(name), std::move(value));
    }
    return size * count;
}

} // namespace

std::string HostOf(const std::string& url) {
    std::string host;
    if (CURLU* u = curl_url()) {
        char* h = nullptr;
        // The parser is libcurl's own, so the host found here is split off by the same rules as in
        // a transfer. The string it returns is allocated and goes back through curl_free.
        if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK && h) {
            host = h;
            curl_free(h);
        }
        curl_url_cleanup(u);
    }
    for (char& c : host) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return host;
}

bool Begin(CURLM* multi, CURLSH* share, Transfer& t) {
    t.easy = curl_easy_init();
    if (!t.easy) {
        t.response.noReply = NoReply::NotWeb;
        t.response.error = "no transfer handle";
        return false;
    }
    const Request& r = t.request;
    for (const auto& [name, value] : r.headers) {
        // "Name;" is how a header with an empty value is sent ("Name:" would remove it).
        t.headers = curl_slist_append(t.headers, (value.empty() ? name + ";" : name + ": " + value).c_str());
    }
    // No "Expect: 100-continue" round trip for larger bodies.
    t.headers = curl_slist_append(t.headers, "Expect:");
    CURL* c = t.easy;
    curl_easy_setopt(c, CURLOPT_URL, r.url.c_str());
    if (r.method == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // The size is given explicitly because the body may hold zero bytes, at which libcurl
        // would otherwise stop counting. POSTFIELDS keeps the pointer and makes no copy, so
        // request.body must stay untouched until the transfer ends.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(r.body.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, r.body.c_str());
    } else if (r.method == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        // PUT and DELETE of the web file clients: the body, when there is one, as for a POST.
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        if (!r.body.empty()) {
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(r.body.size()));
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, r.body.c_str());
        }
    }
    if (!r.userAgent.empty()) {
        curl_easy_setopt(c, CURLOPT_USERAGENT, r.userAgent.c_str());
    }
    UseCookieJar(c, share);
    // The list is not copied either: it must live as long as the handle uses it, which is why
    // Release frees it last.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, t.headers);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Small requests and replies go out at once rather than waiting for an acknowledgement.
    curl_easy_setopt(c, CURLOPT_TCP_NODELAY, 1L);
    // Seconds become whole milliseconds, 2.5 turning into 2500; libcurl takes 0 as no time limit.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(r.timeoutSeconds * 1000.0));
    if (r.maxBodyBytes > 0) {
        // A reply that announces more is refused before its body comes.
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(r.maxBodyBytes));
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnReplyHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    CheckCertificates(c, t);
    if (curl_multi_add_handle(multi, c) != CURLM_OK) {
        // The handle never joined multi, so it is cleaned up here and cleared, which makes Release
        // skip it. The header list is still held and is left for Release to free.
        curl_easy_cleanup(c);
        t.easy = nullptr;
        t.response.noReply = NoReply::NotWeb;
        t.response.error = "transfer could not start";
        return false;
    }
    return true;
}

// Works after a failed Begin and when called twice, as both pointers are cleared. The handle must
// leave multi before its cleanup.
void Release(CURLM* multi, Transfer& t) {
    if (t.easy) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    curl_slist_free_all(t.headers);
    t.headers = nullptr;
}

// Failures to connect, to agree on TLS or to exchange data count as waiting for the reply.
// Everything else falls to the default, including the write error that OnBody causes and CURLE_OK,
// so the result means something only for a failed transfer.
NoReply Classify(CURLcode rc) {
    switch (rc) {
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return NoReply::WhileAwaiting;
    default:
        return NoReply::AtCompletion;
    }
}

} // namespace Curl

namespace {

struct HeadState {
    // Empty until the current response has shown the header, which keeps a missing header apart
    // from one with an empty value.
    std::optional<std::string> contentLength;
};

using Engine::Trim;

inline bool NameIs(std::string_view a, std::string_view b) {
    return EqualsIgnoreCase(a, b);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<HeadState*>(user);
    std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // Without the reset, the length of a redirect's own reply would be returned when the final
        // reply has none.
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
    Curl::GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        return std::nullopt;
    }
    HeadState state;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Makes the request a HEAD, so headers come without a body.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    // The status has to be read before the cleanup, which destroys the handle's information.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // A status of 0 means that no HTTP response code was received.
    if (rc != CURLE_OK || status >= 400 || status == 0) {
        return std::nullopt;
    }
    // The text is handed on as received, without a check that it is a number.
    return state.contentLength;
}

// Works on a copy: the caller's headers keep their values, and the result keeps every name and the
// order.
Headers Redacted(const Headers& headers) {
    Headers out = headers;
    for (auto& [name, value] : out) {
        if (EqualsIgnoreCase(name, "Authorization") || EqualsIgnoreCase(name, "Cookie") ||
            EqualsIgnoreCase(name, "Set-Cookie") || EqualsIgnoreCase(name, "Proxy-Authorization")) {
            value = "<redacted>";
        }
    }
    return out;
}

} // namespace Engine::Http
