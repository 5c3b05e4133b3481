// The transfer engine behind WebRequest.h: one libcurl multi handle driven by one worker thread
// for every asynchronous transfer of the process, with the completions handed to the main thread
// at the start of a frame. Building a transfer's handle, the certificate check and the cookie jar
// are the backend's other files (WebRequestCurl.h).
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/objects/Runtime.h"
#include "engine/objects/Time.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequestCurl.h"
#include "engine/util/Log.h"

namespace Engine::Http {

namespace {

using Curl::Transfer;

// What remains of a finished transfer for the main thread. The id travels along so that a cancel
// can still be honoured at the moment of delivery.
struct Delivery {
    RequestId id = 0;
    Completion completion;
    Response response;
};

// Shared between the asking thread and the worker: the asker may give up waiting and return, and
// the worker must still have a promise to set.
struct CookieQuery {
    std::string url;
    std::string name;
    std::promise<std::optional<std::string>> answer;
};

// The one transfer engine of the process: a libcurl multi handle driven by one worker thread.
// Everything curl touches stays on that thread; the main thread only queues work and takes
// finished deliveries, each under the lock for one step.
class TransferEngine {
public:
    // The certificate settings are made first so that they outlive the worker at exit.
    TransferEngine() { Curl::KeepCertificateSettings(); }
    ~TransferEngine() { Stop(); }

    RequestId Start(Request request, Completion completion) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        t->completion = std::move(completion);
        t->host = Curl::HostOf(t->request.url);
        std::lock_guard lock(mutex_);
        t->id = ++lastId_;
        const RequestId id = t->id;
        live_.insert(id);
        incoming_.push_back(std::move(t));
        // Launches the worker on the first request and again after a Stop. stopping_ must be
        // cleared first, or the new worker would leave its loop at once. The worker cannot read
        // the queue until this lock is released, so it finds the transfer queued above.
        if (!thread_.joinable()) {
            stopping_ = false;
            thread_ = std::thread([this] { Run(); });
        }
        Wake();
        return id;
    }

    void Cancel(RequestId id) {
        std::lock_guard lock(mutex_);
        // Leaving live_ is what cancels the request; the queued id only tells the worker to free
        // the transfer early. An id that is unknown, delivered or already cancelled does nothing.
        if (live_.erase(id)) {
            cancels_.push_back(id);
            Wake();
        }
    }

    bool TakeReady(Delivery& out) {
        std::lock_guard lock(mutex_);
        // Skips deliveries cancelled after they became ready. The id leaves live_ before the
        // completion runs, so a completion no longer counts itself in Pending.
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
        // The worker answers at the top of its next round. After a time-out its late answer goes
        // into the shared query and is simply dropped.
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
        // A negative time is taken as 0, which makes this a plain check without waiting.
        return readyCv_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, seconds)),
                                 [this] { return !ready_.empty(); });
    }

    void Stop() {
        std::thread worker;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            Wake();
            // Moving the thread out leaves thread_ not joinable, which is how the next Start knows
            // to launch a worker. The join happens without the lock, since the worker's loop and
            // Finish need the same mutex and would otherwise never end.
            worker = std::move(thread_);
        }
        if (worker.joinable()) {
            worker.join();
        }
        std::lock_guard lock(mutex_);
        incoming_.clear();
        cancels_.clear();
        // Answers the queries the worker never picked up, so their callers need not wait out the
        // second. Those it did pick up were answered in the same round, so no promise is set
        // twice.
        for (auto& query : cookieQueries_) {
            query->answer.set_value(std::nullopt);
        }
        cookieQueries_.clear();
        ready_.clear();
        live_.clear();
    }

