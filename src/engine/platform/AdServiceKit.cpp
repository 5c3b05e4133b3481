/*
 * Plays out scripted advert loads and shows and reports them through callbacks. Load and Show
 * settle their outcome under the one mutex in State, then queue a job; a single worker thread runs
 * the jobs in order and calls back with the mutex released. A synchronous load skips the queue. A
 * load makes a kind available and Show uses that up, so a show needs a successful load before it.
 * Reset stops the worker, and the next queued job starts a new one.
 */
#include "engine/platform/AdServiceKit.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Engine::AdServiceKit {

namespace {

// Must match the number of enumerators in Kind, as Index uses the enum value directly as an array
// subscript.
constexpr int kKinds = 3;

struct State {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    Config config;
    Callbacks callbacks;
    std::function<void(const std::string&, const std::string&)> serverReward;
    std::vector<MetaDataEntry> metaData;
    Setup setup;
    std::string userId;
    bool initialized = false;
    bool available[kKinds] = {false, false, false};
    int loads[kKinds] = {0, 0, 0};
    int shows[kKinds] = {0, 0, 0};
    std::map<std::string, int> showsByPlacement;
    std::deque<std::function<void()>> jobs;
    bool running = false; // a job is being run
    std::thread worker;
    bool stopping = false;

    // Unlike Reset, this drops answers still waiting. The lock is released before the join because
    // the worker needs it to see stopping.
    ~State() {
        {
            std::lock_guard lock(mutex);
            jobs.clear();
            stopping = true;
            wake.notify_all();
        }
        if (worker.joinable()) {
            worker.join();
        }
    }
};

State& S() {
    static State state;
    return state;
}

int Index(Kind kind) {
    return static_cast<int>(kind);
}

// Under the lock.
std::pair<std::string, PlacementScript> ScriptFor(const State& s, const std::string& placement) {
    // The asked placement wins, then default, then the first in order, then a script that fails
    // both load and show. With only default and bonus scripted, asking for extra yields default.
    for (const std::string& name : {placement, std::string("default")}) {
        if (auto found = s.config.placements.find(name); !name.empty() && found != s.config.placements.end()) {
            return *found;
        }
    }
    if (!s.config.order.empty()) {
        return {s.config.order.front(), s.config.placements.at(s.config.order.front())};
    }
    return {placement, PlacementScript{LoadAnswer::Fails, ShowEnd::Fails, std::nullopt}};
}

// Dry once the shows made under this name reach count: with count 2, one show so far leaves it
// running and two make it dry. No count means no limit.
bool RunDry(const State& s, const std::string& name, const PlacementScript& script) {
    const auto shown = s.showsByPlacement.find(name);
    return script.count && shown != s.showsByPlacement.end() && shown->second >= *script.count;
}

void WorkerLoop() {
    State& s = S();
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return s.stopping || !s.jobs.empty(); });
        // Stopping alone does not end the loop: queued jobs are run first, and the thread leaves
        // when the queue is empty.
        if (s.jobs.empty()) {
            return;
        }
        std::function<void()> job = std::move(s.jobs.front());
        s.jobs.pop_front();
        s.running = true;
        // Jobs take the mutex themselves, so holding it here would deadlock.
        lock.unlock();
        job();
        lock.lock();
        s.running = false;
        if (s.jobs.empty()) {
            s.idle.notify_all();
        }
    }
}

// Under the lock: the job runs on the worker thread, after every job queued before it.
void Queue(State& s, std::function<void()> job) {
    // Started on first use and again after Reset has taken the old thread. The new thread blocks
    // on the mutex until the caller lets go, when the job is already queued.
    if (!s.worker.joinable()) {
        s.stopping = false;
        s.worker = std::thread(WorkerLoop);
    }
    s.jobs.push_back(std::move(job));
    s.wake.notify_one();
}

// Hands out a copy, so a callback can run without the mutex and may itself call Load, Show or
// SetCallbacks.
Callbacks CallbacksNow() {
    std::lock_guard lock(S().mutex);
    return S().callbacks;
}

} // namespace

void Configure(const Config& config) {
    std::lock_guard lock(S().mutex);
    S().config = config;
}

const Config& Current() {
    return S().config;
}

void Reset() {
    State& s = S();
    std::thread worker;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        s.wake.notify_all();
        // Moved out so the join happens without the mutex, which the worker needs to finish its
        // queue. Those last answers still reach the old callbacks, cleared only after the join. A
        // callback on the worker must not call Reset, as the thread would join itself.
        worker = std::move(s.worker);
    }
    if (worker.joinable()) {
        worker.join();
    }
    std::lock_guard lock(s.mutex);
    s.jobs.clear();
    s.stopping = false;
    s.config = {};
    s.callbacks = {};
    s.serverReward = nullptr;
    s.metaData.clear();
    s.setup = {};
    s.userId.clear();
    s.initialized = false;
    for (int i = 0; i < kKinds; ++i) {
        s.available[i] = false;
        s.loads[i] = 0;
        s.shows[i] = 0;
    }
    s.showsByPlacement.clear();
}

void SetCallbacks(Callbacks callbacks) {
    std::lock_guard lock(S().mutex);
    S().callbacks = std::move(callbacks);
}

void SetServerReward(std::function<void(const std::string&, const std::string&)> call) {
    std::lock_guard lock(S().mutex);
    S().serverReward = std::move(call);
}

void SetMetaData(const std::string& key, const std::string& value) {
    std::lock_guard lock(S().mutex);
    S().metaData.push_back({key, value, S().initialized});
}

