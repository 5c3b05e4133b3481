#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <atomic>
#include <cctype>
#include <charconv>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include <strings.h>

#include "engine/util/Log.h"
#include "engine/objects/Runtime.h"

#include "engine/util/Text.h"
#include "engine/platform/WebRequest.h"

namespace Engine::Http {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct HeadState {
    std::optional<std::string> contentLength;
};

using Engine::Trim;

inline bool NameIs(std::string_view a, std::string_view b) { return EqualsIgnoreCase(a, b); }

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
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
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
    RequestId id = 0;
    Completion completion;
    Response response;
};

struct Transfer {
    RequestId id = 0;
    Request request;
    Completion completion;
    Response response;
    std::string host;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool tooLarge = false;
};

struct CookieQuery {
    std::string url;
    std::string name;
    std::promise<std::optional<std::string>> answer;
};

struct CertSettings {
    std::mutex mutex;
    CertificateCheck check;
    std::string extraPem;
};

CertSettings& Certs() {
    static CertSettings settings;
    return settings;
}

std::string HexUpper(const unsigned char* data, int size) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(std::size_t(size) * 2);
    for (int i = 0; i < size; ++i) {
        out += kHex[data[i] >> 4];
        out += kHex[data[i] & 15];
    }
    return out;
}

Certificate Describe(X509* cert) {
    Certificate out;
    if (BIO* bio = BIO_new(BIO_s_mem())) {
        X509_NAME_print_ex(bio, X509_get_subject_name(cert), 0, XN_FLAG_SEP_CPLUS_SPC | ASN1_STRFLGS_RFC2253);
        char* text = nullptr;
        long size = BIO_get_mem_data(bio, &text);
        out.subject.assign(text, std::size_t(size));
        BIO_free(bio);
    }
    if (EVP_PKEY* key = X509_get0_pubkey(cert)) {
        unsigned char* der = nullptr;
        int size = i2d_PublicKey(key, &der);
        if (size > 0) {
            out.publicKeyHex = HexUpper(der, size);
        }
        OPENSSL_free(der);
    }
    return out;
}

// Runs the ordinary chain validation, then lets the installed check decide.
int VerifyChain(X509_STORE_CTX* store, void* arg) {
    const auto* transfer = static_cast<const Transfer*>(arg);
    const int ordinary = X509_verify_cert(store);
    CertificateCheck check;
    {
        std::lock_guard lock(Certs().mutex);
        check = Certs().check;
    }
    if (!check) {
        return ordinary;
    }
    CertificateCheckInput input;
    input.host = transfer->host;
    input.policyOk = ordinary == 1;
    if (STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(store); chain && sk_X509_num(chain) > 0) {
        for (int i = 0; i < sk_X509_num(chain); ++i) {
            input.chain.push_back(Describe(sk_X509_value(chain, i)));
        }
    } else if (X509* leaf = X509_STORE_CTX_get0_cert(store)) {
        input.chain.push_back(Describe(leaf));
    }
    bool accept = false;
    try {
        accept = check(input);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("certificate check failed: ") + e.what());
    }
    if (!accept) {
        X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    return 1;
}

CURLcode OnSslContext(CURL*, void* sslContext, void* user) {
    auto* ctx = static_cast<SSL_CTX*>(sslContext);
    std::string pem;
    {
        std::lock_guard lock(Certs().mutex);
        pem = Certs().extraPem;
    }
    if (!pem.empty()) {
        X509_STORE_load_file(SSL_CTX_get_cert_store(ctx), pem.c_str());
    }
    SSL_CTX_set_cert_verify_callback(ctx, &VerifyChain, user);
    return CURLE_OK;
}

std::string HostOf(const std::string& url) {
    std::string host;
    if (CURLU* u = curl_url()) {
        char* h = nullptr;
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

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::uint64_t limit = t->request.maxBodyBytes;
    if (limit > 0 && t->response.body.size() + bytes > limit) {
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
    std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        t->response.headers.clear(); // a new reply (after a redirect or a 100) starts
    } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        std::string name(Trim(line.substr(0, colon)));
        std::string value(Trim(line.substr(colon + 1)));
        if (t->request.progress && name.size() == 14 &&
            strncasecmp(name.c_str(), "Content-Length", 14) == 0) {
            std::uint64_t length = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
            if (ec == std::errc() && end == value.data() + value.size()) {
                t->request.progress->expected = length;
            }
        }
        t->response.headers.emplace_back(std::move(name), std::move(value));
    }
    return size * count;
}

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

