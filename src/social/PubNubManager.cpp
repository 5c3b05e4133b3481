/*
 * Links game channels to a publish/subscribe service and delivers messages to each channel's
 * handler from the frame update. Messages and loaded history pages are queued under queueMutex_;
 * Update takes them out and runs the handlers with the lock released, history before live
 * messages. Update also reads the settings, creates the service through the connect hook, starts
 * one history page at a time, spaces out publishing and checks the connection. channels_ outlives
 * the service, so a replacement gets the same subscriptions, while waiting_ holds those requested
 * through SubscribeOnceSetUp before there was one.
 */
#include "social/PubNubManager.h"

#include <charconv>
#include <exception>
#include <utility>

#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/Codecs.h"

namespace {

// The clock, in seconds, behind both the connection check and the publish spacing.
double Now() {
    return Engine::Time::realtimeSinceStartupAsDouble();
}

// A time token as the whole number it is; 0 when it is none.
std::int64_t WholeToken(const Engine::Json::Value& v) {
    if (v.is_int64()) {
        return v.as_int64();
    }
    if (v.is_uint64()) {
        return std::int64_t(v.as_uint64());
    }
    if (v.is_double()) {
        return std::int64_t(v.as_double());
    }
    std::int64_t out = 0;
    if (v.is_string()) {
        const std::string text(v.as_string());
        // On failure from_chars leaves out at 0, so text without leading digits or too large for
        // 64 bits gives 0. Only the leading number counts: "17abc" gives 17.
        std::from_chars(text.data(), text.data() + text.size(), out);
    }
    return out;
}

// Reads a token as a double for the handlers. A double is exact only up to 2^53, so the threshold
// test uses WholeToken instead.
double ReadNumber(const Engine::Json::Value& v) {
    if (v.is_int64()) {
        return double(v.as_int64());
    }
    if (v.is_uint64()) {
        return double(v.as_uint64());
    }
    if (v.is_double()) {
        return v.as_double();
    }
    if (v.is_string()) {
        try {
            // stod throws when there is no number or it is out of range; both end as 0.
            return std::stod(std::string(v.as_string()));
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

} // namespace

void PubNubManager::SettingLoaded(const Engine::Json::Object& settings) {
    // A value that is missing, not a string or cannot be decrypted is logged and gives an empty
    // key instead of an exception.
    auto decipher = [&settings](const char* name) -> std::string {
        const auto* value = settings.if_contains(name);
        if (!value || !value->is_string()) {
            Engine::Debug::LogWarning(std::string("PubNub: the server settings give no ") + name);
            return {};
        }
        try {
            return OrvCore::XorCrypto().Decrypt(std::string(value->as_string()));
        } catch (const std::exception& e) {
            Engine::Debug::LogWarning(std::string("PubNub: cannot read ") + name + ": " + e.what());
            return {};
        }
    };
    publishKey = decipher("pnpub");
    subscribeKey = decipher("pnsub");
    // Set even if a key could not be read, which stops Update from asking for the settings again
    // each frame.
    ReadyToInitialize = true;
}

void PubNubManager::Awake() {
    OrvCore::Singleton<PubNubManager>::Awake();
    resubscribing_ = false;
    // A token of 0 means not subscribed; the test keeps a second Awake from adding another
    // listener.
    if (sceneLoadedToken_ == 0) {
        // A scene load renews every subscription, unless a renewal is already on its way.
        sceneLoadedToken_ =
            Engine::SceneManager::sceneLoaded().Subscribe([this](Engine::Scene*, Engine::LoadSceneMode) {
                if (!resubscribing_) {
                    ForceResubscribe();
                }
            });
    }
}

void PubNubManager::OnDestroy() {
    if (sceneLoadedToken_ != 0) {
        // The listener captures this, so it must be gone before the object is.
        Engine::SceneManager::sceneLoaded().Unsubscribe(sceneLoadedToken_);
        sceneLoadedToken_ = 0;
    }
    OrvCore::Singleton<PubNubManager>::OnDestroy();
}

// Renews the subscriptions when the application resumes; going into the pause does nothing.
void PubNubManager::OnApplicationPause(bool paused) {
    if (!paused && service_) {
        ForceResubscribe();
    }
}

void PubNubManager::OnApplicationQuit() {
    // The pending requests end with the run.
    service_.reset();
}

// Silent when the feature is switched off, but logs an error when it is on and used too early.
// Callers that may come early use SubscribeOnceSetUp.
bool PubNubManager::IsEnabled() const {
    if (!Enabled) {
        return false;
    }
    if (!Initialized()) {
        Engine::Debug::LogError("PubNub not initialized yet");
        return false;
    }
    return true;
}

// Takes ownership of the service. A null one leaves the manager without a service but keeps
// channels_ and waiting_ for the next.
void PubNubManager::InitPubNub(std::unique_ptr<Engine::PubSub::Service> service) {
    service_ = std::move(service);
    if (!service_) {
        return;
    }
    service_->SetUserId(uuid);
    // Handlers are set before any channel is subscribed, so that no connect or message report can
    // arrive without one.
    service_->SetHandlers([this](const Engine::PubSub::Message& m) { OnMessage(m); },
                          [this](const std::string& channel) { OnConnect(channel); });
    // A renewal that fails is over too, so that the next scene load may try again.
    service_->SetErrorHandler([this](const std::string& error) {
        resubscribing_ = false;
        renewing_.clear();
        Engine::Debug::LogWarning("ERROR CALLBACK LOG: " + error);
    });
    service_->SetDisconnectHandler(
        [](const std::string& answer) { Engine::Debug::Log("DISCONNECT CALLBACK LOG: " + answer); });
    // A service that replaces a dropped one takes the subscriptions kept.
    for (const auto& [name, channel] : channels_) {
        SubscribeOnService(name, channel.threshold);
    }
    // Must follow the loop above: Subscribe adds these channels to channels_, and the other order
    // would subscribe them twice. The exchange empties waiting_ before the first handler is moved
    // out.
    for (auto& [name, channel] : std::exchange(waiting_, {})) {
        Subscribe(name, std::move(channel.onMessage), std::move(channel.onConnect), channel.threshold,
                  std::move(channel.onUnsubscribe));
    }
    lostConnectionCount_ = 0;
    nextTimeCheckAt_ = Now() + kWatchdogSeconds;
}

void PubNubManager::ChangeUUID(const std::string& id) {
    if (!IsEnabled()) {
        return;
    }
    // Kept, so that a service replacing a dropped one goes on with the player's id.
    uuid = id;
    service_->SetUserId(id);
}

void PubNubManager::Subscribe(const std::string& channel, MessageHandler messageHandler,
                              ConnectHandler connectHandler, std::int64_t threshold,
                              UnsubscribeHandler unsubscribeHandler) {
    if (!IsEnabled()) {
        return;
    }
    Engine::Debug::Log("XXX PUBNUB XXX SUBSCRIBE: " + channel);
    // The first subscriber keeps the channel; a second one is refused with a warning and its
    // handlers are dropped.
    if (channels_.count(channel)) {
        Engine::Debug::LogWarning("PubNub: Already subscribed to channel: " + channel);
        return;
    }
    // Stored before the service is asked, so that OnConnect and ProcessRecord can find the channel
    // as soon as an answer comes.
    channels_[channel] = Channel{std::move(messageHandler), std::move(connectHandler), threshold,
                                 std::move(unsubscribeHandler)};
    SubscribeOnService(channel, threshold);
}

void PubNubManager::SubscribeOnceSetUp(const std::string& channel, MessageHandler messageHandler,
                                       ConnectHandler connectHandler, std::int64_t threshold,
                                       UnsubscribeHandler unsubscribeHandler) {
    // With the feature switched off the call goes to Subscribe, which returns at once, so nothing
    // piles up in waiting_.
    if (Initialized() || !Enabled) {
        Subscribe(channel, std::move(messageHandler), std::move(connectHandler), threshold,
                  std::move(unsubscribeHandler));
        return;
    }
    Engine::Debug::Log("PubNub: channel " + channel + " kept until the client is set up");
    // Before setup the latest request for a channel replaces an earlier one, unlike in Subscribe,
    // where the first one stays.
    waiting_[channel] = Channel{std::move(messageHandler), std::move(connectHandler), threshold,
                                std::move(unsubscribeHandler)};
}

void PubNubManager::SubscribeOnService(const std::string& channel, std::int64_t threshold) {
    // A threshold is the token the caller read the channel's state at: everything published
    // after it is delivered, also what came before the subscription reached the service.
    if (threshold > 0) {
        service_->SubscribeSince(channel, threshold);
    } else {
        service_->Subscribe(channel);
    }
}

void PubNubManager::Unsubscribe(const std::string& channel) {
    // Done before the enabled test, so that a channel still waiting for setup can be given up as
    // well.
    waiting_.erase(channel);
    // The report belongs to the room's subscriber, who may be gone; the next one sets its own.
    loadInitialMessagesDoneCallbacks_.erase(channel);
    if (!IsEnabled()) {
        return;
    }
    Engine::Debug::Log("XXX PUBNUB XXX UNSUBSCRIBE");
    UnsubscribeHandler done;
    if (auto it = channels_.find(channel); it != channels_.end()) {
        // Moved out first, because erasing the entry destroys the handler stored in it.
        done = std::move(it->second.onUnsubscribe);
        channels_.erase(it);
    }
    if (done) {
        done(channel);
    }
    // Sent even for a channel that was not in channels_.
    service_->Unsubscribe(channel);
}

void PubNubManager::ForceResubscribe() {
    if (!service_ || channels_.empty()) {
        return;
    }
    std::vector<std::string> names;
    for (const auto& [name, channel] : channels_) {
        names.push_back(name);
    }
    // Both are set before the request, so that an answer given during the call already finds them.
    // The first connect of a renewed channel, or an error, ends the renewal; until then scene
    // loads start no other.
    resubscribing_ = true;
    renewing_ = std::set<std::string>(names.begin(), names.end());
    service_->Resubscribe(names);
}

// Only queues the message; Update sends at most one per kPublishSpacingSeconds, in order. A failed
// send is logged and not repeated.
void PubNubManager::Publish(const std::string& channel, const std::string& message) {
    if (!IsEnabled()) {
        return;
    }
    publishQueue_.emplace_back(channel, message);
}

void PubNubManager::History(const std::string& channel, int count) {
    if (!IsEnabled() || channel.empty()) {
        return;
    }
    // Direction 0 without a callback marks the page as an initial one, which StartNextHistory
    // sends to its own queue.
    detailedHistoryQueue_.push_back(DetailedHistoryParams{channel, -1, -1, count, false, true, 0, nullptr});
}

// Returns true once the request is queued, not once it is loaded. It may be called before setup,
// as the queue waits for a service.
bool PubNubManager::LoadMoreChatMessages(const std::string& channel, int direction, std::int64_t timeToken,
                                         int count, LoadDone loadMoreDoneCallback) {
    if (direction == 0 || channel.empty()) {
        return false;
    }
    DetailedHistoryParams p;
    p.channel = channel;
    p.start = timeToken;
    // A negative direction pages back from the token towards 0, a positive one forward without an
    // upper limit. With token 500, direction -1 asks from 500 to 0 and direction 1 from 500 on,
    // reversed.
    p.end = direction < 0 ? 0 : Engine::PubSub::kNoUpperToken;
    p.count = count;
    p.reverse = direction > 0;
    p.includeToken = true;
    p.direction = direction;
    p.loadMoreDoneCallback = std::move(loadMoreDoneCallback);
    detailedHistoryQueue_.push_back(std::move(p));
    return true;
}

void PubNubManager::SetLoadInitialMessagesDoneCallback(const std::string& channel, LoadDone callback) {
    if (!IsEnabled()) {
        return;
    }
    // The first callback stays until Unsubscribe removes it. Update does not use it up, so it also
    // reports later initial pages for the channel.
    if (loadInitialMessagesDoneCallbacks_.count(channel)) {
        Engine::Debug::LogWarning("load more messages done callback already set for channel: " + channel);
        return;
    }
    loadInitialMessagesDoneCallbacks_[channel] = std::move(callback);
}

// Returns how many messages the handler accepted. A live record is [message, token, channel]; a
// page is [[objects], value, value, channel], recognised by an object as its first item. Malformed
// records and channels without a message handler give 0.
int PubNubManager::ProcessRecord(const std::string& record, bool addToTop) {
    if (record.empty()) {
        return 0;
    }
    auto parsed = Engine::Json::TryParse(record);
    if (!parsed || !parsed->is_array() || parsed->as_array().size() <= 2) {
        return 0;
    }
    const auto& list = parsed->as_array();
    bool isPage = false;
    if (list[0].is_array()) {
        if (list[0].as_array().empty()) {
            return 0;
        }
        isPage = list[0].as_array()[0].is_object();
    }
    const double token = ReadNumber(list[1]);
    if (isPage && list.size() < 4) {
        return 0;
    }
    const auto& channelValue = list[isPage ? 3 : 2];
    if (!channelValue.is_string()) {
        return 0;
    }
    auto it = channels_.find(std::string(channelValue.as_string()));
    if (it == channels_.end() || !it->second.onMessage) {
        return 0;
    }
    // A copy, because the handler may unsubscribe its own channel, which erases the entry it came
    // from.
    MessageHandler handler = it->second.onMessage;
    if (!isPage) {
        const std::string text = list[0].is_string() ? std::string(list[0].as_string()) : Engine::Json::Write(list[0]);
        // Only tokens below the threshold are stale: with threshold 100, token 99 is dropped and
        // 100 is delivered. A threshold of 0 turns the test off.
        if (it->second.threshold > 0 && WholeToken(list[1]) < it->second.threshold) {
            Engine::Debug::LogWarning("PubNub: stale message discarded: " + text);
            return 0;
        }
        // Compares with the last live message only, which is shared by all channels; token and
        // text must both be equal.
        if (token == lastMessageTimeStamp_ && text == lastMessageString_) {
            Engine::Debug::LogWarning("PubNub: duplicate message discarded: " + text);
            return 0;
        }
        lastMessageTimeStamp_ = token;
        lastMessageString_ = text;
        return handler(text, token) ? 1 : 0;
    }
    const auto& items = list[0].as_array();
    int taken = 0;
    for (std::size_t n = 0; n < items.size(); ++n) {
        // When adding to the top, items go last to first: a page [a, b, c] is handed over as c, b,
        // a, and putting each one on top leaves a, b, c in order.
        const auto& item = items[addToTop ? items.size() - 1 - n : n];
        // Each item of a page gets the page's second value as its token, not one of its own.
        if (handler(Engine::Json::Write(item), token)) {
            ++taken;
        }
    }
    return taken;
}

void PubNubManager::OnMessage(const Engine::PubSub::Message& message) {
    auto value = Engine::Json::TryParse(message.text);
    Engine::Json::Array record;
    // Text that is not JSON is wrapped as a JSON string, so hello with token 5 on channel room
    // becomes ["hello",5,"room"], and ProcessRecord unwraps it again.
    record.emplace_back(value ? std::move(*value) : Engine::Json::Value(std::string_view(message.text)));
    record.emplace_back(message.timetoken);
    record.emplace_back(message.channel);
    std::lock_guard lock(queueMutex_);
    recordQueue_.push_back(Engine::Json::Write(Engine::Json::Value(std::move(record))));
}

void PubNubManager::OnConnect(const std::string& channel) {
    if (renewing_.count(channel)) {
        resubscribing_ = false;
        renewing_.clear();
    }
    auto it = channels_.find(channel);
    if (it == channels_.end()) {
        return;
    }
    if (it->second.onConnect) {
        // Copied for the same reason as the message handler: it may remove its own channel while
        // running.
        ConnectHandler handler = it->second.onConnect;
        handler("connected " + channel);
    } else {
        Engine::Debug::Log("CONNECT CALLBACK LOG: connected " + channel);
    }
}

// Runs after Update has delivered the finished pages, because it overwrites the channel, direction
// and callback that their reports still read.
void PubNubManager::StartNextHistory() {
    if (!service_ || detailedHistoryQueue_.empty()) {
        return;
    }
    {
        std::lock_guard lock(queueMutex_);
        // One page at a time, since those fields describe a single request. The others stay queued
        // until the answer or Reset clears the flag.
        if (loadingMore_) {
            return;
        }
        loadingMore_ = true;
    }
    DetailedHistoryParams p = std::move(detailedHistoryQueue_.front());
    detailedHistoryQueue_.pop_front();
    loadMoreDoneCallback_ = p.loadMoreDoneCallback;
    historyDirection_ = p.direction;
    currentChannel_ = p.channel;
    Engine::PubSub::HistoryQuery query{p.channel, p.start, p.end, p.count, p.reverse, p.includeToken};
    const bool initial = p.direction == 0 && !p.loadMoreDoneCallback;
    service_->History(query, [this, initial](bool ok, const std::string& result) {
        LoadDone failed;
        int failedDirection = 0;
        {
            std::lock_guard lock(queueMutex_);
            loadingMore_ = false;
            if (ok && initial) {
                recordQueue1_.push_back(result);
            } else if (ok) {
                // Pages going forward are appended and pages going back are put in front.
                if (historyDirection_ > 0) {
                    recordQueue2_.push_back(result);
                } else if (historyDirection_ < 0) {
                    recordQueue2_.push_front(result);
                }
            } else if (!initial) {
                // The report is only copied under the lock and made after it is released. A failed
                // initial page has no callback here and is just logged.
                failed = loadMoreDoneCallback_;
                failedDirection = historyDirection_;
                historyDirection_ = 0;
            }
        }
        if (!ok) {
            Engine::Debug::LogWarning(result);
            if (failed) {
                failed(false, failedDirection, 0);
            }
        }
    });
}

int PubNubManager::Drain(std::vector<std::string>& records, bool addToTop) {
    int sum = 0;
    for (const auto& r : records) {
        // Caught for each record, so that one bad record or throwing handler does not cost the
        // rest of the batch.
        try {
            sum += ProcessRecord(r, addToTop);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("Update exception:") + e.what());
        }
    }
    return sum;
}

void PubNubManager::CheckTime() {
    if (Now() < nextTimeCheckAt_) {
        return;
    }
    nextTimeCheckAt_ = Now() + kWatchdogSeconds;
    // Counts checks still without a good answer; a failed one leaves the count raised.
    ++lostConnectionCount_;
    service_->Time([this](bool ok, std::int64_t, const std::string& error) {
        if (!ok) {
            Engine::Debug::LogWarning("PubNubManager::TimeErrorCallback " + error);
            return;
        }
        --lostConnectionCount_;
        // A success with others still open means that the connection was lost and has come back.
        // If one check fails and the next succeeds, the count goes 1, 2, then 1, and Reset runs;
        // with no failure it goes 1, then 0.
        if (lostConnectionCount_ > 0) {
            lostConnectionCount_ = 0;
            Reset();
        }
    });
}

void PubNubManager::Reset() {
    if (!service_) {
        return;
    }
    // A reconnect cancels the page in flight without its completion: it is answered here as a
    // failed page, else the caller (the chat list) would wait for it for ever.
    LoadDone cancelled;
    int cancelledDirection = 0;
    {
        std::lock_guard lock(queueMutex_);
        // The direction stays set after a page has succeeded, so it alone does not prove that a
        // request is in flight.
        if (loadingMore_ && historyDirection_ != 0) {
            cancelled = std::move(loadMoreDoneCallback_);
            loadMoreDoneCallback_ = nullptr;
            cancelledDirection = historyDirection_;
            historyDirection_ = 0;
        }
        loadingMore_ = false;
    }
    service_->Reconnect();
    lostConnectionCount_ = 0;
    nextTimeCheckAt_ = Now() + kWatchdogSeconds;
    ForceResubscribe();
    // Reported last, outside the lock and with the state already reset, so that the caller may
    // queue another page straight away.
    if (cancelled) {
        cancelled(false, cancelledDirection, 0);
    }
}

// The steps depend on their order: settings make the service possible, Pump runs before the queues
// are emptied so that results it brings are handled in the same frame, and history goes ahead of
// new messages.
void PubNubManager::Update() {
    if (sessionEnded && sessionEnded()) {
        return;
    }
    if (!ReadyToInitialize && serverSettings) {
        if (const Engine::Json::Object* settings = serverSettings()) {
            SettingLoaded(*settings);
        }
    }
    if (!service_ && Enabled && ReadyToInitialize && connect) {
        if (auto service = connect(*this)) {
            InitPubNub(std::move(service));
        }
    }
    if (!service_) {
        return;
    }
    service_->Pump();

    std::vector<std::string> initial;
    std::vector<std::string> paging;
    std::vector<std::string> live;
    {
        std::lock_guard lock(queueMutex_);
        // Only the transfer happens under the lock; handlers run later and may take their time or
        // call back into the manager.
        initial.swap(recordQueue1_);
        paging.assign(recordQueue2_.begin(), recordQueue2_.end());
        recordQueue2_.clear();
        live.swap(recordQueue_);
    }
    if (!initial.empty()) {
        const int sum = Drain(initial, false);
        // currentChannel_ still names the channel of the page just loaded, as the next request has
        // not started yet.
        auto it = loadInitialMessagesDoneCallbacks_.find(currentChannel_);
        if (it != loadInitialMessagesDoneCallbacks_.end() && it->second) {
            // Copied because the callback may unsubscribe the channel, which erases this entry. It
            // is called with a sum of 0 too, so an empty channel is also reported as loaded.
            LoadDone done = it->second;
            done(true, 1, sum);
        }
    }
    if (!paging.empty()) {
        // Read before the handlers run, so that the order of the items and the report use the same
        // direction.
        const int direction = historyDirection_;
        const int sum = Drain(paging, direction < 0);
        if (loadMoreDoneCallback_) {
            LoadDone done = loadMoreDoneCallback_;
            done(true, direction, sum);
        }
    }
    StartNextHistory();
    Drain(live, false);

    if (!publishQueue_.empty() && Now() >= nextPublishAt_) {
        auto [channel, message] = std::move(publishQueue_.front());
        publishQueue_.pop_front();
        // Set when the message is sent, not when it is confirmed, so a slow answer does not hold
        // up the next one.
        nextPublishAt_ = Now() + kPublishSpacingSeconds;
        service_->Publish(channel, message, [](bool ok, std::int64_t, const std::string& error) {
            if (!ok) {
                Engine::Debug::LogWarning("PubNub publish failed: " + error);
            }
        });
    }
    CheckTime();
}