private:
    // Called with mutex_ held. Before the worker has set multi_ there is nothing to wake, and
    // nothing is lost: it reads the queues after setting it.
    void Wake() {
        if (multi_) {
            curl_multi_wakeup(multi_);
        }
    }

    void Run() {
        CURLM* multi = curl_multi_init();
        CURLSH* share = Curl::NewCookieJar();
        {
            std::lock_guard lock(mutex_);
            multi_ = multi;
        }
        // Keyed by the easy handle, because that is what curl's messages name; a cancel has to
        // search by id instead.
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
                // Swapping takes the whole queue in one short step, so the main thread is not held
                // up while curl works.
                incoming.swap(incoming_);
                cancels.swap(cancels_);
                queries.swap(cookieQueries_);
            }
            for (auto& query : queries) {
                query->answer.set_value(Curl::FindCookie(share, query->url, query->name));
            }
            for (RequestId id : cancels) {
                for (auto it = active.begin(); it != active.end(); ++it) {
                    if (it->second->id == id) {
                        Curl::Release(multi, *it->second);
                        active.erase(it);
                        break;
                    }
                }
            }
            for (auto& t : incoming) {
                if (Curl::Begin(multi, share, *t)) {
                    CURL* easy = t->easy;
                    active.emplace(easy, std::move(t));
                } else {
                    // A transfer that could not be set up is still delivered, with the response
                    // Begin left in it, so its completion runs like any other.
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
                // Result and status are read before Release, as a curl message is no longer valid
                // once its handle has been removed from the multi handle.
                const CURLcode rc = msg->data.result;
                long status = 0;
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
                if (rc != CURLE_OK) {
                    // A transfer cut short has no reply worth handing on, whatever arrived of it.
                    t->response = Response{};
                    t->response.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
                    t->response.noReply = Curl::Classify(rc);
                    t->response.error = curl_easy_strerror(rc);
                    // Replaces curl's general text with one that names the limit. tooLarge covers
                    // transfers stopped on our side, the curl code those curl refused by itself.
                    if (t->tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
                        t->response.error = "the reply is larger than the " +
                                            std::to_string(t->request.maxBodyBytes) + " bytes expected";
                    }
                } else {
                    t->response.status = status;
                }
                Curl::Release(multi, *t);
                Finish(std::move(t));
            }
            // Sleeps until a socket is ready, a wakeup comes or 200 ms pass. A wakeup sent while
            // the loop was busy makes this call return at once, so work queued meanwhile does not
            // wait.
            curl_multi_poll(multi, nullptr, 0, 200, nullptr);
        }
        // Transfers still in flight at a stop are released without a delivery. They must let go of
        // the multi handle and the share before both are freed below.
        for (auto& [easy, t] : active) {
            Curl::Release(multi, *t);
        }
        {
            std::lock_guard lock(mutex_);
            // Cleared under the lock before the cleanup, so that Wake never uses a freed handle.
            multi_ = nullptr;
        }
        curl_multi_cleanup(multi);
        curl_share_cleanup(share);
    }

    void Finish(std::unique_ptr<Transfer> t) {
        std::lock_guard lock(mutex_);
        // A transfer cancelled after the worker last read the cancels ends up here and is dropped.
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
    // Ids started and neither delivered nor cancelled; Pending counts them, and Finish and
    // TakeReady drop whatever is not among them.
    std::unordered_set<RequestId> live_;
    // Raised before use, so the first id is 1 and 0 is never given out. Stop does not reset it: an
    // old id cannot cancel a request made after a restart.
    RequestId lastId_ = 0;
    bool stopping_ = false;
    // Set only while the worker has a handle to wake; read and written under mutex_.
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
        // Another runtime may have been hooked since, and its entry must stay.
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
    // Comes first, because the worker that Start may launch creates curl handles.
    Curl::GlobalInit();
    HookCurrentRuntime();
    return TheEngine().Start(std::move(request), std::move(completion));
}

void Cancel(RequestId id) {
    TheEngine().Cancel(id);
}

void DeliverCompletions() {
    Delivery d;
    // Each completion runs with the engine's lock released, so it may itself call SendAsync or
    // Cancel. One that throws a std::exception is logged and the remaining deliveries still run.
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

bool RealTimeHeld() {
    return Time::realTimeHeld() || PendingCount() > 0;
}

} // namespace Engine::Http