// The one transfer engine of the process: a libcurl multi handle driven by one worker thread.
// Everything curl touches stays on that thread; the main thread only queues work and takes
// finished deliveries, each under the lock for one step.
class TransferEngine {
public:
    // The certificate settings are made first so that they outlive the worker at exit.
    TransferEngine() { Certs(); }
    ~TransferEngine() { Stop(); }

    RequestId Start(Request request, Completion completion) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        t->completion = std::move(completion);
        t->host = HostOf(t->request.url);
        std::lock_guard lock(mutex_);
        t->id = ++lastId_;
        const RequestId id = t->id;
        live_.insert(id);
        incoming_.push_back(std::move(t));
        if (!thread_.joinable()) {
            stopping_ = false;
            thread_ = std::thread([this] { Run(); });
        }
        Wake();
        return id;
    }

    void Cancel(RequestId id) {
        std::lock_guard lock(mutex_);
        if (live_.erase(id)) {
            cancels_.push_back(id);
            Wake();
        }
    }

    bool TakeReady(Delivery& out) {
        std::lock_guard lock(mutex_);
        while (!ready_.empty()) {
            out = std::move(ready_.front());
            ready_.pop_front();
            if (live_.erase(out.id)) {
                return true;
            }
        }
        return false;
    }

    // Runs on the worker, which alone may touch the jar; waits at most a second for it.
    std::optional<std::string> Cookie(const std::string& url, const std::string& name) {
        auto query = std::make_shared<CookieQuery>();
        query->url = url;
        query->name = name;
        auto answer = query->answer.get_future();
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) {
                return std::nullopt; // no transfer has run: the jar is empty
            }
            cookieQueries_.push_back(query);
            Wake();
        }
        if (answer.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
            return std::nullopt;
        }
        return answer.get();
    }

    int Pending() {
        std::lock_guard lock(mutex_);
        return int(live_.size());
    }

    bool WaitReady(double seconds) {
        std::unique_lock lock(mutex_);
        return readyCv_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, seconds)),
                                 [this] { return !ready_.empty(); });
    }

    void Stop() {
        std::thread worker;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            Wake();
            worker = std::move(thread_);
        }
        if (worker.joinable()) {
            worker.join();
        }
        std::lock_guard lock(mutex_);
        incoming_.clear();
        cancels_.clear();
        for (auto& query : cookieQueries_) {
            query->answer.set_value(std::nullopt);
        }
        cookieQueries_.clear();
        ready_.clear();
        live_.clear();
    }