std::vector<MetaDataEntry> MetaData() {
    std::lock_guard lock(S().mutex);
    return S().metaData;
}

void SetClientSideCallbacks(bool on) {
    std::lock_guard lock(S().mutex);
    S().setup.clientSideCallbacks = on;
}

void SetOfferwallCustomParams(const Parameters& parameters) {
    std::lock_guard lock(S().mutex);
    S().setup.offerWallCustom = parameters;
}

void SetRewardedVideoCustomParams(const Parameters& parameters) {
    std::lock_guard lock(S().mutex);
    S().setup.rewardedVideoCustom = parameters;
}

void SetRewardedVideoServerParams(const Parameters& parameters) {
    std::lock_guard lock(S().mutex);
    S().setup.rewardedVideoServer = parameters;
}

std::string AdvertiserId() {
    return {};
}

void ValidateIntegration() {
    std::lock_guard lock(S().mutex);
    ++S().setup.integrationChecks;
}

void SetAdaptersDebug(bool on) {
    std::lock_guard lock(S().mutex);
    S().setup.adaptersDebug = on;
}

std::string Version() {
    return "stand-in 1.0";
}

void OnApplicationPause(bool paused) {
    std::lock_guard lock(S().mutex);
    // The field stays empty until the first call, so CurrentSetup tells a game that never reported
    // a pause state from one that resumed.
    S().setup.paused = paused;
}

Setup CurrentSetup() {
    std::lock_guard lock(S().mutex);
    return S().setup;
}

void SetUserId(const std::string& userId) {
    std::lock_guard lock(S().mutex);
    S().userId = userId;
}

void Init(const std::string&) {
    std::lock_guard lock(S().mutex);
    S().initialized = true;
}

bool IsInitialized() {
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

void Load(Kind kind) {
    State& s = S();
    std::unique_lock lock(s.mutex);
    ++s.loads[Index(kind)];
    const auto [name, script] = ScriptFor(s, "");
    // Before the kit is initialised nothing loads.
    const bool ok = s.initialized && !RunDry(s, name, script) &&
                    (script.load == LoadAnswer::Ok || script.load == LoadAnswer::Sync);
    // Never is silent only after Init; before it, the load still reports that the kit is not
    // initialised.
    if (s.initialized && script.load == LoadAnswer::Never) {
        return;
    }
    const std::string reason = !s.initialized ? "not initialised" : ok ? "" : "no fill";
    if (s.initialized && script.load == LoadAnswer::Sync) {
        s.available[Index(kind)] = true;
        // CallbacksNow locks the same mutex, which is not recursive.
        lock.unlock();
        if (auto cb = CallbacksNow().availability) {
            cb(kind, true, "");
        }
        return;
    }
    Queue(s, [kind, ok, reason] {
        {
            std::lock_guard inner(S().mutex);
            // A failed load also clears an advert left from an earlier one.
            S().available[Index(kind)] = ok;
        }
        if (auto cb = CallbacksNow().availability) {
            cb(kind, ok, reason);
        }
    });
}

bool IsAvailable(Kind kind) {
    std::lock_guard lock(S().mutex);
    return S().available[Index(kind)];
}

void Show(Kind kind, const std::string& placement) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    ++s.shows[Index(kind)];
    const auto [name, script] = ScriptFor(s, placement);
    const bool had = s.available[Index(kind)];
    // Taken at once, not when the job runs, so two Show calls in a row after one load give one
    // shown advert and one failure.
    s.available[Index(kind)] = false;
    if (had) {
        ++s.showsByPlacement[name];
    }
    const ShowEnd end = had ? script.show : ShowEnd::Fails;
    const std::string user = s.userId;
    // The callbacks name what the caller asked for, while the count above goes to the placement
    // whose script was used: an unscripted bonus that falls back to default counts under default
    // and reports bonus.
    const std::string shownAt = placement.empty() ? name : placement;
    Queue(s, [kind, end, user, shownAt] {
        const Callbacks cb = CallbacksNow();
        auto call = [](const auto& f, auto... args) {
            if (f) {
                f(args...);
            }
        };
        if (end == ShowEnd::Fails) {
            call(cb.showFailed, kind, std::string("scripted show failure"));
            return;
        }
        call(cb.opened, kind);
        call(cb.started, kind);
        if (end != ShowEnd::Closed) {
            call(cb.ended, kind);
        }
        const bool rewarded = end == ShowEnd::Rewarded && kind == Kind::RewardedVideo;
        if (rewarded) {
            call(cb.rewarded, shownAt, std::string("Reward"), 1);
        }
        if (end == ShowEnd::Rewarded && kind == Kind::OfferWall) {
            call(cb.credited, 1, 1);
        }
        call(cb.closed, kind);
        // The network's server tells the game server once the video is over.
        if (rewarded) {
            std::function<void(const std::string&, const std::string&)> server;
            {
                std::lock_guard inner(S().mutex);
                server = S().serverReward;
            }
            if (server) {
                server(user, shownAt);
            }
        }
    });
}

void Drain() {
    State& s = S();
    std::unique_lock lock(s.mutex);
    // An empty queue is not enough, as the job just taken may still be running and may queue more.
    // A callback on the worker must not wait here, since its own job keeps running set.
    s.idle.wait(lock, [&] { return s.jobs.empty() && !s.running; });
}

int LoadsRequested(Kind kind) {
    std::lock_guard lock(S().mutex);
    return S().loads[Index(kind)];
}

int ShowsRequested(Kind kind) {
    std::lock_guard lock(S().mutex);
    return S().shows[Index(kind)];
}

} // namespace Engine::AdServiceKit