private:
    void Wake() {
        if (multi_) {
            curl_multi_wakeup(multi_);
        }
    }

    void Run() {
        CURLM* multi = curl_multi_init();
        CURLSH* share = curl_share_init();
        // One jar for every request: cookies a reply sets go out with later requests.
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        {
            std::lock_guard lock(mutex_);
            multi_ = multi;
        }
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
        while (true) {
            std::deque<std::unique_ptr<Transfer>> incoming;
            std::vector<RequestId> cancels;
            std::vector<std::shared_ptr<CookieQuery>> queries;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) {
                    break;
                }
                incoming.swap(incoming_);
                cancels.swap(cancels_);
                queries.swap(cookieQueries_);
            }
            for (auto& query : queries) {
                query->answer.set_value(FindCookie(share, query->url, query->name));
            }
            for (RequestId id : cancels) {
                for (auto it = active.begin(); it != active.end(); ++it) {
                    if (it->second->id == id) {
                        Release(multi, *it->second);
                        active.erase(it);
                        break;
                    }
                }
            }
            for (auto& t : incoming) {
                if (Begin(multi, share, *t)) {
                    CURL* easy = t->easy;
                    active.emplace(easy, std::move(t));
                } else {
                    Finish(std::move(t));
                }
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) {
                    continue;
                }
                auto it = active.find(msg->easy_handle);
                if (it == active.end()) {
                    continue;
                }
                std::unique_ptr<Transfer> t = std::move(it->second);
                active.erase(it);
                const CURLcode rc = msg->data.result;
                long status = 0;
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
                if (rc != CURLE_OK) {
                    // A transfer cut short has no reply worth handing on, whatever arrived of it.
                    t->response = Response{};
                    t->response.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
                    t->response.noReply = Classify(rc);
                    t->response.error = curl_easy_strerror(rc);
                    if (t->tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
                        t->response.error = "the reply is larger than the " +
                                            std::to_string(t->request.maxBodyBytes) + " bytes expected";
                    }
                } else {
                    t->response.status = status;
                }
                Release(multi, *t);
                Finish(std::move(t));
            }
            curl_multi_poll(multi, nullptr, 0, 200, nullptr);
        }
        for (auto& [easy, t] : active) {
            Release(multi, *t);
        }
        {
            std::lock_guard lock(mutex_);
            multi_ = nullptr;
        }
        curl_multi_cleanup(multi);
        curl_share_cleanup(share);
    }

    static std::optional<std::string> FindCookie(CURLSH* share, const std::string& url, const std::string& name) {
        CURL* probe = curl_easy_init();
        if (!probe) {
            return std::nullopt;
        }
        curl_easy_setopt(probe, CURLOPT_SHARE, share);
        curl_easy_setopt(probe, CURLOPT_COOKIEFILE, "");
        curl_slist* cookies = nullptr;
        curl_easy_getinfo(probe, CURLINFO_COOKIELIST, &cookies);
        const std::string host = HostOf(url);
        std::string path = "/";
        if (auto scheme = url.find("://"); scheme != std::string::npos) {
            if (auto slash = url.find('/', scheme + 3); slash != std::string::npos) {
                path = url.substr(slash, url.find_first_of("?#", slash) - slash);
            }
        }
        std::optional<std::string> found;
        for (curl_slist* c = cookies; c; c = c->next) {
            // Netscape form: domain, subdomains, path, secure, expiry, name, value.
            std::vector<std::string> f;
            std::string_view line(c->data);
            while (f.size() < 6) {
                const auto tab = line.find('\t');
                if (tab == std::string_view::npos) {
                    break;
                }
                f.emplace_back(line.substr(0, tab));
                line.remove_prefix(tab + 1);
            }
            if (f.size() < 6 || f[5] != name) {
                continue;
            }
            std::string domain = f[0];
            if (domain.rfind("#HttpOnly_", 0) == 0) {
                domain.erase(0, 10);
            }
            if (!domain.empty() && domain.front() == '.') {
                domain.erase(0, 1);
            }
            const bool domainOk = host == domain || (f[1] == "TRUE" && host.size() > domain.size() &&
                                                     host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
                                                     host[host.size() - domain.size() - 1] == '.');
            if (domainOk && path.rfind(f[2], 0) == 0) {
                found = std::string(line);
            }
        }
        curl_slist_free_all(cookies);
        curl_easy_cleanup(probe);
        return found;
    }

    static bool Begin(CURLM* multi, CURLSH* share, Transfer& t) {
        t.easy = curl_easy_init();
        if (!t.easy) {
            t.response.noReply = NoReply::NotWeb;
            t.response.error = "no transfer handle";
            return false;
        }
        const Request& r = t.request;
        for (const auto& [name, value] : r.headers) {
            // "Name;" is how a header with an empty value is sent ("Name:" would remove it).
            t.headers =
                curl_slist_append(t.headers, (value.empty() ? name + ";" : name + ": " + value).c_str());
        }
        // No "Expect: 100-continue" round trip for larger bodies.
        t.headers = curl_slist_append(t.headers, "Expect:");
        CURL* c = t.easy;
        curl_easy_setopt(c, CURLOPT_URL, r.url.c_str());
        if (r.method == "POST") {
            curl_easy_setopt(c, CURLOPT_POST, 1L);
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
        curl_easy_setopt(c, CURLOPT_SHARE, share);
        curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, t.headers);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        // Small requests and replies go out at once rather than waiting for an acknowledgement.
        curl_easy_setopt(c, CURLOPT_TCP_NODELAY, 1L);
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(r.timeoutSeconds * 1000.0));
        if (r.maxBodyBytes > 0) {
            // A reply that announces more is refused before its body comes.
            curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(r.maxBodyBytes));
        }
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnReplyHeader);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &t);
        if (curl_multi_add_handle(multi, c) != CURLM_OK) {
            curl_easy_cleanup(c);
            t.easy = nullptr;
            t.response.noReply = NoReply::NotWeb;
            t.response.error = "transfer could not start";
            return false;
        }
        return true;
    }

    static void Release(CURLM* multi, Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }

    void Finish(std::unique_ptr<Transfer> t) {
        std::lock_guard lock(mutex_);
        if (!live_.count(t->id)) {
            return; // cancelled meanwhile
        }
        ready_.push_back(Delivery{t->id, std::move(t->completion), std::move(t->response)});
        readyCv_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable readyCv_;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    std::vector<RequestId> cancels_;
    std::vector<std::shared_ptr<CookieQuery>> cookieQueries_;
    std::deque<Delivery> ready_;
    std::unordered_set<RequestId> live_;
    RequestId lastId_ = 0;
    bool stopping_ = false;
    CURLM* multi_ = nullptr;
    std::thread thread_;
};

TransferEngine& TheEngine() {
    static TransferEngine engine;
    return engine;
}

// The runtime whose frame-begin stage delivers.
struct Hook {
    std::mutex mutex;
    Runtime* hooked = nullptr;
};

Hook& TheHook() {
    static Hook* hook = new Hook(); // outlives every runtime's event
    return *hook;
}

// Kept in the frame-begin callback; when the runtime (and so its event) goes, the hook is undone.
struct HookSentinel {
    Runtime* runtime;
    ~HookSentinel() {
        Hook& h = TheHook();
        std::lock_guard lock(h.mutex);
        if (h.hooked == runtime) {
            h.hooked = nullptr;
        }
    }
};

void HookCurrentRuntime() {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        return;
    }
    Hook& h = TheHook();
    {
        std::lock_guard lock(h.mutex);
        if (h.hooked == rt) {
            return;
        }
        h.hooked = rt;
    }
    auto sentinel = std::make_shared<HookSentinel>(HookSentinel{rt});
    rt->frameBegin().Subscribe([sentinel] { DeliverCompletions(); });
}

} // namespace

RequestId SendAsync(Request request, Completion completion) {
    GlobalInit();
    HookCurrentRuntime();
    return TheEngine().Start(std::move(request), std::move(completion));
}

void Cancel(RequestId id) {
    TheEngine().Cancel(id);
}

void DeliverCompletions() {
    Delivery d;
    while (TheEngine().TakeReady(d)) {
        if (d.completion) {
            try {
                d.completion(d.response);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
    }
}

int PendingCount() {
    return TheEngine().Pending();
}

bool WaitForCompletion(double maxSeconds) {
    return TheEngine().WaitReady(maxSeconds);
}

void Shutdown() {
    TheEngine().Stop();
}

std::optional<std::string> CookieValue(const std::string& url, const std::string& name) {
    return TheEngine().Cookie(url, name);
}

namespace {
std::set<const void*>& Holds() {
    static std::set<const void*> holds; // main thread only
    return holds;
}
} // namespace

void HoldRealTime(const void* holder, bool hold) {
    if (hold) {
        Holds().insert(holder);
    } else {
        Holds().erase(holder);
    }
}

bool RealTimeHeld() {
    return !Holds().empty() || PendingCount() > 0;
}

void SetCertificateCheck(CertificateCheck check) {
    std::lock_guard lock(Certs().mutex);
    Certs().check = std::move(check);
}

void SetExtraTrustedCertificates(std::string pemFile) {
    std::lock_guard lock(Certs().mutex);
    Certs().extraPem = std::move(pemFile);
}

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
